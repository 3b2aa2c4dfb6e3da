// A class server with a throw-away database (SQLite or PostgreSQL, the
// test's parameter) and a small site of its own, the archives of played
// runs to send it, and the requests the students' game and the teacher's
// browser make.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>


#include "tests/class/played_runs.h"
#include "tests/class/run_body.h"
#include "tests/class/server_process.h"
#include "tests/class/test_database.h"
#include "tests/support/temp_directory.h"

namespace tw::testing {

// Archives the game wrote, or would have written, for runs played through its run loop.
struct PlayedArchives {
  std::string honour;         // level 1, recorded
  std::string noConfidence;   // level 1, recorded with its score halved
  std::string level4;         // level 4, recorded
  std::string usurper;        // level 1, not recorded
  std::string yearEightMissed;
  float honourScore = 0, noConfidenceScore = 0;

  static const PlayedArchives& Get() {
    static const PlayedArchives archives = [] {
      PlayedArchives a;
      const auto unrecorded = [](const PlayedRun& p) { return FormatArchive(ArchiveOfRun(p.state, p.run)); };
      const PlayedRun honourable = PlayThroughRunLoop(1, {}, PlanKeys(1, {0, 5, 60, 90}));
      const PlayedRun halved = PlayThroughRunLoop(1, {}, PlanKeys(1, {0, 5, 60, 70}));
      a.honour = honourable.archive.value_or("");
      a.honourScore = honourable.state.Score;
      a.noConfidence = halved.archive.value_or("");
      a.noConfidenceScore = halved.state.Score;
      a.level4 = PlayThroughRunLoop(4, NoAgreement(), PlanKeys(4, {0, 64, 0, 0})).archive.value_or("");
      a.usurper = unrecorded(PlayThroughRunLoop(1, {}, PlanKeys(1, {0, 0, 60, 0})));
      a.yearEightMissed = unrecorded(PlayThroughRunLoop(1, {}, PlanKeys(1, {6, 8, 0, 8})));
      return a;
    }();
    return archives;
  }
};

// The addresses `class add` printed.
struct ClassAddresses {
  std::string student;  // /c/CODE
  std::string teacher;  // /t/TOKEN
  std::string code() const { return student.substr(3); }
};

class ClassServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  ClassServerTest() {
    site_ = temp_.path() / "site";
    std::filesystem::create_directories(site_ / "sub");
    Write(site_ / "index.html", "<!DOCTYPE html><title>the game</title>");
    Write(site_ / "talerwerk.js", "// the program");
    Write(site_ / "sub" / "page.css", "body{}");
    Write(site_ / ".hidden", "not served");
    Write(temp_.path() / "secret.txt", "outside the site");
    std::filesystem::create_symlink(temp_.path() / "secret.txt", site_ / "out.txt");
    std::filesystem::create_symlink(site_ / "talerwerk.js", site_ / "in.js");
    database_ = std::make_unique<TestDatabase>(GetParam(), temp_.path());
    db_ = database_->address();
  }

  void SetUp() override { TW_NEED_DATABASE(*database_); }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  ProgramResult Cli(std::vector<std::string> args, bool asThisUser = true) { return CliOn(db_, std::move(args), asThisUser); }
  ProgramResult CliOn(const std::string& db, std::vector<std::string> args, bool asThisUser = true) {
    args.insert(args.begin(), {"--db", db});
    return RunProgram(TALERWERK_CLASS_PROGRAM, asThisUser ? AsThisUser(args) : args);
  }

  ClassAddresses AddClass(const std::string& name) {
    const ProgramResult r = Cli({"class", "add", name});
    EXPECT_EQ(r.status, 0) << r.err;
    ClassAddresses a;
    const std::size_t newline = r.out.find('\n');
    a.student = r.out.substr(0, newline);
    a.teacher = r.out.substr(newline + 1, r.out.size() - newline - 2);
    return a;
  }

  // A server process on the test's database; several may run at once.
  std::unique_ptr<ServerProcess> Spawn(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--db", db_, "--site", site_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServerProcess>(TALERWERK_CLASS_PROGRAM, args);
  }
  // The server that the test's client talks to.
  void StartServer(std::vector<std::string> extra = {}) {
    server_ = Spawn(std::move(extra));
    ASSERT_TRUE(server_->running()) << server_->errors();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(10, 0);
  }

  httplib::Result Record(const ClassAddresses& cls, const std::string& name, const std::string& key,
                         const std::string& archive) {
    return client_->Post((cls.student + "/api/runs").c_str(), RunBody(name, key, archive), "application/json");
  }
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    return client_->Get(path.c_str(), headers);
  }

  // The teacher's link followed: the cookie it sets, as a Cookie header.
  httplib::Headers TeacherCookie(const ClassAddresses& cls) {
    const auto r = Get(cls.teacher);
    if (!r || r->status != 200) return {};
    const std::string set = r->get_header_value("Set-Cookie");
    return {{"Cookie", set.substr(0, set.find(';'))}};
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_->port()); }

  TempDirectory temp_;
  std::filesystem::path site_;
  std::unique_ptr<TestDatabase> database_;
  std::string db_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace tw::testing
