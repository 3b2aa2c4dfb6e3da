#include "records/curve_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tw {
namespace {

std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CurveExport, KeysAreShownReadably) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"s", "s"},
      {",", "\",\""},
      {"\"", "\"\"\"\""},
      {"\\", "\\\\"},
      {std::string("\0H", 2), "\\0H"},
      {std::string("\0;", 2), "\\0;"},
      {std::string("\0,", 2), "\"\\0,\""},
      {"\r", "\\x0D"},
      {"\x1b", "\\x1B"},
      {"\x81", "ü"},
      {"\xe1", "ß"},
  };
  for (const auto& [key, shown] : cases) EXPECT_EQ(CsvKey(key), shown);
}

TEST(CurveExport, TheSampleArchiveGivesItsKnownCurves) {
  const auto parsed = ParseArchive(Slurp(TALERWERK_SAMPLE_ARCHIVE), "sample-archive");
  ASSERT_TRUE(std::holds_alternative<Archive>(parsed)) << std::get<ArchiveError>(parsed).message;
  const std::string csv = CurveCsv(std::get<Archive>(parsed));
  // 561 rows under the header; the last step carries the archived score.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 562);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kCurveCsvHeader);
  EXPECT_NE(csv.find("\r\n600,10,,"), std::string::npos);
  EXPECT_EQ(csv.substr(csv.rfind(',') + 1), "174\r\n");
  // Bit for bit what every build of the game computed for it.
  EXPECT_EQ(csv, Slurp(TALERWERK_SAMPLE_CSV));
}

}  // namespace
}  // namespace tw
