// The SQLite store as several server threads and processes meet it: numbers
// given once each and without a gap, a key answered with its first number,
// the schema brought up once, and removals that take what belongs to them.
#include "app/class/sqlite_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "tests/support/temp_directory.h"

namespace tw::testing {
namespace {

using namespace tw::classroom;
using Status = RecordingResult::Status;

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : path_((temp_.path() / "class.sqlite").string()), store_(path_) { store_.Migrate(); }

  std::int64_t AddClass(const std::string& code) {
    NewClass c{"Class " + code, code, "SEL" + code, Sha256(code), 1};
    EXPECT_TRUE(store_.AddClass(c));
    return store_.ClassByCode(code)->id;
  }

  static RecordingRequest Request(std::int64_t classId, const std::string& key, const std::string& archive = "keys") {
    RecordingRequest q;
    q.classId = classId;
    q.idempotencyKey = key;
    q.requestDigest = Sha256(archive);
    q.values.playerName = "Ada";
    q.values.date = "06-15-1994";
    q.values.time = "14:03:27";
    q.values.level = 1;
    q.archive = archive;
    q.scoreLine = [](std::int64_t n) { return "line " + std::to_string(n) + "\r\n"; };
    return q;
  }

  TempDirectory temp_;
  std::string path_;
  SqliteStore store_;
};

TEST_F(StoreTest, ThreadsRecordingAtOnceGetEveryNumberOnceInEachClass) {
  const std::int64_t a = AddClass("AAAA"), b = AddClass("BBBB");
  constexpr int kThreads = 8, kEach = 40;
  std::vector<std::vector<std::int64_t>> numbers(kThreads * 2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads * 2; ++t) {
    threads.emplace_back([&, t] {
      const std::int64_t cls = t % 2 ? b : a;
      for (int i = 0; i < kEach; ++i) {
        const RecordingResult r = store_.Record(Request(cls, std::to_string(t) + "-" + std::to_string(i)));
        EXPECT_EQ(r.status, Status::Recorded);
        numbers[static_cast<std::size_t>(t)].push_back(r.number);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const int parity : {0, 1}) {
    std::vector<std::int64_t> all;
    for (std::size_t t = static_cast<std::size_t>(parity); t < numbers.size(); t += 2)
      all.insert(all.end(), numbers[t].begin(), numbers[t].end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t{kThreads * kEach});
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<std::int64_t>(i + 1));
  }
  std::string expected;
  for (int n = 1; n <= kThreads * kEach; ++n) expected += "line " + std::to_string(n) + "\r\n";
  EXPECT_EQ(store_.ScoreList(a), expected);
}

TEST_F(StoreTest, OneKeySentAtOnceFromManyThreadsIsRecordedOnce) {
  const std::int64_t a = AddClass("AAAA");
  std::vector<RecordingResult> results(16);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] { results[t] = store_.Record(Request(a, "the-key")); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count_if(results.begin(), results.end(), [](auto& r) { return r.status == Status::Recorded; }), 1);
  for (const RecordingResult& r : results) EXPECT_EQ(r.number, 1);
  EXPECT_EQ(store_.Runs(a).size(), 1u);
}

TEST_F(StoreTest, WhatIsNotRecordedTakesNoNumber) {
  const std::int64_t a = AddClass("AAAA");
  EXPECT_EQ(store_.Record(Request(a, "k1")).number, 1);
  EXPECT_EQ(store_.Record(Request(a, "k1", "other keys")).status, Status::KeyConflict);
  EXPECT_EQ(store_.Record(Request(999, "k2")).status, Status::NoClass);
  ASSERT_TRUE(store_.SetClassOpen(a, false));
  EXPECT_EQ(store_.Record(Request(a, "k2")).status, Status::Closed);
  EXPECT_EQ(store_.Record(Request(a, "k1")).status, Status::Repeated) << "recorded before the class closed";
  ASSERT_TRUE(store_.SetClassOpen(a, true));
  EXPECT_EQ(store_.Record(Request(a, "k2")).number, 2);
  // A removed run keeps its number and its key.
  ASSERT_TRUE(store_.RemoveRun(a, 1));
  EXPECT_FALSE(store_.RemoveRun(a, 1));
  EXPECT_FALSE(store_.Archive(a, 1));
  EXPECT_EQ(store_.ScoreList(a), "line 2\r\n");
  const RecordingResult again = store_.Record(Request(a, "k1"));
  EXPECT_EQ(again.status, Status::Repeated);
  EXPECT_TRUE(again.removed);
  EXPECT_EQ(store_.Record(Request(a, "k3")).number, 3);
  EXPECT_EQ(store_.ClassById(a)->runs, 2);
}

TEST_F(StoreTest, AClassIsRemovedWithItsRunsArchivesAndSessions) {
  const std::int64_t a = AddClass("AAAA"), b = AddClass("BBBB");
  store_.Record(Request(a, "k1"));
  store_.Record(Request(b, "k1"));
  store_.AddSession({"S1", Sha256("v"), a, 100});
  store_.AddSession({"S2", Sha256("v"), b, 100});
  EXPECT_FALSE(store_.AddClass({"again", "AAAA", "other", Sha256("x"), 1})) << "a code is taken once";
  ASSERT_TRUE(store_.RemoveClass(a));
  EXPECT_FALSE(store_.ClassByCode("AAAA"));
  EXPECT_FALSE(store_.SessionBySelector("S1", 0));
  EXPECT_TRUE(store_.SessionBySelector("S2", 0));
  EXPECT_EQ(store_.Archive(b, 1), "keys");
  // A code freed is a new class's, with numbers of its own.
  const std::int64_t again = AddClass("AAAA");
  EXPECT_EQ(store_.Record(Request(again, "k1")).number, 1);
  // Sessions end at their time.
  EXPECT_FALSE(store_.SessionBySelector("S2", 100));
  store_.RemoveExpiredSessions(100);
  EXPECT_FALSE(store_.SessionBySelector("S2", 0));
}

TEST_F(StoreTest, TheSchemaIsMigratedOnceWhoeverMigratesAtOnce) {
  const std::string fresh = (temp_.path() / "fresh.sqlite").string();
  {
    SqliteStore store(fresh, 1);
    EXPECT_EQ(store.SchemaVersion(), 0);
  }
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      try {
        SqliteStore store(fresh, 1);
        store.Migrate();
      } catch (const std::exception&) {
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  SqliteStore store(fresh, 1);
  EXPECT_EQ(store.SchemaVersion(), kSchemaVersion);
  store.Migrate();
  EXPECT_EQ(store.SchemaVersion(), kSchemaVersion);
}

}  // namespace
}  // namespace tw::testing
