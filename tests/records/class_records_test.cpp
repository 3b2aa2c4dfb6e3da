// The records of a class kept by its server, on the virtual platform with a
// server that answers as a test scripts it: what a recording sends, what the
// game does with each answer, the score list brought from the server or, out
// of its reach, as it last came, and the archives fetched for a redraw.
#include "records/class_records.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/judgement_rules.h"
#include "records/archive_file.h"
#include "records/plot_archive.h"
#include "records/score_list.h"
#include "tests/support/game_fixture.h"
#include "text/base64.h"
#include "text/cp437.h"

namespace tw::testing {
namespace {

// A server whose answers the test gives, address by address; an address
// with none left gives no answer, as a server out of reach.
class ScriptedServer final : public ServerLink {
 public:
  struct Delivery {
    std::string address, key, json;
  };
  std::map<std::string, std::deque<ServerAnswer>, std::less<>> answers;
  std::vector<std::string> asked;  // every address, in order
  std::vector<Delivery> delivered;
  int waiting = 0;
  int keys = 0;

  ServerAnswer Get(std::string_view address) override { return Next(address); }
  ServerAnswer Deliver(std::string_view address, std::string_view key, std::string_view json) override {
    delivered.push_back({std::string(address), std::string(key), std::string(json)});
    return Next(address);
  }
  int Waiting() override { return waiting; }
  std::string NewKey() override { return "key-" + std::to_string(++keys); }

 private:
  ServerAnswer Next(std::string_view address) {
    asked.emplace_back(address);
    const auto it = answers.find(address);
    if (it == answers.end() || it->second.empty()) return {};
    ServerAnswer answer = it->second.front();
    it->second.pop_front();
    return answer;
  }
};

constexpr const char* kListOfTwo =
    "ANNA     06-15-1994 14:03  1    120  1 \r\n"
    "J\x9aRGEN   06-15-1994 14:05  1    133  2 \r\n";

class ClassRecordsTest : public GameTest {
 protected:
  ClassRecordsTest() {
    game.records = &records;
    game.PlayerName = "J\x9aRGEN";  // Jürgen, as the game's keyboard gives it
    game.run.Level = 1;
    game.state.Score = 133;
    game.state.FinalOutcome = kOutcomeNormalEnd;
    for (int x = kFirstStepX; x <= kLastStepX; ++x) game.run.StepKeys[static_cast<std::size_t>(x)].clear();
    game.run.StepKeys[41] = "b";
    // A recording follows the last step: the chart is on page 1.
    screen.ShowPage(1);
    screen.SetChartViewport();
  }

  std::string Archive() const { return FormatArchive(ArchiveOfRun(game.state, game.run)); }

  ScriptedServer server;
  ClassRecords records{server};
};

TEST_F(ClassRecordsTest, ARecordedRunIsSentAndTakesTheNumberTheServerGives) {
  server.answers["api/runs"] = {{201, R"({"number": 2, "archive": "Plot 2", "score": 133, "outcome": 0})"}};
  server.answers["api/score"] = {{200, kListOfTwo}};
  RecordRun(game);

  ASSERT_EQ(server.delivered.size(), 1u);
  const ScriptedServer::Delivery& sent = server.delivered[0];
  EXPECT_EQ(sent.address, "api/runs");
  EXPECT_EQ(sent.key, "key-1");
  const nlohmann::json body = nlohmann::json::parse(sent.json);
  EXPECT_EQ(body, (nlohmann::json{{"name", "JÜRGEN"}, {"key", "key-1"}, {"archive", ToBase64(Archive())}}));
  EXPECT_EQ(game.ArchiveNumber, 2);
  EXPECT_EQ(game.ArchiveFileName, "Plot 2");
  // The archive is kept for a redraw, and the list is the server's.
  EXPECT_EQ(files.files["Plot 2"], Archive());
  EXPECT_EQ(files.files["Score"], kListOfTwo);
  EXPECT_EQ(files.files.count("NR"), 0u);
  EXPECT_EQ(screen.shownPage(), 1) << "nothing to say: the chart stays";
  EXPECT_EQ(host.keysLeft(), 0u);

  // Each run has a key of its own.
  server.answers["api/runs"] = {{201, R"({"number": 3})"}};
  RecordRun(game);
  ASSERT_EQ(server.delivered.size(), 2u);
  EXPECT_EQ(server.delivered[1].key, "key-2");
  EXPECT_EQ(game.ArchiveNumber, 3);
}

TEST_F(ClassRecordsTest, EachAnswerThatRecordsNothingIsToldOverTheChartAndLeavesTheRecordsAsTheyWere) {
  struct Case {
    ServerAnswer answer;
    const char* said;
  };
  const Case cases[] = {
      {{0, ""}, "This game is kept in this browser and will be sent to the class later."},
      {{503, R"({"error": "server"})"}, "This game is kept in this browser and will be sent to the class later."},
      {{429, R"({"error": "too-many"})"}, "This game is kept in this browser and will be sent to the class later."},
      {{403, R"({"error": "closed", "reason": "the class is closed"})"}, "The class is closed: it takes no more games."},
      {{422, R"({"error": "score-differs", "reason": "…"})"}, "The class did not take this game: score-differs"},
      {{422, R"({"error": "usurper"})"}, "The class did not take this game: usurper"},
      {{409, R"({"error": "key-reused"})"}, "The class did not take this game: key-reused"},
      {{404, R"({"error": "no-class"})"}, "The class did not take this game: no-class"},
      {{400, "not JSON"}, "The class did not take this game: 400"},
      {{422, R"({"error": "<script>\u0007"})"}, "The class did not take this game: 422"},
  };
  files.files = {{"Score", kListOfTwo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    server.answers["api/runs"] = {c.answer};
    server.answers["api/score"] = {{200, "a list that must not be fetched\r\n"}};
    game.ArchiveFileName = "Plot 9";
    host.PushKeys("x\r");
    RecordRun(game);
    EXPECT_EQ(PageZeroRow(3), c.said);
    EXPECT_EQ(PageZeroRow(4), "Please press ←┘ENTER");
    EXPECT_EQ(host.keysLeft(), 0u) << "the message waits for ENTER";
    EXPECT_EQ(screen.shownPage(), 1) << "and goes back to the chart";
    EXPECT_EQ(files.files, (std::map<std::string, std::string, std::less<>>{{"Score", kListOfTwo}}));
    EXPECT_EQ(game.ArchiveFileName, "Plot 9");
  }
}

TEST_F(ClassRecordsTest, TheScoreListIsTheServersOrAsItLastCameWithWhatWaits) {
  const auto shown = [&] {
    screen.ShowPage(0);
    screen.ClearScreen();
    screen.MoveCursor(1, 1);
    host.PushKeys("\r");
    ShowScoreList(game);
    return Text();
  };
  // Reached: the list as the server has it, and nothing said of it.
  server.answers["api/score"] = {{200, kListOfTwo}};
  const std::string reached = shown();
  EXPECT_EQ(files.files["Score"], kListOfTwo);
  EXPECT_NE(reached.find("JÜRGEN"), std::string::npos);
  EXPECT_EQ(reached.find("class"), std::string::npos);

  // The same screen as the list in a directory of records.
  {
    MemoryFiles plain;
    plain.files["Score"] = kListOfTwo;
    FilePager plainPager{plain, screen, keyboard};
    Game directory{Platform{screen, keyboard, platform.models.speaker, platform.clock, plain, plainPager}};
    directory.state.Language = "E";
    screen.ShowPage(0);
    screen.ClearScreen();
    screen.MoveCursor(1, 1);
    host.PushKeys("\r");
    ShowScoreList(directory);
    EXPECT_EQ(Text(), reached);
  }

  // Out of reach: the list as it last came, said to be so, and the runs
  // that wait to be sent counted; nothing invented.
  server.waiting = 2;
  const std::string offline = shown();
  EXPECT_EQ(files.files["Score"], kListOfTwo);
  EXPECT_NE(offline.find("The class cannot be reached: the list as it last came to this browser."), std::string::npos);
  EXPECT_NE(offline.find("Games kept in this browser, to be sent to the class: 2"), std::string::npos);
  EXPECT_NE(offline.find(" Name      Date     Time Level Score Nr"), std::string::npos);

  // A list the server gives whole replaces the one before, even an empty one.
  server.waiting = 0;
  server.answers["api/score"] = {{200, ""}};
  shown();
  EXPECT_EQ(files.files["Score"], "");
  EXPECT_EQ(server.delivered.size(), 0u) << "the list sends nothing";
}

TEST_F(ClassRecordsTest, ARedrawFetchesTheClasssArchiveAndKeepsItForWhenTheServerIsOutOfReach) {
  const std::string archive = Archive();
  const auto load = [&](const std::string& typed) {
    game.run.ReplayMode = 1;
    game.ArchiveFileName = "Plot " + typed;
    host.PushKeys("\r");  // for a message that the archive is not there
    const bool loaded = LoadArchive(game);
    if (loaded) host.PushKeys("");
    return loaded;
  };
  server.answers["api/plot/7"] = {{200, archive}};
  EXPECT_TRUE(load("7"));
  EXPECT_EQ(files.files["Plot 7"], archive);
  EXPECT_EQ(game.state.Score, 133);
  // Out of reach, the copy redraws.
  EXPECT_TRUE(load("7"));
  // A run the class no longer has is gone from the copies too.
  server.answers["api/plot/7"] = {{404, R"({"error": "no-run"})"}};
  EXPECT_FALSE(load("7"));
  EXPECT_EQ(files.files.count("Plot 7"), 0u);
  // Only the names a recording gives are asked for: "05" is not 5.
  server.asked.clear();
  for (const char* typed : {"05", "5x", "5 ", "+5", "12345678"}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(load(typed));
  }
  EXPECT_EQ(server.asked, std::vector<std::string>{}) << "nothing asked of the server";
}

TEST_F(ClassRecordsTest, TheAnswersNumberAndCodeAreTakenOnlyWhenTheyAreWhatTheyShouldBe) {
  EXPECT_EQ(RecordedNumber(R"({"number": 15})"), 15.0f);
  EXPECT_EQ(RecordedNumber(R"({"number": 0})"), std::nullopt);
  EXPECT_EQ(RecordedNumber(R"({"number": 10000000})"), std::nullopt);
  EXPECT_EQ(RecordedNumber(R"({"number": "15"})"), std::nullopt);
  EXPECT_EQ(RecordedNumber(R"({"number": 1.5})"), std::nullopt);
  EXPECT_EQ(RecordedNumber("[15]"), std::nullopt);
  EXPECT_EQ(RefusalCode(R"({"error": "closed"})"), "closed");
  EXPECT_EQ(RefusalCode(R"({"error": "a b"})"), "");
  EXPECT_EQ(RefusalCode(R"({"error": 3})"), "");
}

}  // namespace
}  // namespace tw::testing
