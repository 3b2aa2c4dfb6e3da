#include "app/session/session_script.h"

#include <gtest/gtest.h>

namespace tw::testing {
namespace {

std::vector<std::string> Keys(const std::vector<ScriptStep>& steps) {
  std::vector<std::string> keys;
  for (const ScriptStep& s : steps)
    if (s.kind == ScriptStep::Kind::Key) keys.push_back(s.key);
  return keys;
}

TEST(SessionScriptTest, TypesTextAfterTheFirstBlankExactlyInCodePage437) {
  std::optional<ScriptError> error;
  const auto steps = ParseSessionScript("# a comment\n\ntype  Grüße\r\n", error);
  ASSERT_FALSE(error);
  EXPECT_EQ(Keys(steps), (std::vector<std::string>{" ", "G", "r", "\x81", "\xe1", "e"}));
  EXPECT_EQ(steps[0].line, 3);
}

TEST(SessionScriptTest, NamesKeysWithAndWithoutACharacter) {
  std::optional<ScriptError> error;
  const auto steps = ParseSessionScript("key enter esc up f1 f11 f12 shift 0x1b space backspace tab del\n", error);
  ASSERT_FALSE(error);
  EXPECT_EQ(Keys(steps), (std::vector<std::string>{"\r", "\x1b", std::string("\0H", 2), std::string("\0;", 2),
                                                   std::string("\0\x85", 2), std::string("\0\x86", 2), "", "\x1b",
                                                   " ", "\b", "\t", std::string("\0S", 2)}));
}

TEST(SessionScriptTest, CountsIdlesAndDumps) {
  std::optional<ScriptError> error;
  const auto steps = ParseSessionScript("none 3\nidle\ndump chart\nnone 0\n", error);
  ASSERT_FALSE(error);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, ScriptStep::Kind::None);
  EXPECT_EQ(steps[0].count, 3);
  EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Idle);
  EXPECT_EQ(steps[2].name, "chart");
}

TEST(SessionScriptTest, AFaultNamesItsLine) {
  struct Case {
    const char* script;
    int line;
  };
  for (const Case& c : {Case{"idle\njump 3\n", 2}, Case{"none -1\n", 1}, Case{"none x\n", 1},
                        Case{"none 1 2\n", 1}, Case{"\n\ntype €\n", 3}, Case{"key enter bogus\n", 1},
                        Case{"key\n", 1}, Case{"dump ../x\n", 1}, Case{"dump\n", 1}, Case{"idle now\n", 1}}) {
    SCOPED_TRACE(c.script);
    std::optional<ScriptError> error;
    EXPECT_TRUE(ParseSessionScript(c.script, error).empty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line);
  }
}

}  // namespace
}  // namespace tw::testing
