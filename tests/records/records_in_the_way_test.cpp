// A recording into a real directory that holds what a game never wrote
// there: links out of it, directories and links where the records or the
// next archive go, a counter or an archive at the end of the numbers, a
// torn score list. Nothing outside the directory changes, the next number
// skips whatever bears one, and a run is recorded whole (archive and score
// line) unless the directory cannot take it, and then nothing is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "records/archive_counter.h"
#include "records/plot_archive.h"
#include "records/score_list.h"
#include "tests/support/temp_directory.h"
#include "text/cp437.h"
#include "text/number_forms.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Every entry of a directory: a file's content, a link's target, or "dir".
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == ".talerwerk-lock") continue;
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "dir";
    } else {
      // An archive by its first line and its length, so that a failure reads.
      const std::string content = Content(entry.path());
      entries[name] = content.size() <= 200 ? content
                                            : content.substr(0, content.find('\n')) + "… (" +
                                                  std::to_string(std::count(content.begin(), content.end(), '\n')) +
                                                  " lines)";
    }
  }
  return entries;
}

class RecordsInTheWayTest : public ::testing::Test {
 protected:
  TempDirectory temp;
  fs::path records = temp.path() / "records";
  fs::path outside = temp.path() / "outside";
  VirtualPlatform platform;
  ScreenModel& screen = platform.models.screen;
  DirectoryFiles files{records};
  FilePager pager{files, screen, platform.models.keyboard};
  Game game{Platform{screen, platform.models.keyboard, platform.models.speaker, platform.clock, files, pager}};

  RecordsInTheWayTest() {
    game.state.Language = "E";
    game.PlayerName = "TEAM";
    game.run.Level = 1;
    game.state.Score = 230;
    game.state.FinalOutcome = 0;
    platform.clock.Set("06-15-1994", "14:03:27");
  }

  // Two recorded runs, and a file outside the records.
  void SetUpRecords() {
    fs::remove_all(records);
    fs::remove_all(outside);
    fs::create_directories(records);
    fs::create_directories(outside);
    Put(outside / "target", "not the game's\r\n");
    for (const float n : {1.0f, 2.0f}) {
      Put(records / ArchiveFileNameOf(n), "an archive");
      std::ofstream(records / "Score", std::ios::binary | std::ios::app)
          << ScoreLine("ANNA", "06-14-1994", "10:00", 1, 100, n);
    }
    Put(records / "NR", "2\r\n");
    screen.ShowPage(1);
    screen.SetChartViewport();
  }

  std::string PageZeroRow(int row) {
    const int shown = screen.shownPage();
    screen.ShowPage(0);
    std::string text = screen.TextRow(row);
    screen.ShowPage(shown);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return Cp437ToUtf8(text);
  }
};

TEST_F(RecordsInTheWayTest, NothingInTheWayBreaksARecordingOrReachesOutside) {
  using SetUp = std::function<void(const fs::path& records, const fs::path& outside)>;
  struct Case {
    const char* what;
    SetUp setUp;
    const char* message;  // over the chart; "" for none
    float number;         // the run's archive; 0 when the run is not recorded
    bool counter = true;  // NR written
  };
  const auto link = [](const fs::path& target, const fs::path& at) {
    fs::remove_all(at);
    fs::create_symlink(target, at);
  };
  const auto directory = [](const fs::path& at) {
    fs::remove_all(at);
    fs::create_directories(at);
  };
  const Case cases[] = {
      {"the score list a link out", [&](auto& r, auto& o) { link(o / "target", r / "Score"); },
       "The file Score cannot be written", 0},
      {"the score list a link to a file of the directory",
       [&](auto& r, auto&) {
         fs::rename(r / "Score", r / "scores");
         link("scores", r / "Score");
       },
       "The file Score cannot be written", 0},
      {"the score list a dangling link out", [&](auto& r, auto& o) { link(o / "made", r / "Score"); },
       "The file Score cannot be written", 0},
      {"the score list a directory", [&](auto& r, auto&) { directory(r / "Score"); },
       "The file Score cannot be written", 0},
      {"the counter a link out", [&](auto& r, auto& o) { link(o / "target", r / "NR"); },
       "The file NR cannot be written", 3, false},
      {"the counter a directory", [&](auto& r, auto&) { directory(r / "NR"); }, "The file NR cannot be written", 3,
       false},
      {"a directory where the next archive goes", [&](auto& r, auto&) { directory(r / "Plot 3"); }, "", 4},
      {"a link out where the next archive goes", [&](auto& r, auto& o) { link(o / "target", r / "Plot 3"); }, "", 4},
      {"a dangling link where the next archive goes", [&](auto& r, auto& o) { link(o / "made", r / "plot 3"); }, "",
       4},
      {"the old temporaries links out",
       [&](auto& r, auto& o) {
         link(o / "target", r / "Plot 3.new");
         link(o / "made", r / "NR.new");
       },
       "", 3},
      {"an old temporary a hard link of a file outside",
       [&](auto& r, auto& o) { fs::create_hard_link(o / "target", r / "NR.new"); }, "", 3},
      {"a counter at the last number", [&](auto& r, auto&) { Put(r / "NR", "9999999\r\n"); }, "", 3},
      {"a counter ahead of every record", [&](auto& r, auto&) { Put(r / "NR", "50\r\n"); }, "", 3},
      {"an archive at the last number", [&](auto& r, auto&) { Put(r / "Plot 9999999", "hand-made"); }, "", 3},
      {"a score line whose archive is gone",
       [&](auto& r, auto&) {
         std::ofstream(r / "Score", std::ios::binary | std::ios::app) << ScoreLine("BEN", "x", "y", 1, 1, 7);
       },
       "", 8},
      {"a score list that ends in half a line",
       [&](auto& r, auto&) { std::ofstream(r / "Score", std::ios::binary | std::ios::app) << "BEN      06-1"; }, "",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpRecords();
    c.setUp(records, outside);
    const auto recordsBefore = Snapshot(records);
    const auto outsideBefore = Snapshot(outside);
    if (*c.message) platform.host.PushKeys("\r");
    RecordRun(game);
    EXPECT_EQ(platform.host.keysLeft(), 0u);
    if (*c.message) {
      EXPECT_EQ(PageZeroRow(3), c.message);
    }
    EXPECT_EQ(screen.shownPage(), 1);
    EXPECT_EQ(Snapshot(outside), outsideBefore);

    auto after = Snapshot(records);
    if (c.number == 0) {
      EXPECT_EQ(after, recordsBefore);
      continue;
    }
    // The new archive, its score line and the counter; nothing else changed.
    const std::string name = ArchiveFileNameOf(c.number);
    EXPECT_EQ(recordsBefore.count(name), 0u);
    EXPECT_EQ(after[name], "1,\"\",0,0,230\r… (562 lines)");
    const std::string line = ScoreLine("TEAM", "06-15-1994", "14:03", 1, 230, c.number);
    std::string list = after["Score"];
    ASSERT_GE(list.size(), line.size());
    EXPECT_EQ(list.substr(list.size() - line.size()), line);
    // A torn last line was ended before the new one.
    std::string listBefore = recordsBefore.at("Score");
    if (listBefore.size() >= 2 && listBefore.substr(listBefore.size() - 2) != "\r\n") listBefore += "\r\n";
    EXPECT_EQ(list, listBefore + line);
    if (c.counter) {
      EXPECT_EQ(after["NR"], DataFileForm(c.number) + "\r\n");
    }
    after.erase(name);
    after.erase("Score");
    auto before = recordsBefore;
    before.erase("Score");
    if (c.counter) {
      after.erase("NR");
      before.erase("NR");
    }
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace tw::testing
