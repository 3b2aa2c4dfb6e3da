// Each store as several server threads and processes meet it: numbers
// given once each and without a gap, a key answered with its first number,
// the schema brought up once, and removals that take what belongs to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "tests/class/test_database.h"
#include "tests/support/temp_directory.h"

namespace tw::testing {
namespace {

using namespace tw::classroom;
using Status = RecordingResult::Status;

class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  StoreTest() : db_(GetParam(), temp_.path()) {}
  void SetUp() override {
    TW_NEED_DATABASE(db_);
    owned_ = OpenClassStore(db_.address(), 4);
    owned_->Migrate();
  }

  std::int64_t AddClass(const std::string& code) {
    NewClass c{"Class " + code, code, "SEL" + code, Sha256(code), 1};
    EXPECT_TRUE(store().AddClass(c));
    return store().ClassByCode(code)->id;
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

  ClassStore& store() { return *owned_; }

  TempDirectory temp_;
  TestDatabase db_;
  std::unique_ptr<ClassStore> owned_;
};

TEST_P(StoreTest, ThreadsRecordingAtOnceGetEveryNumberOnceInEachClass) {
  const std::int64_t a = AddClass("AAAA"), b = AddClass("BBBB");
  constexpr int kThreads = 8, kEach = 40;
  std::vector<std::vector<std::int64_t>> numbers(kThreads * 2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads * 2; ++t) {
    threads.emplace_back([&, t] {
      const std::int64_t cls = t % 2 ? b : a;
      for (int i = 0; i < kEach; ++i) {
        const RecordingResult r = store().Record(Request(cls, std::to_string(t) + "-" + std::to_string(i)));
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
  EXPECT_EQ(store().ScoreList(a), expected);
}

TEST_P(StoreTest, OneKeySentAtOnceFromManyThreadsIsRecordedOnce) {
  const std::int64_t a = AddClass("AAAA");
  std::vector<RecordingResult> results(16);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] { results[t] = store().Record(Request(a, "the-key")); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count_if(results.begin(), results.end(), [](auto& r) { return r.status == Status::Recorded; }), 1);
  for (const RecordingResult& r : results) EXPECT_EQ(r.number, 1);
  EXPECT_EQ(store().Runs(a).size(), 1u);
}

TEST_P(StoreTest, WhatIsNotRecordedTakesNoNumber) {
  const std::int64_t a = AddClass("AAAA");
  EXPECT_EQ(store().Record(Request(a, "k1")).number, 1);
  EXPECT_EQ(store().Record(Request(a, "k1", "other keys")).status, Status::KeyConflict);
  EXPECT_EQ(store().Record(Request(999, "k2")).status, Status::NoClass);
  ASSERT_TRUE(store().SetClassOpen(a, false));
  EXPECT_EQ(store().Record(Request(a, "k2")).status, Status::Closed);
  EXPECT_EQ(store().Record(Request(a, "k1")).status, Status::Repeated) << "recorded before the class closed";
  ASSERT_TRUE(store().SetClassOpen(a, true));
  EXPECT_EQ(store().Record(Request(a, "k2")).number, 2);
  // A removed run keeps its number and its key.
  ASSERT_TRUE(store().RemoveRun(a, 1));
  EXPECT_FALSE(store().RemoveRun(a, 1));
  EXPECT_FALSE(store().Archive(a, 1));
  EXPECT_EQ(store().ScoreList(a), "line 2\r\n");
  const RecordingResult again = store().Record(Request(a, "k1"));
  EXPECT_EQ(again.status, Status::Repeated);
  EXPECT_TRUE(again.removed);
  EXPECT_EQ(store().Record(Request(a, "k3")).number, 3);
  EXPECT_EQ(store().ClassById(a)->runs, 2);
}

TEST_P(StoreTest, AClassIsRemovedWithItsRunsArchivesAndSessions) {
  const std::int64_t a = AddClass("AAAA"), b = AddClass("BBBB");
  store().Record(Request(a, "k1"));
  store().Record(Request(b, "k1"));
  store().AddSession({"S1", Sha256("v"), a, 100});
  store().AddSession({"S2", Sha256("v"), b, 100});
  EXPECT_FALSE(store().AddClass({"again", "AAAA", "other", Sha256("x"), 1})) << "a code is taken once";
  ASSERT_TRUE(store().RemoveClass(a));
  EXPECT_FALSE(store().ClassByCode("AAAA"));
  EXPECT_FALSE(store().SessionBySelector("S1", 0));
  EXPECT_TRUE(store().SessionBySelector("S2", 0));
  EXPECT_EQ(store().Archive(b, 1), "keys");
  // A code freed is a new class's, with numbers of its own.
  const std::int64_t again = AddClass("AAAA");
  EXPECT_EQ(store().Record(Request(again, "k1")).number, 1);
  // Sessions end at their time.
  EXPECT_FALSE(store().SessionBySelector("S2", 100));
  store().RemoveExpiredSessions(100);
  EXPECT_FALSE(store().SessionBySelector("S2", 0));
}

TEST_P(StoreTest, TheSchemaIsMigratedOnceWhoeverMigratesAtOnce) {
  const std::filesystem::path dir = temp_.path() / "fresh";
  std::filesystem::create_directories(dir);
  TestDatabase fresh(GetParam(), dir);
  EXPECT_EQ(OpenClassStore(fresh.address(), 1)->SchemaVersion(), 0);
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      try {
        OpenClassStore(fresh.address(), 1)->Migrate();
      } catch (const std::exception&) {
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  const auto store = OpenClassStore(fresh.address(), 1);
  EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
  store->Migrate();
  EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
}

// Two stores on one database are two server processes: each key is
// recorded once, whichever gets it first, and answered with its number by
// both; the numbers of the class are every one from 1, once.
TEST_P(StoreTest, TwoProcessesRecordingIntoOneClassGiveEveryNumberOnce) {
  const std::int64_t a = AddClass("AAAA");
  const auto other = OpenClassStore(db_.address(), 4);
  ClassStore* stores[] = {&store(), other.get()};
  constexpr int kThreads = 8, kEach = 30;
  std::vector<std::map<std::string, RecordingResult>> answers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Every other key is sent by a thread of each process at once.
        const std::string key = i % 2 ? std::to_string(t / 2) + "-shared-" + std::to_string(i) : std::to_string(t) + "-" + std::to_string(i);
        answers[static_cast<std::size_t>(t)][key] = stores[t % 2]->Record(Request(a, key));
      }
    });
  }
  for (auto& t : threads) t.join();
  std::map<std::string, std::int64_t> numberOf;
  std::set<std::int64_t> numbers;
  int recorded = 0;
  for (const auto& mine : answers) {
    for (const auto& [key, r] : mine) {
      ASSERT_TRUE(r.status == Status::Recorded || r.status == Status::Repeated) << key;
      recorded += r.status == Status::Recorded;
      const auto [it, fresh] = numberOf.emplace(key, r.number);
      EXPECT_EQ(it->second, r.number) << key << " has one number";
      if (fresh) numbers.insert(r.number);
    }
  }
  EXPECT_EQ(recorded, static_cast<int>(numberOf.size())) << "each key recorded once";
  EXPECT_EQ(numbers.size(), numberOf.size()) << "no number given twice";
  EXPECT_EQ(*numbers.rbegin(), static_cast<std::int64_t>(numbers.size())) << "no gap";
  EXPECT_EQ(other->ClassById(a)->lastNumber, static_cast<std::int64_t>(numbers.size()));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);

// When the database ends the pool's sessions (it restarts, or an operator
// ends them), the next operations find them gone and connect anew.
TEST(PostgresStoreTest, SessionsThatTheDatabaseEndedAreMadeAgain) {
  TempDirectory temp;
  TestDatabase db(StoreKind::Postgres, temp.path());
  TW_NEED_DATABASE(db);
  const auto store = OpenClassStore(db.address(), 4);
  store->Migrate();
  ASSERT_TRUE(store->AddClass({"Class", "AAAA", "SEL", Sha256("x"), 1}));
  const std::int64_t a = store->ClassByCode("AAAA")->id;
  // Every connection of the pool in use once, and then idle.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&] { store->Ping(); });
  for (auto& t : threads) t.join();
  ASSERT_TRUE(db.EndSessions());
  for (int i = 0; i < 8; ++i) {
    ASSERT_NO_THROW(store->Ping());
    EXPECT_EQ(store->ClassById(a)->code, "AAAA");
  }
}

}  // namespace
}  // namespace tw::testing
