// Pictures of the screen for tests and headless tools: the shown page as the
// player sees it, and its text rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/frame.h"
#include "platform/screen_model.h"

namespace tw {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row
  Rgb At(int x, int y) const;
};

// The frame in the colours it shows now (its palette, with the background),
// one pixel per pixel. The blinking text cursor is not part of it.
RgbImage FrameImage(const Frame& frame);

// Writes the frame as an 8-bit RGB PNG.
FileStatus WritePng(const Frame& frame, const std::string& path);
// The frame as a PNG in memory with its sixteen colours as a palette: the
// same pixels as WritePng's picture, made in a fraction of the time, for a
// server that draws charts on request. Nothing when the encoder fails.
std::optional<std::string> EncodePalettePng(const Frame& frame);
// Reads an image that WritePng wrote (any PNG, converted to 8-bit RGB).
std::optional<RgbImage> ReadPng(const std::string& path, std::string* error = nullptr);

// The 25 text rows of the shown page as UTF-8, each ended by a line feed,
// without the blanks at the ends of the rows.
std::string ScreenText(const ScreenModel& screen);

}  // namespace tw
