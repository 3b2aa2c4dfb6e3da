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

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

std::optional<std::string> EncodePalettePng(const Frame& frame) {
  // Everything is made before the encoder may jump back here on a fault.
  std::string bytes;
  const auto width = static_cast<std::size_t>(frame.width);
  std::vector<png_byte> packed((width + 1) / 2 * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t c = frame.pixels[static_cast<std::size_t>(y) * width + x] & 15;
      packed[static_cast<std::size_t>(y) * ((width + 1) / 2) + x / 2] |= static_cast<png_byte>(x % 2 ? c : c << 4);
    }
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = packed.data() + y * ((width + 1) / 2);
  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) palette[i] = {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &bytes, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // A picture of few colours in large areas: filters gain nothing on it.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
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
