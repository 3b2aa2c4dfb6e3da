#include "records/archive_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/directory_files.h"
#include "tests/support/temp_directory.h"

namespace tw {
namespace {

std::string PlainArchive(std::string_view firstLine, std::string_view key = "", std::string_view end = "\r\n") {
  std::string out = std::string(firstLine) + std::string(end);
  for (int i = 0; i < kStepCount; ++i) out += "\"" + std::string(key) + "\"" + std::string(end);
  return out;
}

Archive Parsed(const std::variant<Archive, ArchiveError>& result) {
  if (const auto* fault = std::get_if<ArchiveError>(&result)) {
    ADD_FAILURE() << fault->message;
    return {};
  }
  return std::get<Archive>(result);
}

TEST(ArchiveFile, WritesTheFirstLineAndOneQuotedKeyALine) {
  Archive a;
  a.Level = 3;
  a.TradeAgreement = "y";
  a.MinBenefits = 20;
  a.MaxSubsidies = 80;
  a.Score = 145;
  EXPECT_EQ(FormatArchive(a), PlainArchive("3,\"y\",20,80,145"));
  a = Archive{};
  a.Score = 230;
  EXPECT_EQ(FormatArchive(a), PlainArchive("1,\"\",0,0,230"));
  a.MinBenefits = 12.5f;
  a.MaxSubsidies = -0.25f;
  a.Score = -7;
  EXPECT_EQ(FormatArchive(a).substr(0, 21), "1,\"\",12.5,-.25,-7\r\n\"\"");
}

TEST(ArchiveFile, EveryKindOfKeyReadsBackAsRecorded) {
  Archive a;
  a.Level = 4;
  a.TradeAgreement = "y";
  a.MinBenefits = 1.0f / 3.0f;  // needs more than seven digits to read back
  a.MaxSubsidies = 99.99999f;
  a.Score = -12;
  const std::string kinds[] = {"",    "s",  "S",    "\"",  "\r", "\n", ",",   " ", "\x1b",
                               "\xff", "\x81", std::string("\0H", 2), std::string("\0;", 2),
                               std::string("\0\"", 2), std::string("\0\r", 2), std::string(1, '\0')};
  for (std::size_t k = 0; k < a.Keys.size(); ++k) a.Keys[k] = kinds[k % std::size(kinds)];
  const Archive back = Parsed(ParseArchive(FormatArchive(a), "Plot 1"));
  EXPECT_EQ(back.Level, a.Level);
  EXPECT_EQ(back.TradeAgreement, a.TradeAgreement);
  EXPECT_EQ(back.MinBenefits, a.MinBenefits);
  EXPECT_EQ(back.MaxSubsidies, a.MaxSubsidies);
  EXPECT_EQ(back.Score, a.Score);
  EXPECT_EQ(back.Keys, a.Keys);
  // The doubled quote and the line end inside quotes.
  a = Archive{};
  a.Keys[0] = "\"";
  a.Keys[1] = "\r";
  EXPECT_EQ(FormatArchive(a).substr(0, 23), "1,\"\",0,0,0\r\n\"\"\"\"\r\n\"\r\"\r\n");
}

TEST(ArchiveFile, ReadsPlainFilesWrittenInOtherWays) {
  struct Case {
    const char* what;
    std::string content;
    float level;
    std::string key;
  };
  const Case cases[] = {
      {"CR LF lines", PlainArchive("2,\"\",0,0,88", "b"), 2, "b"},
      {"LF lines", PlainArchive("2,\"\",0,0,88", "b", "\n"), 2, "b"},
      {"blanks before items", PlainArchive(" 3, \"y\", 20 ,80,  145", "s"), 3, "s"},
      {"an end-of-file mark", PlainArchive("1,\"\",0,0,5") + "\x1a", 1, ""},
      {"keys several to a line", "4,\"\",0,0,1\r\n" + [] {
         std::string keys;
         for (int i = 0; i < kStepCount; ++i) keys += i % 2 ? ",\"n\"\r\n" : "\"n\"";
         return keys + "\r\n";
       }(), 4, "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Archive a = Parsed(ParseArchive(c.content, "Plot 9"));
    EXPECT_EQ(a.Level, c.level);
    EXPECT_EQ(a.Keys.front(), c.key);
    EXPECT_EQ(a.Keys.back(), c.key);
  }
}

TEST(ArchiveFile, MalformedFilesAreRefusedWithTheFileAndTheLine) {
  const std::string good = PlainArchive("3,\"y\",20,80,145");
  const std::string shortFile = good.substr(0, good.size() - 4 * 10);
  std::string unterminated = good;
  unterminated.resize(unterminated.size() - 3);
  struct Case {
    const char* what;
    std::string content;
    const char* message;
  };
  const Case cases[] = {
      {"an empty file", "", "Plot 7: the file is empty, not an archive"},
      {"ten key lines missing", shortFile, "Plot 7: line 553: the file ends after 551 of the 561 step keys (562 lines are needed)"},
      {"a first line only", "1,\"\",0,0,0\r\n", "Plot 7: line 2: the file ends after 0 of the 561 step keys"},
      {"a level that is not a number", PlainArchive("x,\"y\",20,80,145"), "Plot 7: line 1: the level is not a number: \"x\""},
      {"level 5", PlainArchive("5,\"\",0,0,0"), "Plot 7: line 1: the level must be 1, 2, 3 or 4, not 5"},
      {"level 2.5", PlainArchive("2.5,\"\",0,0,0"), "Plot 7: line 1: the level must be 1, 2, 3 or 4, not 2.5"},
      {"a first line cut short", PlainArchive("3,\"y\",20"), "Plot 7: line 1: the first line ends before the maximum of subsidies"},
      {"an unquoted agreement", PlainArchive("3,y,20,80,145"), "Plot 7: line 1: the trade agreement must be a quoted"},
      {"an unquoted key", "1,\"\",0,0,0\r\n\"\"\r\nb\r\n", "Plot 7: line 3: the key of step 41 must stand between double quotes"},
      {"an empty line for a key", "1,\"\",0,0,0\r\n\r\n", "Plot 7: line 2: the key of step 40 must stand between double quotes"},
      {"a key of three characters", PlainArchive("1,\"\",0,0,0", "abc"), "Plot 7: line 2: the key of step 40 is not a key: \"abc\""},
      {"an unterminated quote", unterminated, "Plot 7: line 562: a quoted text has no closing quote"},
      {"text after a closing quote", PlainArchive("1,\"\"x,0,0,0"), "Plot 7: line 1: unexpected characters after a quoted text"},
      {"an over-long line", PlainArchive("1,\"\",0,0," + std::string(300, '1')), "Plot 7: line 1: the line is too long"},
      {"more than 562 lines", good + "\"\"\r\n", "Plot 7: line 563: more follows the last step key"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Plot 7: line 1: the level is not a number"},
      {"more binary garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "Plot 7: line 1: unreadable characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = ParseArchive(c.content, "Plot 7");
    ASSERT_TRUE(std::holds_alternative<ArchiveError>(result));
    EXPECT_EQ(std::get<ArchiveError>(result).message.rfind(c.message, 0), 0u) << std::get<ArchiveError>(result).message;
  }
}

class ArchiveFiles : public ::testing::Test {
 protected:
  testing::TempDirectory temp_;
  const std::filesystem::path& dir_ = temp_.path();
};

TEST_F(ArchiveFiles, ARunWrittenAndReadBackRestoresItsRecords) {
  DirectoryFiles files(dir_);
  GameState state;
  RunState run;
  run.Level = 3;
  state.TradeAgreement = "y";
  state.MinBenefits = 20;
  state.MaxSubsidies = 80;
  state.Score = 145;
  run.StepKeys[40] = "s";
  run.StepKeys[600] = std::string("\0H", 2);
  ASSERT_TRUE(WriteArchiveFile(files, "Plot 12", state, run));

  GameState loadedState;
  RunState loaded;
  ASSERT_EQ(ReadArchiveFile(files, "Plot 12", loadedState, loaded), std::nullopt);
  EXPECT_EQ(loaded.Level, 3);
  EXPECT_EQ(loadedState.TradeAgreement, "y");
  EXPECT_EQ(loadedState.MinBenefits, 20);
  EXPECT_EQ(loadedState.MaxSubsidies, 80);
  EXPECT_EQ(loadedState.Score, 145);
  EXPECT_EQ(loaded.StepKeys, run.StepKeys);
}

TEST_F(ArchiveFiles, AFaultyOrMissingFileChangesNothing) {
  DirectoryFiles files(dir_);
  GameState state;
  RunState run;
  state.Score = 42;
  state.TradeAgreement = "y";
  run.Level = 2;
  run.StepKeys[100] = "b";
  const GameState stateBefore = state;
  const RunState runBefore = run;
  ASSERT_TRUE(files.Replace("Plot 3", PlainArchive("4,\"\",0,0,99").substr(0, 500)));

  const auto missing = ReadArchiveFile(files, "Plot 5", state, run);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->message, "Plot 5: no such file");
  const auto shortFile = ReadArchiveFile(files, "Plot 3", state, run);
  ASSERT_TRUE(shortFile);
  EXPECT_NE(shortFile->message.find("Plot 3: line"), std::string::npos);
  EXPECT_EQ(state.Score, stateBefore.Score);
  EXPECT_EQ(state.TradeAgreement, stateBefore.TradeAgreement);
  EXPECT_EQ(run.Level, runBefore.Level);
  EXPECT_EQ(run.StepKeys, runBefore.StepKeys);
}

}  // namespace
}  // namespace tw
