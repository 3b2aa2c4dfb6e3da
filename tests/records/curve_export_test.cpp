#include "records/curve_export.h"

#include <gtest/gtest.h>

#include "model/curve_sink.h"
#include "tests/support/german_locale.h"
#include "tests/support/recorded_run.h"

namespace tw {
namespace {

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

// A locale set by a library or an embedding program leaves the points points
// and the commas separators.
TEST(CurveExport, RowsIgnoreTheLocale) {
  TW_WITH_GERMAN_LOCALE(german);
  testing::RecordedRun recorded;
  recorded.run.Level = 3;
  recorded.run.StepKeys[41] = "s";
  NoCurves none;
  std::vector<std::string> rows;
  recorded.Run(none, [&] { rows.push_back(CurveCsvRow(recorded.state, recorded.run)); });
  EXPECT_EQ(rows[0], "40,0,,10,10.6000004,8,91.3012695,6,0,84.903923,13.8883905,1\r\n");
  EXPECT_EQ(rows[1], "41,0.0178571437,s,10.0178576,10.6037827,8,91.3656082,7,1,86.0851212,12.8016882,2\r\n");
}

}  // namespace
}  // namespace tw
