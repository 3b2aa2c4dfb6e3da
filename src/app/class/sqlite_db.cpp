#include "app/class/sqlite_db.h"

namespace tw::classroom {

void Statement::Check(int rc) const {
  if (rc != SQLITE_OK) {
    sqlite3* db = sqlite3_db_handle(stmt_);
    throw SqliteError(std::string("database: ") + sqlite3_errmsg(db), rc);
  }
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's view need not outlive
  // this call.
  Check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // An empty blob is still a blob, not NULL.
  static const char kNothing = 0;
  Check(sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kNothing : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(stmt_);
  throw SqliteError(std::string("database: ") + sqlite3_errmsg(db), rc);
}

// Steps to the end and ignores any rows, for statements run for their effect.
void Statement::Run() {
  while (Step()) {
  }
}

std::string Statement::Text(int column) const {
  std::string out;
  AppendBytes(column, out);
  return out;
}

void Statement::AppendBytes(int column, std::string& out) const {
  // The bytes are fetched before their count, since fetching may convert the value and change its
  // size. A NULL column and an empty one both append nothing.
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data && size > 0) out.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

Connection::Connection(const std::string& path, int busyMilliseconds) {
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so two threads must not use one
  // Connection at the same time.
  const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. The handle is null when
    // SQLite could not allocate it, and then the code's general text is used.
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(path + ": " + why, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMilliseconds);
  try {
    Execute("PRAGMA journal_mode=WAL");
    // A recording is on disk when it is acknowledged: the write-ahead log is
    // synced at every commit.
    Execute("PRAGMA synchronous=FULL");
    Execute("PRAGMA foreign_keys=ON");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the handle must be closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Connection::~Connection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

Statement Connection::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) throw SqliteError(std::string("database: ") + sqlite3_errmsg(db_), rc);
    // Only a statement that was prepared without error enters the cache, where it stays until the
    // destructor finalizes it.
    found = statements_.emplace(sql, stmt).first;
  }
  return Statement(found->second);
}

void Connection::Execute(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string why = message ? message : sqlite3_errstr(rc);
    // sqlite3_exec allocates the message, which must be freed with sqlite3_free once it is copied.
    sqlite3_free(message);
    throw SqliteError("database: " + why, rc);
  }
}

}  // namespace tw::classroom
