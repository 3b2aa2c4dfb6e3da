// The class server's small rules, each as a table: codes as students type
// them, secrets as links and cookies bring them, names as the game keeps
// them, the rate limit, and escaping for the teacher's pages.
#include <gtest/gtest.h>

#include <set>

#include "app/class/open_store.h"
#include "app/class/player_name.h"
#include "app/class/rate_limiter.h"
#include "app/class/request_log.h"
#include "app/class/secrets.h"
#include "app/class/teacher_pages.h"

namespace tw::testing {
namespace {

using namespace tw::classroom;

TEST(ClassSecrets, CodesAreRandomAndReadAsStudentsTypeThem) {
  std::set<std::string> codes;
  for (int i = 0; i < 1000; ++i) codes.insert(NewClassCode());
  EXPECT_EQ(codes.size(), 1000u);
  for (const std::string& code : codes) {
    ASSERT_EQ(code.size(), kClassCodeLength);
    EXPECT_EQ(NormalizeClassCode(code), code);
  }
  EXPECT_EQ(Base32(std::string("\xff\x00\x10", 3)), "ZW010");
  struct Typed {
    std::string typed;
    std::optional<std::string> code;
  };
  const Typed typed[] = {
      {"ABCD-EFGH-JKMN-PQRS", "ABCDEFGHJKMNPQRS"},
      {"abcd efgh jkmn pqrs", "ABCDEFGHJKMNPQRS"},
      {"O0OO1ILl11111111", "0000111111111111"},
      {"ABCDEFGHJKMNPQRU", std::nullopt},   // U is no digit
      {"ABCDEFGHJKMNPQR", std::nullopt},    // one short
      {"ABCDEFGHJKMNPQRST", std::nullopt},  // one long
      {"ABCDEFGHJKMNPQR/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Typed& t : typed) EXPECT_EQ(NormalizeClassCode(t.typed), t.code) << t.typed;
}

TEST(ClassSecrets, ALinkOrCookieIsASelectorAndAVerifierOfWhichOnlyAHashIsKept) {
  const SplitSecret s = NewSplitSecret();
  EXPECT_EQ(s.selector.size(), kSelectorLength);
  EXPECT_EQ(s.verifier.size(), kVerifierLength);
  const auto parsed = ParseSplitSecret(s.text());
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(SameDigest(VerifierDigest(*parsed), VerifierDigest(s)));
  std::string changed = s.text();
  changed.back() = changed.back() == '0' ? '1' : '0';
  EXPECT_FALSE(SameDigest(VerifierDigest(*ParseSplitSecret(changed)), VerifierDigest(s)));
  for (const std::string& bad : {s.text().substr(1), s.text() + "0", std::string(68, 'u'), std::string()})
    EXPECT_FALSE(ParseSplitSecret(bad)) << bad;
  EXPECT_TRUE(SameText("abc", "abc"));
  EXPECT_FALSE(SameText("abc", "abd"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ClassPlayerNames, NamesAreKeptInCodePage437AsTheGamesPromptTakesThem) {
  struct Name {
    std::string utf8;
    std::optional<std::string> cp437;  // nothing: refused
  };
  const Name names[] = {
      {"Ada", "Ada"},
      {"  Ada Lovelace  ", "Ada Lovelace"},
      {"", ""},
      {"Jürgen Öztürk", "J\x81rgen \x99zt\x81rk"},
      {"☺♥←", "\x01\x03\x1b"},  // the glyphs of control codes, as the game shows them
      {"日本", "??"},            // no code page 437 form: as the game's keyboard turns them
      {"\"Ada, Bob\"", "\"Ada, Bob\""},
      {"Ada, Bob", std::nullopt},
      {"Ada\tBob", std::nullopt},
      {"Ada\nBob", std::nullopt},
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'a'), std::nullopt},
      {std::string(128, 'a') + std::string(127, 'b') + "ü", std::nullopt},
  };
  for (const Name& n : names) {
    const auto got = PlayerNameFromUtf8(n.utf8);
    if (n.cp437) {
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << n.utf8;
      EXPECT_EQ(std::get<std::string>(got), *n.cp437);
    } else {
      EXPECT_TRUE(std::holds_alternative<NameRefusal>(got)) << n.utf8;
    }
  }
}

TEST(ClassRateLimit, AnAddressMaySendABurstAndThenAtItsRate) {
  RateLimiter limiter(3, 60);
  const auto t0 = RateLimiter::Clock::now();
  int retry = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("10.0.0.1", t0, retry));
  EXPECT_FALSE(limiter.Take("10.0.0.1", t0, retry));
  EXPECT_EQ(retry, 1);
  EXPECT_TRUE(limiter.Take("10.0.0.2", t0, retry)) << "another address has its own bucket";
  EXPECT_TRUE(limiter.Take("10.0.0.1", t0 + std::chrono::seconds(1), retry));
  EXPECT_FALSE(limiter.Take("10.0.0.1", t0 + std::chrono::seconds(1), retry));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("10.0.0.1", t0 + std::chrono::hours(1), retry)) << "full again";
  RateLimiter none(0, 0);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(none.Take("10.0.0.1", t0, retry));
}

TEST(ClassTeacherPages, EveryValueIsEscapedAndTheTableSortsAndFilters) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  std::vector<RunRow> runs;
  for (int i = 1; i <= 4; ++i) {
    RunRow r;
    r.number = i;
    r.values.level = i % 2 + 1;
    r.values.score = static_cast<float>(10 - i);
    r.values.playerName = std::string(1, static_cast<char>('E' - i));
    runs.push_back(r);
  }
  const auto order = [](const std::vector<RunRow>& rows) {
    std::string s;
    for (const RunRow& r : rows) s += std::to_string(r.number);
    return s;
  };
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("", "", ""))), "1234");
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("", "score", "asc"))), "4321");
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("", "name", "desc"))), "1234");
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("2", "level", "desc"))), "31");
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("9", "level", "asc"))), "2413") << "an unknown level shows all";
  EXPECT_EQ(order(SortedRuns(runs, TableViewOf("", "1;DROP", ""))), "1234") << "an unknown column sorts by number";
}

TEST(ClassRequestLog, PathsAreLoggedWithoutCodesOrTokensAndCountedByRoute) {
  struct Logged {
    std::string path;
    std::string shown;
    std::string route;
  };
  const Logged logged[] = {
      {"/", "/", "start"},
      {"/healthz", "/healthz", "health"},
      {"/join", "/join", "join"},
      {"/c/ABCDEFGHJKMNPQRS", "/c/{code}", "game"},
      {"/c/ABCDEFGHJKMNPQRS/", "/c/{code}/", "game"},
      {"/c/abcd-efgh/talerwerk.js", "/c/{code}/talerwerk.js", "game"},
      {"/c/ABCDEFGHJKMNPQRS/api/runs", "/c/{code}/api/runs", "record"},
      {"/c/ABCDEFGHJKMNPQRS/api/score", "/c/{code}/api/score", "score"},
      {"/c/ABCDEFGHJKMNPQRS/api/plot/12", "/c/{code}/api/plot/12", "plot"},
      {"/c/ABCDEFGHJKMNPQRS/api/class", "/c/{code}/api/class", "class"},
      {"/c/ABCDEFGHJKMNPQRS/api/nothing", "/c/{code}/api/nothing", "api-other"},
      {"/t/PWJSAEXP2G9Q6P1CFP8CW9M10M1JWSBBH1XX6SMHNY3SXFHARB5BV2TZRBY0K6781C8G", "/t/{token}", "teacher-link"},
      {"/t/", "/t/{token}", "teacher-link"},
      {"/t/TOKEN/more/TOKEN", "/t/{token}", "teacher-link"},
      {"/teacher/ABCDEFGHJKMNPQRS/", "/teacher/{code}/", "teacher-page"},
      {"/teacher/ABCDEFGHJKMNPQRS", "/teacher/{code}", "teacher-page"},
      {"/teacher/ABCDEFGHJKMNPQRS/chart/3.png", "/teacher/{code}/chart/3.png", "teacher-chart"},
      {"/teacher/ABCDEFGHJKMNPQRS/runs.csv", "/teacher/{code}/runs.csv", "teacher"},
      {"/teacher-files/teacher.css", "/teacher-files/teacher.css", "teacher-files"},
      {"/anything", "/anything", "other"},
      {"/" + std::string(300, 'x'), "/" + std::string(199, 'x') + "…", "other"},
  };
  for (const Logged& l : logged) {
    EXPECT_EQ(RedactedPath(l.path), l.shown) << l.path;
    EXPECT_EQ(RouteOf(l.path), l.route) << l.path;
  }
  EXPECT_EQ(MethodOf("DELETE"), "other");
  EXPECT_EQ(MethodOf("POST"), "POST");

  const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1718459007123));
  EXPECT_EQ(RequestLogLine(at, "GET", "/c/ABCDEFGHJKMNPQRS/api/score", 200, 1.23456),
            "{\"time\":\"2024-06-15T13:43:27.123Z\",\"method\":\"GET\",\"path\":\"/c/{code}/api/score\","
            "\"status\":200,\"ms\":1.235}\n");
  // A path is the client's: quotes, control characters and bytes that are
  // no UTF-8 stay inside their string.
  EXPECT_EQ(RequestLogLine(at, "BREW", "/\"\n\xff", 400, std::nullopt),
            "{\"time\":\"2024-06-15T13:43:27.123Z\",\"method\":\"other\",\"path\":\"/\\\"\\n\xef\xbf\xbd\",\"status\":400}\n");
}

TEST(ClassDatabases, APostgresAddressIsShownWithoutItsPassword) {
  struct Shown {
    std::string db;
    std::string shown;
    bool postgres;
  };
  const Shown shown[] = {
      {"talerwerk-class.sqlite", "talerwerk-class.sqlite", false},
      {"/srv/class/db.sqlite", "/srv/class/db.sqlite", false},
      {"postgresql:///talerwerk?host=/run/pg", "postgresql:///talerwerk?host=/run/pg", true},
      {"postgresql://teach@db.school/talerwerk", "postgresql://teach@db.school/talerwerk", true},
      {"postgresql://teach:s3cret@db.school:5433/talerwerk", "postgresql://teach:…@db.school:5433/talerwerk", true},
      {"postgres://teach:s3cret@db.school", "postgres://teach:…@db.school", true},
      {"postgresql://db.school/talerwerk?user=teach&password=s3cret&sslmode=require",
       "postgresql://db.school/talerwerk?user=teach&password=…&sslmode=require", true},
      {"postgresql://db.school/t?password=s3cret", "postgresql://db.school/t?password=…", true},
  };
  for (const Shown& s : shown) {
    EXPECT_EQ(IsPostgresAddress(s.db), s.postgres) << s.db;
    EXPECT_EQ(DatabaseForLog(s.db), s.shown) << s.db;
  }
}

}  // namespace
}  // namespace tw::testing
