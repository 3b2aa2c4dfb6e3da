// A thin hold on SQLite: a connection that keeps its prepared statements,
// and a statement that is reset when the caller is done with it. Every value
// goes in through a bound parameter; no text is ever pasted into SQL.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw::classroom {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, double value);
  Statement& BindText(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);

  // True while a row is there to read; false when done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const;
  // Appends the column's bytes to `out`, without a copy in between.
  void AppendBytes(int column, std::string& out) const;

 private:
  void Check(int rc) const;
  sqlite3_stmt* stmt_;
};

class Connection {
 public:
  // Opens (creating) the database file, in WAL mode, with foreign keys on,
  // waiting up to `busyMilliseconds` for another process's lock.
  explicit Connection(const std::string& path, int busyMilliseconds = 10000);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The statement for `sql`, prepared once for this connection. `sql` must
  // be a string that lives as long as the program (a literal).
  Statement Prepare(const char* sql);
  // SQL without parameters (the schema, transactions, pragmas).
  void Execute(const char* sql);
  std::int64_t Changes() const { return sqlite3_changes64(db_); }

  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// BEGIN IMMEDIATE … COMMIT, rolled back unless committed: a transaction
// that takes the write lock at once, so that it never fails half way for
// want of it.
class WriteTransaction {
 public:
  explicit WriteTransaction(Connection& c) : c_(c) { c_.Execute("BEGIN IMMEDIATE"); }
  ~WriteTransaction() {
    if (!done_) {
      try {
        c_.Execute("ROLLBACK");
      } catch (...) {
      }
    }
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  void Commit() {
    c_.Execute("COMMIT");
    done_ = true;
  }

 private:
  Connection& c_;
  bool done_ = false;
};

}  // namespace tw::classroom
