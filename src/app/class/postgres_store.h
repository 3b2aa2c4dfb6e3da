// The class store in a PostgreSQL database, which any number of server
// processes share: each holds a pool of connections and nothing else, so
// that any of them may be restarted, or the database, at any time.
//
// A recording is one transaction that first locks its class's row: the
// recordings of one class, from whichever process, take their turns from
// there to their commit, and each takes the number after the last one
// committed. Another class's recordings do not wait for them.
#pragma once

#include <string>

#include "app/class/class_store.h"
#include "app/class/pg_db.h"

namespace tw::classroom {

class PostgresStore final : public ClassStore {
 public:
  // `conninfo`: a libpq connection string; up to `connections` at once.
  // Connects at once, and throws when the database cannot be reached.
  PostgresStore(const std::string& conninfo, int connections);

  int SchemaVersion() override;
  void Migrate() override;
  void Ping() override;

  bool AddClass(const NewClass& added) override;
  std::vector<ClassRow> Classes() override;
  std::optional<ClassRow> ClassByCode(std::string_view code) override;
  std::optional<ClassRow> ClassById(std::int64_t id) override;
  std::optional<TeacherKey> TeacherKeyBySelector(std::string_view selector) override;
  bool ReplaceTeacherKey(std::int64_t classId, std::string_view selector, const Digest& verifier) override;
  bool SetClassOpen(std::int64_t classId, bool open) override;
  bool RemoveClass(std::int64_t classId) override;

  RecordingResult Record(const RecordingRequest& request) override;
  std::string ScoreList(std::int64_t classId) override;
  std::optional<std::string> Archive(std::int64_t classId, std::int64_t number) override;
  std::vector<RunRow> Runs(std::int64_t classId) override;
  bool RemoveRun(std::int64_t classId, std::int64_t number) override;

  void AddSession(const SessionRow& session) override;
  std::optional<SessionRow> SessionBySelector(std::string_view selector, std::int64_t now) override;
  void RemoveSession(std::string_view selector) override;
  void RemoveExpiredSessions(std::int64_t now) override;

 private:
  PgPool pool_;
};

}  // namespace tw::classroom
