// The class server over loopback, as the students' game and the teacher's
// browser meet it: classes made from the command line, runs recorded,
// listed, redrawn and refused, the teacher's pages behind their link, and
// the site's files and nothing beside them.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "platform/virtual/picture.h"
#include "records/score_list.h"
#include "tests/class/class_fixture.h"

namespace tw::testing {
namespace {

using nlohmann::json;

json Json(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

// The score list as the game writes it, line for line; date and time are
// the server's, so their places are only held to their form.
void ExpectScoreList(const std::string& list, const std::vector<std::pair<std::string, int>>& runs, float level,
                     const std::vector<float>& scores) {
  const std::string date(10, '\x01'), time(5, '\x02');
  std::string expected;
  for (std::size_t i = 0; i < runs.size(); ++i)
    expected += ScoreLine(runs[i].first, date, time, level, scores[i], static_cast<float>(runs[i].second));
  ASSERT_EQ(list.size(), expected.size()) << list;
  std::string dates, times;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (expected[i] == '\x01') dates += list[i];
    else if (expected[i] == '\x02') times += list[i];
    else EXPECT_EQ(list[i], expected[i]) << "at " << i << " of\n" << list;
  }
  EXPECT_TRUE(std::regex_match(dates, std::regex("([01][0-9]-[0-3][0-9]-[0-9]{4})+"))) << dates;
  EXPECT_TRUE(std::regex_match(times, std::regex("([0-2][0-9]:[0-5][0-9])+"))) << times;
}

TEST_P(ClassServerTest, ClassesAreMadeListedClosedAndRemovedFromTheCommandLine) {
  const ClassAddresses a = AddClass("Klasse 7b");
  EXPECT_TRUE(std::regex_match(a.student, std::regex("/c/[0-9A-HJKMNP-TV-Z]{16}"))) << a.student;
  EXPECT_TRUE(std::regex_match(a.teacher, std::regex("/t/[0-9A-HJKMNP-TV-Z]{68}"))) << a.teacher;
  const ClassAddresses b = AddClass("Physik");
  EXPECT_NE(a.code(), b.code());

  ProgramResult list = Cli({"class", "list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, a.student + "\topen\t0 runs\tKlasse 7b\n" + b.student + "\topen\t0 runs\tPhysik\n");
  // The database keeps no teacher's link, only its hash.
  EXPECT_EQ(database_->StoredClassesAndSessions().find(a.teacher.substr(3 + 16)), std::string::npos);

  // A code as typed: lower case, in groups.
  std::string typed = a.code();
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  typed = typed.substr(0, 4) + "-" + typed.substr(4);
  EXPECT_EQ(Cli({"class", "close", typed}).status, 0);
  EXPECT_EQ(Cli({"class", "list"}).out.find(a.student + "\tclosed"), 0u);
  EXPECT_EQ(Cli({"class", "open", a.student}).status, 0);
  EXPECT_EQ(Cli({"class", "remove", b.code()}).status, 0);
  EXPECT_EQ(Cli({"class", "list"}).out, a.student + "\topen\t0 runs\tKlasse 7b\n");
  const ProgramResult link = Cli({"class", "link", a.code()});
  EXPECT_EQ(link.status, 0);
  EXPECT_TRUE(std::regex_match(link.out, std::regex("/t/[0-9A-HJKMNP-TV-Z]{68}\n")));

  struct Bad {
    std::vector<std::string> args;
    int status;
  };
  const Bad bad[] = {
      {{"class", "add"}, 2},
      {{"class", "add", ""}, 2},
      {{"class", "add", "tab\there"}, 2},
      {{"class", "close", "0000000000000000"}, 1},
      {{"class", "frobnicate"}, 2},
      {{"--listen", "nowhere", "class", "list"}, 2},
      {{"--threads", "0"}, 2},
      {{"--no-such-option"}, 2},
  };
  for (const Bad& wrong : bad) {
    const ProgramResult r = Cli(wrong.args);
    EXPECT_EQ(r.status, wrong.status) << wrong.args.back();
    EXPECT_FALSE(r.err.empty());
  }
  const ProgramResult migrate = Cli({"db", "migrate"});
  EXPECT_EQ(migrate.status, 0);
  EXPECT_NE(migrate.out.find("schema 1 (already)"), std::string::npos) << migrate.out;

  // A database that a newer program made is left alone.
  database_->Execute("INSERT INTO schema_migrations VALUES (99, 0)");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"class", "list"}, {"db", "migrate"}}) {
    const ProgramResult newer = Cli(args);
    EXPECT_EQ(newer.status, 1);
    EXPECT_NE(newer.err.find("newer"), std::string::npos) << newer.err;
  }
  // Nor is a file that is no database, or a database that is not there.
  const ProgramResult unusable = CliOn(database_->Unusable(temp_.path()), {"class", "list"});
  EXPECT_EQ(unusable.status, 1);
  EXPECT_NE(unusable.err.find("database"), std::string::npos) << unusable.err;
}

TEST_P(ClassServerTest, AsRootTheProgramRefusesToStartUnlessTold) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root";
  const ProgramResult r = Cli({"class", "list"}, false);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("root"), std::string::npos);
}

TEST_P(ClassServerTest, RunsAreRecordedInOrderListedRedrawnAndAnsweredOnceForEachKey) {
  const PlayedArchives& played = PlayedArchives::Get();
  ASSERT_FALSE(played.honour.empty());
  const ClassAddresses a = AddClass("A");
  const ClassAddresses b = AddClass("B");
  StartServer();

  // Names as the game keeps them: a name with ü is written in code page 437.
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"Ada", played.honour}, {"Jürgen Übermut", played.noConfidence}, {"Zoë", played.honour}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto r = Record(a, runs[i].first, "run-" + std::to_string(i), runs[i].second);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201) << r->body;
    const json answer = Json(r);
    EXPECT_EQ(answer["number"], i + 1);
    EXPECT_EQ(answer["archive"], "Plot " + std::to_string(i + 1));
    EXPECT_EQ(answer["repeated"], false);
  }
  const auto list = Get(a.student + "/api/score");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_header_value("Content-Type"), "application/octet-stream");
  ExpectScoreList(list->body, {{"Ada", 1}, {"J\x81rgen \x9a" "bermut", 2}, {"Zo\x89", 3}}, 1,
                  {played.honourScore, played.noConfidenceScore, played.honourScore});

  // A redraw: the archive as the game wrote it.
  const auto plot = Get(a.student + "/api/plot/2");
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->status, 200);
  EXPECT_EQ(plot->body, played.noConfidence);
  for (const std::string missing : {"4", "0", "02", "-1", "x", "99999999999999999999"})
    EXPECT_EQ(Get(a.student + "/api/plot/" + missing)->status, 404) << missing;

  // The same run sent again (the answer was lost on the way): its number again, stored once.
  const auto again = Record(a, "Jürgen Übermut", "run-1", played.noConfidence);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(Json(again)["number"], 2);
  EXPECT_EQ(Json(again)["repeated"], true);
  EXPECT_EQ(Record(a, "Somebody else", "run-1", played.noConfidence)->status, 409);
  EXPECT_EQ(Get(a.student + "/api/score")->body, list->body);

  // The other class sees nothing of these, and its numbers are its own.
  EXPECT_EQ(Get(b.student + "/api/score")->body, "");
  EXPECT_EQ(Get(b.student + "/api/plot/1")->status, 404);
  const auto first = Record(b, "Ada", "run-0", played.level4);
  EXPECT_EQ(first->status, 201) << first->body;
  EXPECT_EQ(Json(first)["number"], 1);
  const json info = Json(Get(a.student + "/api/class"));
  EXPECT_EQ(info["runs"], 3);
  EXPECT_EQ(info["lastNumber"], 3);
  EXPECT_EQ(info["open"], true);
}

TEST_P(ClassServerTest, WhatTheGameWouldNotRecordIsRefusedWithAReasonAndLeavesNoGap) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer();
  ASSERT_EQ(Record(a, "Ada", "k1", played.honour)->status, 201);

  std::string forged = played.honour;
  const std::size_t comma = forged.rfind(',', forged.find("\r\n"));
  forged = forged.substr(0, comma + 1) + "9999" + forged.substr(forged.find("\r\n"));
  const std::string huge(20000, 'x');
  struct Refused {
    const char* name;
    std::string body;
    std::string type;
    int status;
    std::string code;
  };
  const std::string archive64 = Base64(played.honour);
  const Refused refused[] = {
      {"a forged score", RunBody("Ada", "k2", forged), "application/json", 422, "score-differs"},
      {"a usurper's run", RunBody("Ada", "k3", played.usurper), "application/json", 422, "usurper"},
      {"year 8 missed", RunBody("Ada", "k4", played.yearEightMissed), "application/json", 422, "second-period-failed"},
      {"not an archive", RunBody("Ada", "k5", "hello"), "application/json", 422, "not-an-archive"},
      {"a name with a control character", RunBody("A\x01" "da", "k6", played.honour), "application/json", 422, "name"},
      {"a name with a comma", RunBody("Ada, Bob", "k7", played.honour), "application/json", 422, "name"},
      {"a name too long", RunBody(std::string(256, 'n'), "k8", played.honour), "application/json", 422, "name"},
      {"malformed JSON", "{\"name\": ", "application/json", 400, "malformed"},
      {"not an object", "[1, 2]", "application/json", 400, "malformed"},
      {"a field missing", json{{"name", "Ada"}, {"key", "k9"}}.dump(), "application/json", 400, "malformed"},
      {"a number for a name", json{{"name", 5}, {"key", "k9"}, {"archive", archive64}}.dump(), "application/json", 400,
       "malformed"},
      {"a bad key", RunBody("Ada", "k 9", played.honour), "application/json", 400, "malformed"},
      {"an empty key", RunBody("Ada", "", played.honour), "application/json", 400, "malformed"},
      {"not base 64", json{{"name", "Ada"}, {"key", "k9"}, {"archive", "!!!!"}}.dump(), "application/json", 400, "malformed"},
      {"not JSON", archive64, "text/plain", 415, "not-json"},
      {"an oversized body", huge, "application/json", 413, "too-large"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    const auto answer = client_->Post((a.student + "/api/runs").c_str(), r.body, r.type.c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, r.status) << answer->body;
    const json body = Json(answer);
    EXPECT_EQ(body["error"], r.code) << answer->body;
    EXPECT_TRUE(body["reason"].is_string());
  }
  EXPECT_EQ(Get(a.student + "/api/runs")->status, 405);
  EXPECT_EQ(client_->Post("/c/0000000000000000/api/runs", RunBody("Ada", "k", played.honour), "application/json")->status, 404);

  // None of them took a number.
  const auto next = Record(a, "Bob", "k10", played.honour);
  EXPECT_EQ(Json(next)["number"], 2);

  // A closed class records nothing new; a run it recorded is still answered.
  ASSERT_EQ(Cli({"class", "close", a.code()}).status, 0);
  const auto closed = Record(a, "Cy", "k11", played.honour);
  EXPECT_EQ(closed->status, 403);
  EXPECT_EQ(Json(closed)["error"], "closed");
  EXPECT_EQ(Json(Record(a, "Bob", "k10", played.honour))["number"], 2);
}

TEST_P(ClassServerTest, AClassOfThirtyRecordsAtOnceFromOneAddress) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer();  // the limits as they are by default
  std::vector<std::thread> students;
  std::vector<int> statuses(30);
  for (int i = 0; i < 30; ++i) {
    students.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", server_->port());
      const auto r = client.Post((a.student + "/api/runs").c_str(),
                                 RunBody("S" + std::to_string(i), "k" + std::to_string(i), played.honour),
                                 "application/json");
      statuses[static_cast<std::size_t>(i)] = r ? r->status : 0;
    });
  }
  for (auto& s : students) s.join();
  for (const int status : statuses) EXPECT_EQ(status, 201);
  EXPECT_EQ(Json(Get(a.student + "/api/class"))["lastNumber"], 30);
}

TEST_P(ClassServerTest, RecordingsFromOneAddressAreLimited) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer({"--record-burst", "3", "--record-rate", "6"});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(a, "Ada", "k" + std::to_string(i), played.honour)->status, 201);
  const auto limited = Record(a, "Ada", "k3", played.honour);
  EXPECT_EQ(limited->status, 429);
  EXPECT_EQ(Json(limited)["error"], "too-many");
  EXPECT_EQ(limited->get_header_value("Retry-After"), "10");
  // Reading is not limited.
  EXPECT_EQ(Get(a.student + "/api/score")->status, 200);
}

TEST_P(ClassServerTest, TheTeacherPagesOpenOnlyWithTheClassesLinkAndShowCompareAndExport) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("7b <Physik> & \"Chemie\"");
  const ClassAddresses b = AddClass("B");
  StartServer();
  ASSERT_EQ(Record(a, "<script>alert(1)</script>", "k1", played.honour)->status, 201);
  ASSERT_EQ(Record(a, "=cmd|' /C calc'!A0", "k2", played.level4)->status, 201);
  const std::string page = "/teacher/" + a.code() + "/";

  // Links that open nothing: the wrong secret, a changed character, another form.
  std::string changed = a.teacher;
  changed.back() = changed.back() == '0' ? '1' : '0';
  for (const std::string& wrong : {changed, a.teacher.substr(0, a.teacher.size() - 1), std::string("/t/"),
                                   "/t/" + std::string(68, '0'), a.teacher + "0"}) {
    const auto r = Get(wrong);
    EXPECT_EQ(r->status, 404) << wrong;
    EXPECT_FALSE(r->has_header("Set-Cookie"));
  }
  EXPECT_EQ(Get(page)->status, 403);
  EXPECT_EQ(Get(page, {{"Cookie", "tw_teacher=" + std::string(68, 'A')}})->status, 403);

  // The link: a session cookie for the class's pages, and on to them.
  const auto opened = Get(a.teacher);
  ASSERT_EQ(opened->status, 200);
  const std::string cookie = opened->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("; Path=/teacher/" + a.code() + "/"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos);
  EXPECT_EQ(cookie.find(a.teacher.substr(3)), std::string::npos);
  EXPECT_NE(opened->body.find("url=/teacher/" + a.code() + "/\""), std::string::npos);
  EXPECT_EQ(opened->get_header_value("Referrer-Policy"), "no-referrer");
  const httplib::Headers session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  // The cookie of one class opens nothing of another.
  EXPECT_EQ(Get("/teacher/" + b.code() + "/", session)->status, 403);

  const auto table = Get(page, session);
  ASSERT_EQ(table->status, 200);
  const std::string& html = table->body;
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  EXPECT_NE(html.find("7b &lt;Physik&gt; &amp; &quot;Chemie&quot;"), std::string::npos);
  EXPECT_NE(html.find("<script src=\"/teacher-files/teacher.js\""), std::string::npos);
  EXPECT_NE(table->get_header_value("Content-Security-Policy").find("script-src 'self';"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos) << "no inline script";
  for (const std::string file : {"teacher.js", "teacher.css"}) EXPECT_EQ(Get("/teacher-files/" + file)->status, 200);
  // Filtered by level.
  const std::string level4 = Get(page + "?level=4", session)->body;
  EXPECT_EQ(level4.find("alert(1)"), std::string::npos);
  EXPECT_NE(level4.find("=cmd|"), std::string::npos);

  // The list as CSV: a name that a spreadsheet would take for a formula stays a name.
  const auto csv = Get(page + "runs.csv", session);
  ASSERT_EQ(csv->status, 200);
  EXPECT_EQ(csv->body.substr(0, csv->body.find("\r\n")),
            "Number,Name,Date,Time,Level,Score,Outcome,Year4Employment,Year4Poverty,Year4ReElected,"
            "Year8Employment,Year8Poverty,FinalEmployment,FinalPoverty,AveragePoverty");
  EXPECT_NE(csv->body.find("\r\n2,'=cmd|' /C calc'!A0,"), std::string::npos) << csv->body;
  EXPECT_NE(csv->body.find("\r\n1,<script>alert(1)</script>,"), std::string::npos);

  // Charts and curves as the replay tool makes them, byte for byte.
  const auto archiveFile = temp_.path() / "Plot 2";
  Write(archiveFile, played.level4);
  const auto pngFile = temp_.path() / "chart.png", csvFile = temp_.path() / "curves.csv";
  ASSERT_EQ(RunProgram(TALERWERK_REPLAY_PROGRAM, {"--png", pngFile.string(), "--csv", csvFile.string(),
                                                  archiveFile.string()}).status, 0);
  const auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const auto png = Get(page + "chart/2.png", session);
  ASSERT_EQ(png->status, 200);
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  const auto served = temp_.path() / "served.png";
  Write(served, png->body);
  const auto pixels = ReadPng(served.string()), tools = ReadPng(pngFile.string());
  ASSERT_TRUE(pixels && tools);
  EXPECT_EQ(pixels->width, 640);
  EXPECT_TRUE(pixels->rgb == tools->rgb) << "the chart is the replay tool's, pixel for pixel";
  EXPECT_TRUE(Get(page + "chart/2.png?language=D&labels=1", session)->body != png->body);
  const auto curves = Get(page + "curves/2.csv", session);
  EXPECT_TRUE(curves->body == read(csvFile)) << "the curves are the replay tool's";
  EXPECT_EQ(Get(page + "plot/2", session)->body, played.level4);
  EXPECT_EQ(Get(page + "chart/3.png", session)->status, 404);
  // Two charts side by side.
  const auto compare = Get(page + "compare?run=1&run=2", session);
  ASSERT_EQ(compare->status, 200);
  EXPECT_NE(compare->body.find("src=\"chart/1.png?language=E\""), std::string::npos);
  EXPECT_NE(compare->body.find("src=\"chart/2.png?language=E\""), std::string::npos);
  EXPECT_EQ(Get(page + "compare?run=1", session)->status, 400);

  // Changes: only from the class's own page, with its token.
  const std::string token = [&] {
    std::smatch m;
    std::regex_search(html, m, std::regex("name=\"csrf\" value=\"([0-9a-f]{64})\""));
    return m[1].str();
  }();
  ASSERT_FALSE(token.empty());
  const std::string origin = "http://" + Host();
  const auto post = [&](const std::string& what, const std::string& form, const std::string& from) {
    httplib::Headers headers = session;
    if (!from.empty()) headers.emplace("Origin", from);
    return client_->Post((page + what).c_str(), headers, form, "application/x-www-form-urlencoded");
  };
  EXPECT_EQ(post("remove", "number=1", origin)->status, 403) << "no token";
  EXPECT_EQ(post("remove", "number=1&csrf=" + std::string(64, '0'), origin)->status, 403) << "a wrong token";
  EXPECT_EQ(post("remove", "number=1&csrf=" + token, "")->status, 403) << "no Origin";
  EXPECT_EQ(post("remove", "number=1&csrf=" + token, "http://evil.example")->status, 403) << "another Origin";
  EXPECT_EQ(post("remove", "number=1&csrf=" + token, "null")->status, 403) << "a hidden Origin";
  EXPECT_EQ(Get(a.student + "/api/plot/1")->status, 200) << "nothing was removed";

  const auto removed = post("remove", "number=1&csrf=" + token, origin);
  EXPECT_EQ(removed->status, 303);
  EXPECT_EQ(Get(a.student + "/api/plot/1")->status, 404);
  EXPECT_EQ(Get(a.student + "/api/score")->body.find("alert"), std::string::npos);
  EXPECT_EQ(Get(page, session)->body.find("alert(1)"), std::string::npos);
  // Its key stays taken: the same run sent again is not recorded anew.
  const auto resent = Record(a, "<script>alert(1)</script>", "k1", played.honour);
  EXPECT_EQ(Json(resent)["number"], 1);
  EXPECT_EQ(Json(resent)["removed"], true);

  EXPECT_EQ(post("close", "csrf=" + token, origin)->status, 303);
  EXPECT_EQ(Record(a, "Ada", "k3", played.honour)->status, 403);
  EXPECT_EQ(post("open", "csrf=" + token, origin)->status, 303);
  EXPECT_EQ(Json(Record(a, "Ada", "k3", played.honour))["number"], 3);

  // The session outlives the server: it is kept in the database.
  server_->Stop();
  StartServer();
  EXPECT_EQ(Get(page, session)->status, 200);
  // A new teacher's link ends the sessions of the old one.
  const ProgramResult link = Cli({"class", "link", a.code()});
  ASSERT_EQ(link.status, 0);
  EXPECT_EQ(Get(page, session)->status, 403);
  EXPECT_EQ(Get(a.teacher)->status, 404);
  ClassAddresses renewed = a;
  renewed.teacher = link.out.substr(0, link.out.size() - 1);
  const httplib::Headers fresh = TeacherCookie(renewed);
  const auto freshPage = Get(page, fresh);
  ASSERT_EQ(freshPage->status, 200);
  // Leaving ends the session.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(freshPage->body, m, std::regex("name=\"csrf\" value=\"([0-9a-f]{64})\"")));
  httplib::Headers leave = fresh;
  leave.emplace("Origin", "http://" + Host());
  const auto left = client_->Post((page + "leave").c_str(), leave, "csrf=" + m[1].str(), "application/x-www-form-urlencoded");
  EXPECT_EQ(left->status, 200);
  EXPECT_NE(left->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  EXPECT_EQ(Get(page, fresh)->status, 403);
}

TEST_P(ClassServerTest, TheSiteIsServedUnderTheClassesAddressAndNothingOutsideIt) {
  const ClassAddresses a = AddClass("A");
  StartServer();
  const auto index = Get(a.student + "/");
  ASSERT_EQ(index->status, 200);
  EXPECT_EQ(index->body, "<!DOCTYPE html><title>the game</title>");
  EXPECT_NE(index->get_header_value("Content-Security-Policy").find("'wasm-unsafe-eval'"), std::string::npos);
  EXPECT_EQ(index->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(index->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(index->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(Get(a.student)->status, 301);
  EXPECT_EQ(Get(a.student)->get_header_value("Location"), a.student + "/");
  EXPECT_EQ(Get(a.student + "/talerwerk.js")->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  // A page is compressed as fast as gzip does it, not as slowly as brotli's best.
  Write(site_ / "large.js", std::string(200000, 'x'));
  const auto compressed = Get(a.student + "/large.js", {{"Accept-Encoding", "gzip, deflate, br"}});
  EXPECT_EQ(compressed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(compressed->body, std::string(200000, 'x'));
  EXPECT_EQ(Get(a.student + "/in.js")->status, 200) << "a link that stays inside";
  EXPECT_EQ(Get(a.student + "/sub/page.css")->status, 200);
  for (const std::string path : {"/out.txt", "/sub/", "/sub", "/.hidden", "/../secret.txt", "/%2e%2e/secret.txt",
                                 "/sub/..%2f..%2fsecret.txt", "/nothing.js", "/talerwerk.js%00.png"}) {
    const auto r = Get(a.student + path);
    ASSERT_TRUE(r) << path;
    EXPECT_NE(r->status, 200) << path;
    EXPECT_EQ(r->body.find("outside the site"), std::string::npos) << path;
  }
  EXPECT_EQ(Get("/c/0000000000000000/")->status, 404);
  EXPECT_EQ(Get("/c/nonsense/")->status, 404);
  // The code as a student types it leads to the class.
  std::string typed = a.code();
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Get("/join?code=" + typed)->get_header_value("Location"), a.student + "/");
  EXPECT_EQ(Get("/c/" + typed + "/talerwerk.js")->get_header_value("Location"), a.student + "/talerwerk.js");
  EXPECT_EQ(Get("/")->status, 200);
  EXPECT_EQ(Get("/nothing")->status, 404);
  EXPECT_NE(client_->Delete((a.student + "/").c_str())->status, 200);
  // SIGTERM ends the server in good order.
  EXPECT_EQ(server_->Stop(), 0) << server_->errors();
}

// The site as its build leaves it: hashed names with compressed copies
// beside them, sent as they are to a browser that takes them, kept for good,
// and checked with validators; the page itself asked after each time.
TEST_P(ClassServerTest, TheSitesCompressedCopiesAreSentWithTheirValidators) {
  const ClassAddresses a = AddClass("A");
  const std::string program = "talerwerk.0123456789abcdef.js";
  Write(site_ / program, "// the program, plain");
  Write(site_ / (program + ".br"), "brotli bytes");
  Write(site_ / (program + ".gz"), "gzip bytes");
  StartServer();
  httplib::Client raw("127.0.0.1", server_->port());
  raw.set_decompress(false);
  const std::string path = a.student + "/" + program;
  struct Case {
    std::string accepts, encoding, body;
  };
  for (const Case& c : {Case{"gzip, deflate, br", "br", "brotli bytes"}, Case{"gzip", "gzip", "gzip bytes"},
                        Case{"br;q=0, gzip;q=0.5", "gzip", "gzip bytes"}, Case{"*", "br", "brotli bytes"},
                        Case{"identity", "", "// the program, plain"}, Case{"", "", "// the program, plain"}}) {
    const auto r = raw.Get(path.c_str(), {{"Accept-Encoding", c.accepts}});
    ASSERT_TRUE(r) << c.accepts;
    EXPECT_EQ(r->status, 200) << c.accepts;
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding) << c.accepts;
    EXPECT_EQ(r->body, c.body) << c.accepts;
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/javascript; charset=utf-8") << c.accepts;
    EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << c.accepts;
    EXPECT_EQ(r->get_header_value("Cache-Control"), "public, max-age=31536000, immutable") << c.accepts;
    // The copy the browser holds is current: 304, without a body.
    const std::string etag = r->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    const auto again = raw.Get(path.c_str(), {{"Accept-Encoding", c.accepts}, {"If-None-Match", "\"x\", " + etag}});
    EXPECT_EQ(again->status, 304) << c.accepts;
    EXPECT_EQ(again->body, "");
    EXPECT_EQ(again->get_header_value("ETag"), etag);
    const auto since = raw.Get(path.c_str(), {{"Accept-Encoding", c.accepts},
                                              {"If-Modified-Since", r->get_header_value("Last-Modified")}});
    EXPECT_EQ(since->status, 304) << c.accepts;
  }
  // Each copy has a validator of its own: a brotli copy's is no gzip copy's.
  const auto br = raw.Get(path.c_str(), {{"Accept-Encoding", "br"}});
  const auto gz = raw.Get(path.c_str(), {{"Accept-Encoding", "gzip"}, {"If-None-Match", br->get_header_value("ETag")}});
  EXPECT_EQ(gz->status, 200);
  EXPECT_EQ(raw.Get(path.c_str(), {{"If-None-Match", "\"other\""}})->status, 200);
  EXPECT_EQ(raw.Get(path.c_str(), {{"If-Modified-Since", "Thu, 01 Jan 1970 00:00:00 GMT"}})->status, 200);
  // The copies are not files of their own to the page, and a copy with no
  // file beside it is none.
  Write(site_ / "orphan.js.gz", "no file beside it");
  EXPECT_EQ(raw.Get((a.student + "/orphan.js").c_str(), {{"Accept-Encoding", "gzip"}})->status, 404);
  // The page and a name without its hash are asked after each time.
  const auto page = raw.Get((a.student + "/").c_str());
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
  EXPECT_FALSE(page->get_header_value("ETag").empty());
  EXPECT_EQ(page->get_header_value("Vary"), "");
  EXPECT_EQ(raw.Get((a.student + "/talerwerk.js").c_str())->get_header_value("Cache-Control"), "no-cache");
}


// Several processes on one database are one server: whichever a request
// reaches, it finds the same classes, the same runs and keys, and the
// teacher's session opened at another.
TEST_P(ClassServerTest, AnyOfTwoProcessesAnswersForTheClassTheRunsAndTheTeacher) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer();
  const auto other = Spawn();
  ASSERT_TRUE(other->running()) << other->errors();
  httplib::Client second("127.0.0.1", other->port());

  const auto first = Record(a, "Ada", "k1", played.honour);
  ASSERT_EQ(first->status, 201);
  const auto again = second.Post((a.student + "/api/runs").c_str(), RunBody("Ada", "k1", played.honour), "application/json");
  EXPECT_EQ(again->status, 200) << "the key is known to the other process";
  EXPECT_EQ(Json(again)["number"], 1);
  const auto next = second.Post((a.student + "/api/runs").c_str(), RunBody("Bob", "k2", played.level4), "application/json");
  EXPECT_EQ(Json(next)["number"], 2);
  EXPECT_EQ(second.Get((a.student + "/api/plot/1").c_str())->body, played.honour);
  EXPECT_EQ(Get(a.student + "/api/score")->body, second.Get((a.student + "/api/score").c_str())->body);

  // The teacher's session, opened at one, is good at the other, also
  // after the first is gone.
  const httplib::Headers session = TeacherCookie(a);
  ASSERT_FALSE(session.empty());
  server_->Stop(SIGKILL);
  const auto page = second.Get(("/teacher/" + a.code() + "/").c_str(), session);
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Bob"), std::string::npos);
}

// What a proxy and an operator see: the health check, the metrics on a
// listener of their own, and a log line for each request that names no
// class code, token or session.
TEST_P(ClassServerTest, HealthMetricsAndTheLogAreThereAndHoldNoSecret) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer({"--metrics", "127.0.0.1:0"});
  ASSERT_GT(server_->metricsPort(), 0);
  ASSERT_NE(server_->metricsPort(), server_->port());

  const auto health = Get("/healthz");
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(Json(health)["status"], "ok");
  EXPECT_EQ(Record(a, "Ada", "k1", played.honour)->status, 201);
  EXPECT_EQ(Record(a, "Ada", "k1", played.honour)->status, 200);
  EXPECT_EQ(Record(a, "Ada", "k2", played.usurper)->status, 422);
  EXPECT_EQ(client_->Post((a.student + "/api/runs").c_str(), std::string(20000, 'x'), "application/json")->status, 413);
  const httplib::Headers session = TeacherCookie(a);
  ASSERT_EQ(Get("/teacher/" + a.code() + "/", session)->status, 200);
  EXPECT_EQ(Get("/metrics")->status, 404) << "the metrics are not on the students' port";

  // A request is counted and logged once its answer is sent: what was
  // asked last may not be there yet.
  const auto eventually = [](const auto& holds) {
    for (int i = 0; i < 500 && !holds(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return holds();
  };
  httplib::Client scraper("127.0.0.1", server_->metricsPort());
  std::string metrics;
  const std::string expected[] = {
      "talerwerk_class_recordings_total{result=\"recorded\"} 1\n",
      "talerwerk_class_recordings_total{result=\"repeated\"} 1\n",
      "talerwerk_class_refusals_total{reason=\"usurper\"} 1\n",
      "talerwerk_class_refusals_total{reason=\"too-large\"} 1\n",
      "talerwerk_class_requests_total{method=\"POST\",route=\"record\",status=\"201\"} 1\n",
      "talerwerk_class_requests_total{method=\"POST\",route=\"record\",status=\"413\"} 1\n",
      "talerwerk_class_requests_total{method=\"GET\",route=\"teacher-link\",status=\"200\"} 1\n",
      "talerwerk_class_requests_total{method=\"GET\",route=\"other\",status=\"404\"} 1\n",
      "talerwerk_class_request_duration_seconds_bucket{route=\"record\",le=\"0.0005\"} ",
      "talerwerk_class_request_duration_seconds_bucket{route=\"record\",le=\"+Inf\"} ",
  };
  EXPECT_TRUE(eventually([&] {
    const auto r = scraper.Get("/metrics");
    if (!r || r->status != 200) return false;
    EXPECT_EQ(r->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
    metrics = r->body;
    for (const std::string& line : expected)
      if (metrics.find(line) == std::string::npos) return false;
    return true;
  })) << metrics;

  // One line of JSON a request.
  const std::string cookie = session.begin()->second;
  std::vector<json> lines;
  EXPECT_TRUE(eventually([&] {
    lines.clear();
    std::istringstream log(server_->errors());
    for (std::string line; std::getline(log, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines.size() == 8;
  })) << server_->errors();
  for (const std::string& secret : {a.code(), a.teacher.substr(3), a.teacher.substr(3 + 16), cookie.substr(11)})
    EXPECT_EQ(server_->errors().find(secret), std::string::npos) << "the log holds " << secret;
  const auto logged = [&](const std::string& method, const std::string& path, int status) {
    for (const json& line : lines) {
      if (line.is_object() && line["method"] == method && line["path"] == path && line["status"] == status) return line;
    }
    ADD_FAILURE() << method << " " << path << " " << status << " is not in the log:\n" << server_->errors();
    return json();
  };
  const json recorded = logged("POST", "/c/{code}/api/runs", 201);
  EXPECT_TRUE(recorded["ms"].is_number());
  EXPECT_TRUE(std::regex_match(recorded["time"].get<std::string>(),
                               std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9]{3}Z")));
  logged("GET", "/healthz", 200);
  logged("POST", "/c/{code}/api/runs", 413);
  logged("POST", "/c/{code}/api/runs", 422);
  logged("GET", "/t/{token}", 200);
  logged("GET", "/teacher/{code}/", 200);
}

// The database away (down, restarting, refusing): the health check says
// so, a run sent meanwhile is answered 500 and nothing is stored, and the
// same run sent again when the database is back is recorded, once.
// (An SQLite file is never away.)
class ClassServerOnPostgresTest : public ClassServerTest {};

TEST_P(ClassServerOnPostgresTest, WhileTheDatabaseIsAwayRunsWaitWithTheirKeys) {
  const PlayedArchives& played = PlayedArchives::Get();
  const ClassAddresses a = AddClass("A");
  StartServer();
  ASSERT_EQ(Record(a, "Ada", "k1", played.honour)->status, 201);
  database_->SetReachable(false);
  EXPECT_EQ(Get("/healthz")->status, 503);
  const auto refused = Record(a, "Bob", "k2", played.level4);
  EXPECT_EQ(refused->status, 500);
  EXPECT_EQ(Json(refused)["error"], "server");
  database_->SetReachable(true);
  EXPECT_EQ(Get("/healthz")->status, 200);
  const auto recorded = Record(a, "Bob", "k2", played.level4);
  EXPECT_EQ(recorded->status, 201);
  EXPECT_EQ(Json(recorded)["number"], 2);
  EXPECT_EQ(Json(Record(a, "Bob", "k2", played.level4))["number"], 2);
}

// Every test of the suite (here and in the crash tests) against each store.
INSTANTIATE_TEST_SUITE_P(Stores, ClassServerTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, ClassServerOnPostgresTest, ::testing::Values(StoreKind::Postgres), StoreName);

}  // namespace
}  // namespace tw::testing
