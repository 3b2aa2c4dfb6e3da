// Where the class server keeps its classes, their runs and the teachers'
// sessions: one narrow interface, which SQLite and PostgreSQL implement.
// Each operation is all or nothing. A recording is, from the choice of its
// number to its score line and archive, inside one transaction of the
// database (a store may write several recordings in one, each a savepoint of
// its own): no number is given twice, a refused or repeated run leaves no
// gap, and nothing is acknowledged before it is on disk. All of it holds for
// any number of server processes on one database: a store keeps nothing
// that another process would need.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/class/schema_migrations.h"
#include "app/class/secrets.h"

namespace tw::classroom {

struct ClassRow {
  std::int64_t id = 0;
  std::string name;  // UTF-8, as given on the command line
  std::string code;  // what students type; not a secret from the class
  bool open = true;
  std::int64_t lastNumber = 0;  // the last archive number given out
  std::int64_t runs = 0;        // recorded and not removed
  std::int64_t createdAt = 0;   // seconds since 1970
};

struct NewClass {
  std::string name;
  std::string code;
  std::string teacherSelector;
  Digest teacherVerifier{};  // the hash of the teacher link's secret part
  std::int64_t createdAt = 0;
};

// A run as the replay computed it; the player's name in code page 437.
struct RunValues {
  std::string playerName;
  std::string date;  // mm-dd-yyyy, the server's at the recording
  std::string time;  // hh:mm:ss
  std::int64_t recordedAt = 0;
  int level = 0;
  float score = 0;
  int outcome = 0;  // 0 honour, 1 vote of no confidence
  float period1Employment = 0, period1Poverty = 0;
  bool period1Failed = false;
  float period2Employment = 0, period2Poverty = 0;
  float finalEmployment = 0, finalPoverty = 0, averagePoverty = 0;
};

struct RunRow {
  std::int64_t number = 0;
  RunValues values;
};

struct RecordingRequest {
  std::int64_t classId = 0;
  std::string idempotencyKey;
  // Hash of what the request carries (name and archive): a key sent again
  // with something else is refused, not answered with another run's number.
  Digest requestDigest{};
  RunValues values;
  std::string archive;  // the archive file's bytes
  // The run's line of the score list, made once its number is known (the
  // line ends with it), inside the recording's transaction.
  std::function<std::string(std::int64_t number)> scoreLine;
};

struct RecordingResult {
  enum class Status {
    Recorded,     // a new number
    Repeated,     // this key was recorded before: its number again
    KeyConflict,  // this key was recorded before with another run
    Closed,       // the class takes no new runs
    NoClass,      // the class is gone
  };
  Status status = Status::NoClass;
  std::int64_t number = 0;
  bool removed = false;  // a repeated run that the teacher has removed since
};

struct TeacherKey {
  std::int64_t classId = 0;
  Digest verifier{};
};

struct SessionRow {
  std::string selector;
  Digest verifier{};
  std::int64_t classId = 0;
  std::int64_t expiresAt = 0;
};

class ClassStore {
 public:
  virtual ~ClassStore() = default;

  // The schema version of the database (0 for an empty one), and the
  // migration of it to kSchemaVersion, one transaction a version.
  virtual int SchemaVersion() = 0;
  virtual void Migrate() = 0;
  // Throws when the database cannot be reached (the health check).
  virtual void Ping() = 0;

  // False when the code or the selector is taken (the caller draws again).
  virtual bool AddClass(const NewClass& added) = 0;
  virtual std::vector<ClassRow> Classes() = 0;
  virtual std::optional<ClassRow> ClassByCode(std::string_view code) = 0;
  virtual std::optional<ClassRow> ClassById(std::int64_t id) = 0;
  virtual std::optional<TeacherKey> TeacherKeyBySelector(std::string_view selector) = 0;
  // A new teacher link for a class whose link was lost; the old one stops working.
  virtual bool ReplaceTeacherKey(std::int64_t classId, std::string_view selector, const Digest& verifier) = 0;
  virtual bool SetClassOpen(std::int64_t classId, bool open) = 0;
  // The class with its runs and sessions.
  virtual bool RemoveClass(std::int64_t classId) = 0;

  virtual RecordingResult Record(const RecordingRequest& request) = 0;
  // The score list file as the game would hold it: every run not removed,
  // in the order of its number.
  virtual std::string ScoreList(std::int64_t classId) = 0;
  virtual std::optional<std::string> Archive(std::int64_t classId, std::int64_t number) = 0;
  virtual std::vector<RunRow> Runs(std::int64_t classId) = 0;
  // The run's name and archive are wiped; its number and key stay taken.
  virtual bool RemoveRun(std::int64_t classId, std::int64_t number) = 0;

  virtual void AddSession(const SessionRow& session) = 0;
  virtual std::optional<SessionRow> SessionBySelector(std::string_view selector, std::int64_t now) = 0;
  virtual void RemoveSession(std::string_view selector) = 0;
  virtual void RemoveExpiredSessions(std::int64_t now) = 0;
};

}  // namespace tw::classroom
