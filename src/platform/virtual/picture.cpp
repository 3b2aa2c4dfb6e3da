#include "platform/virtual/picture.h"

#include <png.h>

#include "text/cp437.h"

namespace tw {

Rgb RgbImage::At(int x, int y) const {
  const auto i = static_cast<std::size_t>((y * width + x) * 3);
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

RgbImage FrameImage(const Frame& frame) {
  RgbImage image{frame.width, frame.height, {}};
  const auto count = static_cast<std::size_t>(frame.width * frame.height);
  image.rgb.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb& c = frame.palette[frame.pixels[i] & 15];
    image.rgb.insert(image.rgb.end(), {c.r, c.g, c.b});
  }
  return image;
}

FileStatus WritePng(const Frame& frame, const std::string& path) {
  const RgbImage image = FrameImage(frame);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    FileStatus status{false, path + ": " + png.message};
    png_image_free(&png);
    return status;
  }
  return {};
}

std::optional<std::string> EncodePng(const Frame& frame) {
  const RgbImage image = FrameImage(frame);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

std::optional<RgbImage> ReadPng(const std::string& path, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const auto fail = [&]() -> std::optional<RgbImage> {
    if (error) *error = path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  };
  if (!png_image_begin_read_from_file(&png, path.c_str())) return fail();
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return fail();
  return image;
}

std::string ScreenText(const ScreenModel& screen) {
  std::string text;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    std::string cells = screen.TextRow(row);
    while (!cells.empty() && (cells.back() == ' ' || cells.back() == '\0')) cells.pop_back();
    text += Cp437ToUtf8(cells);
    text += '\n';
  }
  return text;
}

}  // namespace tw
