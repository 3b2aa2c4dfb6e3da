/*
 * Keeps classes, their runs, archives and teacher sessions in SQLite, sending reads to a pool of
 * connections and writes to a single one. A read borrows a connection through Reader and gives it
 * back on leaving; a write holds writeLock_ for as long as it uses writer_. Recordings go a longer
 * way: Record queues a pointer and sleeps, the recorder thread runs RecordOne for it within a
 * batch, and the sleeper wakes to a result or an exception. Migrate has to run before the other
 * queries can find their tables. queueLock_ is let go before writeLock_ is taken, so callers can
 * go on queueing during a disk write.
 */
#include "app/class/sqlite_store.h"

#include <cmath>

namespace tw::classroom {
namespace {

// The archives stand in a table of their own, so that the score list and
// the teacher's table read rows of a few hundred bytes, not of kilobytes.
constexpr Migration kMigrations[] = {
    {1, R"sql(
CREATE TABLE classes (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  code TEXT NOT NULL UNIQUE,
  teacher_selector TEXT NOT NULL UNIQUE,
  teacher_verifier BLOB NOT NULL,
  is_open INTEGER NOT NULL DEFAULT 1,
  last_number INTEGER NOT NULL DEFAULT 0,
  run_count INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE runs (
  class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  idempotency_key TEXT NOT NULL,
  request_digest BLOB NOT NULL,
  removed INTEGER NOT NULL DEFAULT 0,
  player_name BLOB NOT NULL,
  recorded_date TEXT NOT NULL,
  recorded_time TEXT NOT NULL,
  recorded_at INTEGER NOT NULL,
  level INTEGER NOT NULL,
  score REAL NOT NULL,
  outcome INTEGER NOT NULL,
  period1_employment REAL,
  period1_poverty REAL,
  period1_failed INTEGER NOT NULL,
  period2_employment REAL,
  period2_poverty REAL,
  final_employment REAL,
  final_poverty REAL,
  average_poverty REAL,
  score_line BLOB NOT NULL,
  PRIMARY KEY (class_id, number),
  UNIQUE (class_id, idempotency_key)
);
CREATE TABLE archives (
  class_id INTEGER NOT NULL,
  number INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY (class_id, number),
  FOREIGN KEY (class_id, number) REFERENCES runs(class_id, number) ON DELETE CASCADE
);
CREATE TABLE teacher_sessions (
  selector TEXT PRIMARY KEY,
  verifier BLOB NOT NULL,
  class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX teacher_sessions_by_class ON teacher_sessions(class_id);
)sql"},
};

// Order matters because Migrate compares each entry with the highest version applied so far. Were
// 2 listed before 1, version 2 would be applied first, and 1 would then be passed over as already
// done.
static_assert(CompleteMigrations(kMigrations), "one migration a schema version, in order");

Digest DigestOf(const Statement& s, int column) {
  Digest d{};
  const std::string bytes = s.Text(column);
  // Copies only when the lengths agree, so a stored value of another size cannot run past the end
  // of the array.
  if (bytes.size() == d.size()) std::copy(bytes.begin(), bytes.end(), d.begin());
  return d;
}

std::string_view Bytes(const Digest& d) { return {reinterpret_cast<const char*>(d.data()), d.size()}; }

// A value that the model keeps as a float; SQLite holds it as a double,
// which holds every float exactly. (A NaN it cannot hold comes back as NULL.)
float Float(const Statement& s, int column) {
  // NULL can come only from the columns declared without NOT NULL. `score` is not one of them, so
  // a NaN score fails its insert, and that recording with it, instead of being read back here.
  return s.IsNull(column) ? std::nanf("") : static_cast<float>(s.Real(column));
}

// The runs a class holds are counted as they are recorded and removed, so
// that finding a class costs the same with ten runs as with ten thousand.
const char* const kClassColumns =
    "SELECT c.id, c.name, c.code, c.is_open, c.last_number, c.created_at, c.run_count FROM classes c ";

// Reads by position, so the order must stay that of kClassColumns, which the three class queries
// share.
ClassRow ClassOf(const Statement& s) {
  ClassRow c;
  c.id = s.Int(0);
  c.name = s.Text(1);
  c.code = s.Text(2);
  c.open = s.Int(3) != 0;
  c.lastNumber = s.Int(4);
  c.createdAt = s.Int(5);
  c.runs = s.Int(6);
  return c;
}

// Gives 0 for a file that has no schema_migrations table yet, since naming a missing table in a
// query is an error. With the table there but empty, coalesce turns the NULL of max() into 0, so
// the second query has a row in either case.
int VersionOf(Connection& c) {
  auto exists = c.Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'schema_migrations'");
  if (!exists.Step()) return 0;
  auto version = c.Prepare("SELECT coalesce(max(version), 0) FROM schema_migrations");
  version.Step();
  return static_cast<int>(version.Int(0));
}

}  // namespace

// Waits until a connection is idle and takes it out of idle_, so that one connection, with its
// cached statements, serves one thread at a time. readers_ keeps the ownership; idle_ holds only
// plain pointers. No method here takes a second Reader while it holds one, which could leave
// threads waiting on each other once the pool is empty.
SqliteStore::Reader::Reader(SqliteStore& store) : store_(store) {
  std::unique_lock lock(store_.readLock_);
  store_.readerFree_.wait(lock, [&] { return !store_.idle_.empty(); });
  c_ = store_.idle_.back();
  store_.idle_.pop_back();
}

// One connection comes back, so one waiter is woken, and only after the lock is released, so that
// it does not wake just to wait for the lock. In the reading methods the Statement is declared
// after the Reader and so destroyed before it: the statement is reset before another thread can
// get the connection.
SqliteStore::Reader::~Reader() {
  {
    std::lock_guard lock(store_.readLock_);
    store_.idle_.push_back(c_);
  }
  store_.readerFree_.notify_one();
}

// `readers` must be at least 1; with none, idle_ stays empty and a read waits without end.
SqliteStore::SqliteStore(const std::string& path, int readers) : path_(path) {
  writer_ = std::make_unique<Connection>(path);
  for (int i = 0; i < readers; ++i) {
    readers_.push_back(std::make_unique<Connection>(path));
    idle_.push_back(readers_.back().get());
  }
  // Started last, because the thread uses writer_ and the locks as soon as it finds work, and
  // because a connection that fails to open then leaves no running thread behind.
  recorder_ = std::thread([this] { WriteRecordings(); });
}

SqliteStore::~SqliteStore() {
  {
    // Set under the lock so that the recorder cannot test the flag, miss the change and then sleep
    // through the notification. The join lets it finish what is still queued before the
    // connections are destroyed.
    std::lock_guard lock(queueLock_);
    stopping_ = true;
  }
  queued_.notify_all();
  recorder_.join();
}

// The queue holds a pointer to this stack frame, and through it to the caller's request. That
// holds good because the call does not return until `done` is set, after which the recorder no
// longer touches the entry. A failure on the recorder thread is carried over and thrown again
// here, in the caller's own thread.
RecordingResult SqliteStore::Record(const RecordingRequest& request) {
  Pending pending{&request, {}, nullptr, false};
  std::unique_lock lock(queueLock_);
  queue_.push_back(&pending);
  queued_.notify_one();
  answered_.wait(lock, [&] { return pending.done; });
  if (pending.failure) std::rethrow_exception(pending.failure);
  return pending.result;
}

void SqliteStore::WriteRecordings() {
  // More than a class sends at once; a batch is cut there so that the first
  // in it is not kept waiting for ever more behind it.
  constexpr std::size_t kLargestBatch = 512;
  for (;;) {
    std::vector<Pending*> batch;
    {
      std::unique_lock lock(queueLock_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait means that the store is stopping. While entries remain, a
      // stop is put off and they are written first.
      if (queue_.empty()) return;
      // With 600 waiting, 512 go into this transaction and the other 88 into the next.
      while (!queue_.empty() && batch.size() < kLargestBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    {
      std::lock_guard write(writeLock_);
      Connection& c = *writer_;
      try {
        WriteTransaction t(c);
        for (Pending* p : batch) {
          // The savepoint confines a failure to its own recording: the others in the batch still
          // commit. A failure of the savepoint commands themselves goes to the outer handler and
          // fails the whole batch.
          c.Execute("SAVEPOINT recording");
          try {
            p->result = RecordOne(*p->request);
            c.Execute("RELEASE recording");
          } catch (...) {
            p->failure = std::current_exception();
            // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it
            // takes it off, so that the next recording does not nest inside it.
            c.Execute("ROLLBACK TO recording");
            c.Execute("RELEASE recording");
          }
        }
        // Results filled in earlier count for nothing until this succeeds. If it throws, each
        // entry gets a failure, which Record looks at before the result.
        t.Commit();
      } catch (...) {
        // Nothing of the batch is on disk: none of it is acknowledged.
        for (Pending* p : batch) p->failure = std::current_exception();
      }
    }
    {
      // `done` changes under the lock that the waiters test it with. Once it is set a caller may
      // return and its Pending be gone, so `batch` must not be followed after this block.
      std::lock_guard lock(queueLock_);
      for (Pending* p : batch) p->done = true;
    }
    // All waiters share one condition variable, so all are woken, and each looks at its own
    // `done`.
    answered_.notify_all();
  }
}

int SqliteStore::SchemaVersion() {
  std::lock_guard lock(writeLock_);
  return VersionOf(*writer_);
}

void SqliteStore::Migrate() {
  std::lock_guard lock(writeLock_);
  Connection& c = *writer_;
  for (const Migration& m : kMigrations) {
    // Each migration has a transaction of its own that covers both its tables and its version row,
    // so a failure leaves the file at the last complete version. Passing over one leaves `t`
    // uncommitted, and its destructor rolls back a transaction that changed nothing.
    WriteTransaction t(c);
    // Another process may have migrated meanwhile; the write lock settles it.
    if (VersionOf(c) >= m.version) continue;
    c.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
    c.Execute(m.sql);
    c.Prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?, strftime('%s','now'))")
        .Bind(1, m.version)
        .Run();
    t.Commit();
  }
}

void SqliteStore::Ping() {
  Reader r(*this);
  // Reads the file, not only the connection.
  r->Prepare("SELECT max(version) FROM schema_migrations").Run();
}

// Gives false when the code or the teacher's selector is already taken, so that the caller can
// tell this from a failing database, which throws.
bool SqliteStore::AddClass(const NewClass& added) {
  std::lock_guard lock(writeLock_);
  try {
    writer_->Prepare("INSERT INTO classes (name, code, teacher_selector, teacher_verifier, created_at) VALUES (?, ?, ?, ?, ?)")
        .BindText(1, added.name)
        .BindText(2, added.code)
        .BindText(3, added.teacherSelector)
        .BindBlob(4, Bytes(added.teacherVerifier))
        .Bind(5, added.createdAt)
        .Run();
  } catch (const SqliteError& e) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    if ((e.code() & 0xff) == SQLITE_CONSTRAINT) return false;
    throw;
  }
  return true;
}

std::vector<ClassRow> SqliteStore::Classes() {
  Reader r(*this);
  // Static because Prepare keeps its statements by the address of the text. A local string could
  // have a new address at each call, or the old address of some other query.
  static const std::string sql = std::string(kClassColumns) + "ORDER BY c.id";
  auto s = r->Prepare(sql.c_str());
  std::vector<ClassRow> out;
  while (s.Step()) out.push_back(ClassOf(s));
  return out;
}

std::optional<ClassRow> SqliteStore::ClassByCode(std::string_view code) {
  Reader r(*this);
  static const std::string sql = std::string(kClassColumns) + "WHERE c.code = ?";
  auto s = r->Prepare(sql.c_str());
  return s.BindText(1, code).Step() ? std::optional(ClassOf(s)) : std::nullopt;
}

std::optional<ClassRow> SqliteStore::ClassById(std::int64_t id) {
  Reader r(*this);
  static const std::string sql = std::string(kClassColumns) + "WHERE c.id = ?";
  auto s = r->Prepare(sql.c_str());
  return s.Bind(1, id).Step() ? std::optional(ClassOf(s)) : std::nullopt;
}

std::optional<TeacherKey> SqliteStore::TeacherKeyBySelector(std::string_view selector) {
  Reader r(*this);
  auto s = r->Prepare("SELECT id, teacher_verifier FROM classes WHERE teacher_selector = ?");
  s.BindText(1, selector);
  if (!s.Step()) return std::nullopt;
  return TeacherKey{s.Int(0), DigestOf(s, 1)};
}

// The new key and the end of the old sessions commit together, so no session outlives the key it
// was opened with. A selector that another class holds breaks the UNIQUE rule and throws, and the
// old key stays.
bool SqliteStore::ReplaceTeacherKey(std::int64_t classId, std::string_view selector, const Digest& verifier) {
  std::lock_guard lock(writeLock_);
  WriteTransaction t(*writer_);
  writer_->Prepare("UPDATE classes SET teacher_selector = ?, teacher_verifier = ? WHERE id = ?")
      .BindText(1, selector)
      .BindBlob(2, Bytes(verifier))
      .Bind(3, classId)
      .Run();
  // Read before the DELETE, which would replace the count with its own.
  const bool changed = writer_->Changes() > 0;
  // The sessions opened with the old link end with it.
  writer_->Prepare("DELETE FROM teacher_sessions WHERE class_id = ?").Bind(1, classId).Run();
  t.Commit();
  return changed;
}

// SQLite counts the rows an UPDATE matches, even when the value stays the same, so false means
// that there is no such class and not that it was already in this state.
bool SqliteStore::SetClassOpen(std::int64_t classId, bool open) {
  std::lock_guard lock(writeLock_);
  writer_->Prepare("UPDATE classes SET is_open = ? WHERE id = ?").Bind(1, open ? 1 : 0).Bind(2, classId).Run();
  return writer_->Changes() > 0;
}

bool SqliteStore::RemoveClass(std::int64_t classId) {
  std::lock_guard lock(writeLock_);
  // Runs, archives and sessions go with the class through ON DELETE CASCADE. Changes() leaves out
  // cascaded rows and so tells only whether the class was there.
  writer_->Prepare("DELETE FROM classes WHERE id = ?").Bind(1, classId).Run();
  return writer_->Changes() > 0;
}

// One recording inside the batch's transaction.
RecordingResult SqliteStore::RecordOne(const RecordingRequest& q) {
  using Status = RecordingResult::Status;
  Connection& c = *writer_;

  bool open = false;
  std::int64_t number = 0;
  {
    auto cls = c.Prepare("SELECT is_open, last_number FROM classes WHERE id = ?");
    cls.Bind(1, q.classId);
    if (!cls.Step()) return {Status::NoClass, 0, false};
    open = cls.Int(0) != 0;
    // The number is only proposed here: with last_number 7 it is 8, and it is taken by the UPDATE
    // further down. The answers that return before that use up no number.
    number = cls.Int(1) + 1;
  }

  {
    // Looked up before the class is tested for being open, so that a client repeating a request
    // whose answer was lost still learns its number after the class has closed. Two requests with
    // one key in the same batch also meet here, as the second sees the first's row within the
    // transaction.
    auto known = c.Prepare("SELECT number, request_digest, removed FROM runs WHERE class_id = ? AND idempotency_key = ?");
    known.Bind(1, q.classId).BindText(2, q.idempotencyKey);
    if (known.Step()) {
      const bool same = SameDigest(DigestOf(known, 1), q.requestDigest);
      return {same ? Status::Repeated : Status::KeyConflict, known.Int(0), known.Int(2) != 0};
    }
  }
  if (!open) return {Status::Closed, 0, false};

  const RunValues& v = q.values;
  // The three writes stand or fall together under the caller's savepoint. If a later one throws,
  // last_number goes back too and leaves no gap. The run must come before its archive, whose
  // foreign key points to it.
  c.Prepare("UPDATE classes SET last_number = ?, run_count = run_count + 1 WHERE id = ?")
      .Bind(1, number)
      .Bind(2, q.classId)
      .Run();
  c.Prepare(
       "INSERT INTO runs (class_id, number, idempotency_key, request_digest, player_name, recorded_date,"
       " recorded_time, recorded_at, level, score, outcome, period1_employment, period1_poverty, period1_failed,"
       " period2_employment, period2_poverty, final_employment, final_poverty, average_poverty, score_line)"
       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(1, q.classId)
      .Bind(2, number)
      .BindText(3, q.idempotencyKey)
      .BindBlob(4, Bytes(q.requestDigest))
      .BindBlob(5, v.playerName)
      .BindText(6, v.date)
      .BindText(7, v.time)
      .Bind(8, v.recordedAt)
      .Bind(9, v.level)
      .Bind(10, double{v.score})
      .Bind(11, v.outcome)
      .Bind(12, double{v.period1Employment})
      .Bind(13, double{v.period1Poverty})
      .Bind(14, v.period1Failed ? 1 : 0)
      .Bind(15, double{v.period2Employment})
      .Bind(16, double{v.period2Poverty})
      .Bind(17, double{v.finalEmployment})
      .Bind(18, double{v.finalPoverty})
      .Bind(19, double{v.averagePoverty})
      .BindBlob(20, q.scoreLine(number))
      .Run();
  c.Prepare("INSERT INTO archives (class_id, number, bytes) VALUES (?, ?, ?)")
      .Bind(1, q.classId)
      .Bind(2, number)
      .BindBlob(3, q.archive)
      .Run();
  return {Status::Recorded, number, false};
}

// Joins the stored lines byte for byte in the order of their numbers, adding nothing between them.
// A class without runs and an unknown class both give an empty string.
std::string SqliteStore::ScoreList(std::int64_t classId) {
  Reader r(*this);
  auto s = r->Prepare("SELECT score_line FROM runs WHERE class_id = ? AND removed = 0 ORDER BY number");
  s.Bind(1, classId);
  std::string list;
  while (s.Step()) s.AppendBytes(0, list);
  return list;
}

// RemoveRun deletes the archive, so a removed run and a number never given both come back empty.
std::optional<std::string> SqliteStore::Archive(std::int64_t classId, std::int64_t number) {
  Reader r(*this);
  auto s = r->Prepare("SELECT bytes FROM archives WHERE class_id = ? AND number = ?");
  s.Bind(1, classId).Bind(2, number);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

std::vector<RunRow> SqliteStore::Runs(std::int64_t classId) {
  Reader r(*this);
  auto s = r->Prepare(
      "SELECT number, player_name, recorded_date, recorded_time, recorded_at, level, score, outcome,"
      " period1_employment, period1_poverty, period1_failed, period2_employment, period2_poverty,"
      " final_employment, final_poverty, average_poverty"
      " FROM runs WHERE class_id = ? AND removed = 0 ORDER BY number");
  s.Bind(1, classId);
  std::vector<RunRow> out;
  while (s.Step()) {
    RunRow row;
    row.number = s.Int(0);
    RunValues& v = row.values;
    v.playerName = s.Text(1);
    v.date = s.Text(2);
    v.time = s.Text(3);
    v.recordedAt = s.Int(4);
    v.level = static_cast<int>(s.Int(5));
    v.score = Float(s, 6);
    v.outcome = static_cast<int>(s.Int(7));
    v.period1Employment = Float(s, 8);
    v.period1Poverty = Float(s, 9);
    v.period1Failed = s.Int(10) != 0;
    v.period2Employment = Float(s, 11);
    v.period2Poverty = Float(s, 12);
    v.finalEmployment = Float(s, 13);
    v.finalPoverty = Float(s, 14);
    v.averagePoverty = Float(s, 15);
    out.push_back(std::move(row));
  }
  return out;
}

// The row stays, emptied of its name and score line, so that its number remains taken and its key
// is still recognised when sent again. The test for removed = 0 makes a second removal return
// false and keeps run_count from being lowered twice.
bool SqliteStore::RemoveRun(std::int64_t classId, std::int64_t number) {
  std::lock_guard lock(writeLock_);
  WriteTransaction t(*writer_);
  writer_->Prepare("UPDATE runs SET removed = 1, player_name = X'', score_line = X'' WHERE class_id = ? AND number = ? AND removed = 0")
      .Bind(1, classId)
      .Bind(2, number)
      .Run();
  const bool removed = writer_->Changes() > 0;
  if (removed) writer_->Prepare("UPDATE classes SET run_count = run_count - 1 WHERE id = ?").Bind(1, classId).Run();
  writer_->Prepare("DELETE FROM archives WHERE class_id = ? AND number = ?").Bind(1, classId).Bind(2, number).Run();
  t.Commit();
  return removed;
}

// A repeated selector or an unknown class breaks a constraint and throws; it is not turned into
// false as in AddClass.
void SqliteStore::AddSession(const SessionRow& session) {
  std::lock_guard lock(writeLock_);
  writer_->Prepare("INSERT INTO teacher_sessions (selector, verifier, class_id, expires_at) VALUES (?, ?, ?, ?)")
      .BindText(1, session.selector)
      .BindBlob(2, Bytes(session.verifier))
      .Bind(3, session.classId)
      .Bind(4, session.expiresAt)
      .Run();
}

// A session ends at the very second of expires_at: one with 1000 is found at 999 and no longer at
// 1000, when RemoveExpiredSessions may delete it. The two comparisons are exact opposites and must
// change together.
std::optional<SessionRow> SqliteStore::SessionBySelector(std::string_view selector, std::int64_t now) {
  Reader r(*this);
  auto s = r->Prepare("SELECT verifier, class_id, expires_at FROM teacher_sessions WHERE selector = ? AND expires_at > ?");
  s.BindText(1, selector).Bind(2, now);
  if (!s.Step()) return std::nullopt;
  return SessionRow{std::string(selector), DigestOf(s, 0), s.Int(1), s.Int(2)};
}

void SqliteStore::RemoveSession(std::string_view selector) {
  std::lock_guard lock(writeLock_);
  writer_->Prepare("DELETE FROM teacher_sessions WHERE selector = ?").BindText(1, selector).Run();
}

void SqliteStore::RemoveExpiredSessions(std::int64_t now) {
  std::lock_guard lock(writeLock_);
  writer_->Prepare("DELETE FROM teacher_sessions WHERE expires_at <= ?").Bind(1, now).Run();
}

}  // namespace tw::classroom
