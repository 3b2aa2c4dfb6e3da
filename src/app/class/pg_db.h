// A thin hold on PostgreSQL through libpq: a connection that prepares each
// statement once, parameters that travel apart from the SQL (no value is
// ever pasted into it), results read in the binary form, and a pool of
// connections shared by the server's threads.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::classroom {

class PgError : public std::runtime_error {
 public:
  PgError(const std::string& what, std::string sqlstate, bool connectionLost)
      : std::runtime_error(what), sqlstate_(std::move(sqlstate)), connectionLost_(connectionLost) {}
  // The five characters of the SQL standard's error code ("23505"), or
  // nothing when the server gave none.
  const std::string& sqlstate() const { return sqlstate_; }
  // The connection is gone (or never came): the server restarts, is down,
  // or ended this session.
  bool connectionLost() const { return connectionLost_; }

 private:
  std::string sqlstate_;
  bool connectionLost_;
};

inline constexpr std::string_view kUniqueViolation = "23505";

// The parameters of one statement, $1, $2, … in the order they are added.
// Numbers go in the text form; texts and bytes in the binary form, which
// for them is the bytes as they are.
class PgParams {
 public:
  PgParams& Int(std::int64_t value);
  PgParams& Real(float value);
  PgParams& Bool(bool value);
  // The caller's text and bytes are read when the statement runs: they
  // must live until then.
  PgParams& Text(std::string_view text);
  PgParams& Bytes(std::string_view bytes);

  int size() const { return static_cast<int>(params_.size()); }
  void Fill(std::vector<const char*>& values, std::vector<int>& lengths, std::vector<int>& formats) const;

 private:
  struct Param {
    std::string owned;
    std::string_view view;
    bool own = false;
    bool binary = false;
  };
  std::vector<Param> params_;
};

class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result) {}
  ~PgResult() { PQclear(result_); }
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&&) = delete;
  PgResult(const PgResult&) = delete;

  int rows() const { return PQntuples(result_); }
  // Rows a statement changed (UPDATE, DELETE, INSERT).
  std::int64_t changed() const;
  bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::int64_t Int(int row, int column) const;
  bool Bool(int row, int column) const;
  // A real (float4) column; NULL is NaN.
  float Real(int row, int column) const;
  // A text or bytea column's bytes.
  std::string Bytes(int row, int column) const;
  void AppendBytes(int row, int column, std::string& out) const;

 private:
  const char* Value(int row, int column, int size) const;
  PGresult* result_;
};

class PgConnection {
 public:
  // Connects with a libpq connection string (a postgresql:// address or
  // key=value pairs). Throws PgError when the server cannot be reached.
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs `sql`, prepared once for this connection under a name of its own.
  // `sql` must be a string that lives as long as the program (a literal).
  PgResult Run(const char* sql, const PgParams& params = {});
  // Statements sent at once, in a pipeline, and answered together: one
  // round trip for all. When one fails, those after it are not run, and
  // the first failure is thrown.
  struct Statement {
    const char* sql;  // as for Run
    const PgParams& params;
  };
  std::vector<PgResult> RunTogether(std::initializer_list<Statement> statements);
  // SQL without parameters: transactions and the schema.
  void Execute(const char* sql);
  // False when the server has ended this connection, as it does to every
  // idle session when it restarts: found without waiting.
  bool Alive();

 private:
  [[noreturn]] void Fail(PGresult* result);
  PgResult Check(PGresult* result);
  // The name `sql` is prepared under on this connection, prepared now if
  // it was not yet.
  const std::string& Prepared(const char* sql);
  PGconn* conn_ = nullptr;
  std::unordered_map<const char*, std::string> prepared_;
};

// BEGIN … COMMIT, rolled back unless committed.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& c) : c_(c) { c_.Execute("BEGIN"); }
  // For a transaction whose BEGIN and COMMIT go with other statements.
  struct SentWithStatements {};
  PgTransaction(PgConnection& c, SentWithStatements) : c_(c) {}
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit() {
    done_ = true;
    c_.Execute("COMMIT");
  }
  void Committed() { done_ = true; }

 private:
  PgConnection& c_;
  bool done_ = false;
};

// Up to `size` connections, made when first needed and made again when the
// server has ended one (a restart of the database loses no more than the
// requests under way at that moment).
class PgPool {
 public:
  PgPool(std::string conninfo, int size);

  // A connection for the length of one operation.
  class Lease {
   public:
    explicit Lease(PgPool& pool);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PgConnection& operator*() { return *c_; }
    PgConnection* operator->() { return c_.get(); }

   private:
    PgPool& pool_;
    std::unique_ptr<PgConnection> c_;
  };

 private:
  std::string conninfo_;
  int size_;
  int out_ = 0;  // connections leased now
  std::mutex lock_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace tw::classroom
