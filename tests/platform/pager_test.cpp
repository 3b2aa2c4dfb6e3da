#include "platform/pager.h"

#include <stdexcept>
#include <string>

#include "tests/platform/memory_files.h"
#include "tests/platform/platform_fixture.h"

namespace tw::testing {
namespace {

// The player at the pager: answers each wait with a key, after noting the
// screen as it stood.
class Reader final : public Keyboard {
 public:
  explicit Reader(ScreenModel& screen) : screen_(screen) {}
  struct Look {
    std::string top, bottom, prompt;
  };
  std::vector<Look> looks;

  std::string WaitKey() override {
    looks.push_back({Trim(screen_.TextRow(1)), Trim(screen_.TextRow(24)), Trim(screen_.TextRow(25))});
    return " ";
  }
  std::string PollKey() override { return {}; }
  void PauseOrKey(int) override {}
  std::string ReadLine(std::string_view, bool) override { return {}; }

 private:
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  ScreenModel& screen_;
};

class PagerTest : public PlatformTest {
 protected:
  MemoryFiles files;
  Reader reader{screen};
  FilePager pager{files, screen, reader};

  void SetUp() override {
    screen.ShowPage(0);
    screen.SetColours(7, 0);
  }
  static std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
};

TEST(PagerRowsTest, LinesTabsAndLongLinesBecomeScreenRows) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> rows;
    int columns = 5;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"unix\nmac\rdos\r\n", {"unix", "mac", "dos"}},
      {"\tx\r\nab\tc", {"        x", "ab      c"}, 80},
      {"0123456789abc", {"01234", "56789", "abc"}},
      {"0123456789\r\n", {"01234", "56789"}},
      {"shown\r\n\x1a hidden\r\n", {"shown"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PagerRows(c.bytes, c.columns), c.rows) << c.bytes;
}

TEST_F(PagerTest, AShortFileIsShownWithoutAPromptAndTheCursorBelowIt) {
  files.files["Score"] = "TEAM     06-15-1994 14:03  2   345  12 \r\nANNA\r\n";
  pager.Page("score", {});
  EXPECT_EQ(Row(1), "TEAM     06-15-1994 14:03  2   345  12");
  EXPECT_EQ(Row(2), "ANNA");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_TRUE(reader.looks.empty());
  EXPECT_TRUE(CellShows(2, 1, 'A', 7));
}

TEST_F(PagerTest, ALongFileIsShownAScreenfulAtATime) {
  files.files["talhelpe.dos"] = Lines(1, 60);
  pager.Page("talhelpe.dos", {});
  ASSERT_EQ(reader.looks.size(), 2u);
  EXPECT_EQ(reader.looks[0].top, "line 1");
  EXPECT_EQ(reader.looks[0].bottom, "line 24");
  EXPECT_EQ(reader.looks[0].prompt, "-- More --");
  EXPECT_EQ(reader.looks[1].top, "line 25");
  EXPECT_EQ(reader.looks[1].bottom, "line 48");
  EXPECT_EQ(reader.looks[1].prompt, "-- More --");
  // the last screenful, the prompt gone and the cursor on the row after the text
  EXPECT_EQ(Row(1), "line 38");
  EXPECT_EQ(Row(23), "line 60");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(PagerTest, AFileThatFillsTheScreenExactlyNeedsNoKey) {
  files.files["f"] = Lines(1, 24);
  pager.Page("f", {});
  EXPECT_TRUE(reader.looks.empty());
  EXPECT_EQ(Row(23), "line 24");
}

TEST_F(PagerTest, EveryScreenfulIsAWholeScreenWhereverTheOutputStarts) {
  // Output starting low on the screen scrolls what stood above it away; the
  // first stop still comes after a whole screenful, not at the screen's foot.
  struct Case {
    int row, column;
    int firstOutputRow;
  };
  for (const Case c : {Case{20, 5, 21}, Case{24, 1, 24}, Case{24, 30, 24}, Case{25, 1, 24}}) {
    SCOPED_TRACE(c.row);
    screen.ClearScreen();
    reader.looks.clear();
    screen.MoveCursor(c.row, c.column);
    if (c.column > 1) screen.WriteText("above", false);
    files.files["f"] = Lines(1, 30);
    pager.Page("f", {});
    ASSERT_EQ(reader.looks.size(), 1u);
    EXPECT_EQ(reader.looks[0].top, "line 1");
    EXPECT_EQ(reader.looks[0].bottom, "line 24");
    EXPECT_EQ(Row(23), "line 30");
  }
  // A short list below earlier text keeps that text and needs no key.
  screen.ClearScreen();
  reader.looks.clear();
  screen.MoveCursor(20, 5);
  screen.WriteText("above", false);
  files.files["f"] = Lines(1, 10);
  pager.Page("f", {});
  EXPECT_TRUE(reader.looks.empty());
  EXPECT_EQ(Row(13), "    above");
  EXPECT_EQ(Row(23), "line 10");
}

TEST_F(PagerTest, RowsWiderThanTheScreenCountAsTheirRows) {
  files.files["f"] = std::string(200, 'w') + "\r\n" + Lines(1, 50);
  pager.Page("f", {});
  ASSERT_EQ(reader.looks.size(), 2u);
  EXPECT_EQ(reader.looks[0].top, std::string(80, 'w'));
  EXPECT_EQ(reader.looks[0].bottom, "line 21");
  EXPECT_EQ(reader.looks[1].top, "line 22");
  EXPECT_EQ(reader.looks[1].bottom, "line 45");
}

TEST_F(PagerTest, AMissingFileGetsOneLine) {
  screen.WriteText("x", false);
  pager.Page("score", {});
  EXPECT_EQ(Row(2), "File not found - score");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(PagerTest, TheWordsAreTheCallersAndANameWithABlankIsPaged) {
  files.files["Plot 3"] = Lines(1, 30);
  const PagerWords words{"-- Weiter --", "Datei fehlt - ", "Datei unlesbar - "};
  pager.Page("Plot 3", words);
  ASSERT_EQ(reader.looks.size(), 1u);
  EXPECT_EQ(reader.looks[0].prompt, "-- Weiter --");
  EXPECT_EQ(Row(23), "line 30");
  screen.ClearScreen();
  pager.Page("gone", words);
  EXPECT_EQ(Row(1), "Datei fehlt - gone");
}

// The file is read as it is shown: a screenful needs a piece or two of it,
// however large the file is, and one that cannot be read whole is shown.
TEST_F(PagerTest, TheFileIsReadAsItIsShown) {
  files.files["f"] = Lines(1, 100000);
  int partsAtFirstPrompt = -1;
  class Counting final : public Keyboard {
   public:
    Counting(MemoryFiles& files, int& reads) : files_(files), reads_(reads) {}
    std::string WaitKey() override {
      if (reads_ < 0) reads_ = files_.reads;
      throw std::runtime_error("the window is closed");
    }
    std::string PollKey() override { return {}; }
    void PauseOrKey(int) override {}
    std::string ReadLine(std::string_view, bool) override { return {}; }

   private:
    MemoryFiles& files_;
    int& reads_;
  } closing(files, partsAtFirstPrompt);
  FilePager early(files, screen, closing);
  files.reads = 0;
  EXPECT_THROW(early.Page("f", {}), std::runtime_error);
  EXPECT_EQ(partsAtFirstPrompt, 1);

}

TEST(PagerRowsTest, TextFedAByteAtATimeGivesTheSameRows) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "\tx" + std::to_string(i) + (i % 3 ? "\r\n" : i % 2 ? "\r" : "\n") + std::string(static_cast<std::size_t>(i % 97), 'y') + "\t";
  text += "last\x1a after the end";
  for (const int columns : {80, 40}) {
    std::vector<std::string> rows;
    PagerRowMaker maker(columns, [&](std::string_view row) { rows.emplace_back(row); });
    for (const char c : text) maker.Feed(std::string_view(&c, 1));
    maker.Finish();
    EXPECT_EQ(rows, PagerRows(text, columns)) << columns;
    EXPECT_TRUE(rows.back().ends_with("        last")) << rows.back();  // and nothing after code 26
  }
}

TEST_F(PagerTest, ThePromptWaitsForARealKey) {
  FilePager live(files, screen, keyboard);
  files.files["f"] = Lines(1, 30);
  host.PushKey("");   // Shift alone
  host.PushKey(" ");
  live.Page("f", {});
  EXPECT_EQ(host.keysLeft(), 0u);
  EXPECT_EQ(Row(23), "line 30");
}

}  // namespace
}  // namespace tw::testing
