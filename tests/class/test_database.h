// The two stores the class server keeps its data in, for tests that run
// against each: an SQLite file in the test's directory, or a PostgreSQL
// database of the test's own in the cluster that scripts/test.sh starts
// (its address in TALERWERK_TEST_POSTGRES), dropped after the test.
//
// Outside the test script, where no cluster runs, the PostgreSQL tests are
// skipped; under it (TALERWERK_TEST_SCRIPT), a missing cluster fails them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "app/class/open_store.h"
#if TALERWERK_POSTGRES
#include "app/class/pg_db.h"
#endif
#include "app/class/sqlite_db.h"
#include "tests/class/pg_address.h"

namespace tw::testing {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}
inline void PrintTo(StoreKind kind, std::ostream* out) {
  *out << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

class TestDatabase {
 public:
  TestDatabase(StoreKind kind, const std::filesystem::path& dir) : kind_(kind) {
    if (kind_ == StoreKind::Sqlite) {
      address_ = (dir / "class.sqlite").string();
      return;
    }
    const char* cluster = std::getenv("TALERWERK_TEST_POSTGRES");
    if (!cluster || !*cluster) {
      missing_ = "no PostgreSQL cluster: TALERWERK_TEST_POSTGRES is not set (bash scripts/test.sh starts one)";
      return;
    }
#if TALERWERK_POSTGRES
    cluster_ = cluster;
    static std::atomic<int> count = 0;
    name_ = "tw_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    Maintenance("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    Maintenance("CREATE DATABASE " + name_);
    address_ = WithDatabase(cluster_, name_);
#else
    missing_ = "this build has no PostgreSQL (libpq-dev was not found)";
#endif
  }
  ~TestDatabase() {
#if TALERWERK_POSTGRES
    if (!name_.empty()) {
      try {
        Maintenance("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
      } catch (const std::exception&) {
      }
    }
#endif
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // Skips the test when its database is missing outside the test script,
  // fails it under the script. To be called from the test's SetUp.
  static bool Missing(const TestDatabase& db) { return !db.missing_.empty(); }
  const std::string& missing() const { return missing_; }
  static bool UnderTestScript() { return std::getenv("TALERWERK_TEST_SCRIPT") != nullptr; }

  StoreKind kind() const { return kind_; }
  // What --db names.
  const std::string& address() const { return address_; }

  // SQL of the test's own, straight to the database.
  void Execute(const std::string& sql) {
    if (kind_ == StoreKind::Sqlite) {
      classroom::Connection c(address_);
      c.Execute(sql.c_str());
      return;
    }
#if TALERWERK_POSTGRES
    classroom::PgConnection c(address_);
    c.Execute(sql.c_str());
#endif
  }

  // Everything the database holds of its classes and teachers' sessions,
  // as bytes to search: the file itself, or the tables' rows as text.
  std::string StoredClassesAndSessions() {
    if (kind_ == StoreKind::Sqlite) {
      std::ifstream file(address_, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(file)), {});
    }
#if TALERWERK_POSTGRES
    classroom::PgConnection c(address_);
    return c
        .Run(
            "SELECT concat((SELECT string_agg(c::text, ' ') FROM classes c), ' ',"
            " (SELECT string_agg(s::text, ' ') FROM teacher_sessions s))")
        .Bytes(0, 0);
#else
    return {};
#endif
  }

  // A --db that names a database that is not there to be used.
  std::string Unusable(const std::filesystem::path& dir) const {
    if (kind_ == StoreKind::Sqlite) {
      const auto junk = dir / "junk.sqlite";
      std::ofstream(junk, std::ios::binary) << std::string(4096, 'x');
      return junk.string();
    }
    return WithDatabase(cluster_, name_ + "_missing");
  }

  // The database refuses every connection, and ends those it has, as a
  // database that is down does; then takes them again.
  void SetReachable(bool reachable) {
#if TALERWERK_POSTGRES
    if (kind_ != StoreKind::Postgres) return;
    Maintenance("ALTER DATABASE " + name_ + (reachable ? " ALLOW_CONNECTIONS true" : " ALLOW_CONNECTIONS false"));
    if (!reachable) EndSessions();
#else
    (void)reachable;
#endif
  }

  // Ends every session the server has with the database, as a restart of
  // the database does; false for a store that has no sessions to end.
  bool EndSessions() {
#if TALERWERK_POSTGRES
    if (kind_ == StoreKind::Postgres) {
      classroom::PgConnection c(cluster_);
      c.Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
            classroom::PgParams().Text(name_));
      // Each ends a moment later, its farewell sent to the client.
      for (int i = 0; i < 500; ++i) {
        if (c.Run("SELECT count(*) FROM pg_stat_activity WHERE datname = $1", classroom::PgParams().Text(name_))
                .Int(0, 0) == 0)
          break;
        ::usleep(10000);
      }
      return true;
    }
#endif
    return false;
  }

 private:
#if TALERWERK_POSTGRES
  void Maintenance(const std::string& sql) {
    classroom::PgConnection c(cluster_);
    c.Execute(sql.c_str());
  }
#endif
  StoreKind kind_;
  std::string address_, cluster_, name_, missing_;
};

// For a fixture's SetUp: the test goes no further without its database.
#define TW_NEED_DATABASE(db)                                                        \
  do {                                                                              \
    if (::tw::testing::TestDatabase::Missing(db)) {                                 \
      if (::tw::testing::TestDatabase::UnderTestScript()) FAIL() << (db).missing(); \
      GTEST_SKIP() << (db).missing();                                               \
    }                                                                               \
  } while (false)

}  // namespace tw::testing
