/*
 * Draws on the virtual screen, saves the current frame as a PNG, reads the file back and compares
 * size and pixels with the colours shown. A helper does the round trip through a temporary
 * directory, and one case also compares the result with the image built straight from the frame.
 * Further cases cover file errors, which come back as values with a message, and the UTF-8 text
 * dump.
 */
#include "platform/virtual/picture.h"

#include <filesystem>
#include <fstream>

#include "tests/platform/platform_fixture.h"
#include "tests/support/temp_directory.h"
#include "text/cp437.h"

namespace tw::testing {
namespace {

class PictureTest : public PlatformTest {
 protected:
  TempDirectory temp;
  const std::filesystem::path& dir = temp.path();
  RgbImage WrittenAndReadBack() {
    const std::string path = (dir / "screen.png").string();
    const FileStatus written = WritePng(screen.CurrentFrame(), path);
    EXPECT_TRUE(written) << written.message;
    std::string error;
    auto image = ReadPng(path, &error);
    EXPECT_TRUE(image) << error;
    // A failed read was reported just above; a default image keeps the callers from dereferencing
    // an empty result.
    return image ? *image : RgbImage{};
  }
};

TEST_F(PictureTest, AWideScreenIsWrittenPixelForPixelInItsShownColours) {
  screen.ShowPage(1);
  screen.SetColours(14, 9);
  screen.SetChartViewport();
  // The viewport shifts graphics one pixel right and down: x 40 to 600 at y 37 lands on 41 to 601
  // at y 38, so x 602 is background again.
  screen.DrawLine(40, 37, 600, 37, 4, false);
  screen.PlotPixel(638, 348, 15);
  screen.MoveCursor(1, 1);
  screen.WriteText("\xdb", false);

  const RgbImage image = WrittenAndReadBack();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  EXPECT_EQ(image.At(320, 200), (Rgb{0x00, 0x00, 0xFF}));  // background 9, wide
  EXPECT_EQ(image.At(41, 38), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(image.At(601, 38), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(image.At(602, 38), (Rgb{0x00, 0x00, 0xFF}));
  EXPECT_EQ(image.At(639, 349), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(image.At(7, 13), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(image.rgb, FrameImage(screen.CurrentFrame()).rgb);
}

TEST_F(PictureTest, APicturePaletteHoldsTheSamePixelsAsTheRgbPicture) {
  screen.ShowPage(1);
  screen.SetColours(14, 9);
  screen.SetChartViewport();
  for (int c = 0; c < 16; ++c) screen.DrawLine(40 + c, 37, 600 - c, 300, c, false);
  screen.PlotPixel(638, 348, 15);
  screen.PlotPixel(1, 1, 3);  // an odd column and an even one share a byte
  const auto encoded = EncodePalettePng(screen.CurrentFrame());
  ASSERT_TRUE(encoded);
  const std::string path = (dir / "palette.png").string();
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // ReadPng opens it.
  std::ofstream(path, std::ios::binary) << *encoded;
  const auto image = ReadPng(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->rgb, WrittenAndReadBack().rgb);
}

TEST_F(PictureTest, ANarrowScreenIsWrittenAt320By200) {
  screen.SetColours(15, 9);
  const RgbImage image = WrittenAndReadBack();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(image.At(0, 0), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(image.At(319, 199), (Rgb{0x55, 0x55, 0xFF}));
}

TEST_F(PictureTest, AnUnwritablePathIsReportedNotThrown) {
  const FileStatus status = WritePng(screen.CurrentFrame(), (dir / "missing" / "x.png").string());
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find("x.png"), std::string::npos);
  std::string error;
  EXPECT_FALSE(ReadPng((dir / "none.png").string(), &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PictureTest, TheTextDumpHoldsThe25RowsOfTheShownPageAsUtf8) {
  screen.ShowPage(0);
  screen.MoveCursor(3, 1);
  screen.WriteText("Grüße"_cp437, true);
  screen.WriteText("Please press "_cp437.str() + std::string(kReturnSymbol) + "ENTER", false);
  screen.MoveCursor(25, 78);
  screen.WriteText("end", false);
  // A blank row still gives a line end. Trailing spaces are dropped but leading ones kept: "end"
  // starts at column 78, after 77 spaces.
  std::string want = "\n\nGrüße\nPlease press ←┘ENTER\n";
  for (int row = 5; row <= 24; ++row) want += "\n";
  want += std::string(77, ' ') + "end\n";
  EXPECT_EQ(ScreenText(screen), want);

  screen.ShowPage(1);
  EXPECT_EQ(ScreenText(screen), std::string(25, '\n'));
}

}  // namespace
}  // namespace tw::testing
