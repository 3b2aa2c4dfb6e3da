#include "app/class/pg_db.h"

#include <poll.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace tw::classroom {
namespace {

// The types' numbers in the server's catalogue (pg_type), which never change.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701;

std::uint64_t BigEndian(const char* bytes, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
  return v;
}

std::string Trimmed(const char* message) {
  std::string m = message ? message : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

// Codes that say the session is over, whatever libpq thinks of the socket:
// a connection exception, and the server shutting down or starting up.
bool EndsTheSession(std::string_view state) {
  return state.substr(0, 2) == "08" || state == "57P01" || state == "57P02" || state == "57P03";
}

}  // namespace

PgParams& PgParams::Int(std::int64_t value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  params_.push_back({std::string(text, end), {}, true, false});
  return *this;
}

PgParams& PgParams::Real(float value) {
  // The shortest text that reads back as this very float: the server's
  // float4 input rounds it to the same bits.
  std::string text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (std::isinf(value)) {
    text = value > 0 ? "Infinity" : "-Infinity";
  } else {
    char buf[32];
    text.assign(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  }
  params_.push_back({std::move(text), {}, true, false});
  return *this;
}

PgParams& PgParams::Text(std::string_view text) {
  // In the binary form, which for text is its bytes: libpq reads a value
  // in the text form up to its first NUL, not to its length.
  params_.push_back({{}, text, false, true});
  return *this;
}

PgParams& PgParams::Bool(bool value) {
  params_.push_back({value ? "t" : "f", {}, true, false});
  return *this;
}

PgParams& PgParams::Bytes(std::string_view bytes) {
  params_.push_back({{}, bytes, false, true});
  return *this;
}

void PgParams::Fill(std::vector<const char*>& values, std::vector<int>& lengths, std::vector<int>& formats) const {
  // A value of no bytes is still a value, not NULL.
  static const char kNothing = 0;
  for (const Param& p : params_) {
    const std::string_view v = p.own ? std::string_view(p.owned) : p.view;
    values.push_back(v.data() ? v.data() : &kNothing);
    lengths.push_back(static_cast<int>(v.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
}

std::int64_t PgResult::changed() const {
  const char* n = PQcmdTuples(result_);
  std::int64_t v = 0;
  std::from_chars(n, n + std::strlen(n), v);
  return v;
}

const char* PgResult::Value(int row, int column, int size) const {
  if (PQgetlength(result_, row, column) != size)
    throw PgError("database: column " + std::to_string(column) + " is not of the expected size", "", false);
  return PQgetvalue(result_, row, column);
}

std::int64_t PgResult::Int(int row, int column) const {
  switch (PQftype(result_, column)) {
    case kInt2:
      return static_cast<std::int16_t>(BigEndian(Value(row, column, 2), 2));
    case kInt4:
      return static_cast<std::int32_t>(BigEndian(Value(row, column, 4), 4));
    case kInt8:
      return static_cast<std::int64_t>(BigEndian(Value(row, column, 8), 8));
    case kBool:
      return Bool(row, column) ? 1 : 0;
    default:
      throw PgError("database: column " + std::to_string(column) + " is not a whole number", "", false);
  }
}

bool PgResult::Bool(int row, int column) const {
  if (PQftype(result_, column) != kBool) return Int(row, column) != 0;
  return Value(row, column, 1)[0] != 0;
}

float PgResult::Real(int row, int column) const {
  if (IsNull(row, column)) return std::nanf("");
  if (PQftype(result_, column) == kFloat8) {
    const std::uint64_t bits = BigEndian(Value(row, column, 8), 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return static_cast<float>(d);
  }
  if (PQftype(result_, column) != kFloat4)
    throw PgError("database: column " + std::to_string(column) + " is not a real number", "", false);
  const auto bits = static_cast<std::uint32_t>(BigEndian(Value(row, column, 4), 4));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string PgResult::Bytes(int row, int column) const {
  std::string out;
  AppendBytes(row, column, out);
  return out;
}

void PgResult::AppendBytes(int row, int column, std::string& out) const {
  const int size = PQgetlength(result_, row, column);
  if (size > 0) out.append(PQgetvalue(result_, row, column), static_cast<std::size_t>(size));
}

PgConnection::PgConnection(const std::string& conninfo) {
  // The program's own settings come first, so that the connection string
  // given on the command line may change them.
  const char* keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
  const char* values[] = {"10", "talerwerk-class", "UTF8", conninfo.c_str(), nullptr};
  conn_ = PQconnectdbParams(keys, values, 1);
  if (!conn_) throw PgError("database: out of memory", "", true);
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string why = Trimmed(PQerrorMessage(conn_));
    PQfinish(conn_);
    conn_ = nullptr;
    throw PgError("database: " + why, "", true);
  }
  // The server's notices ("already exists, skipping") are no concern of
  // the server's log.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(conn_); }

void PgConnection::Fail(PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string sqlstate = state ? state : "";
  std::string why = Trimmed(result ? PQresultErrorMessage(result) : nullptr);
  if (why.empty()) why = Trimmed(PQerrorMessage(conn_));
  PQclear(result);
  const bool lost = PQstatus(conn_) != CONNECTION_OK || EndsTheSession(sqlstate);
  throw PgError("database: " + why, std::move(sqlstate), lost);
}

PgResult PgConnection::Check(PGresult* result) {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result);
  return PgResult(result);
}

const std::string& PgConnection::Prepared(const char* sql) {
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    std::string name = "tw" + std::to_string(prepared_.size());
    Check(PQprepare(conn_, name.c_str(), sql, 0, nullptr));
    found = prepared_.emplace(sql, std::move(name)).first;
  }
  return found->second;
}

PgResult PgConnection::Run(const char* sql, const PgParams& params) {
  const std::string& name = Prepared(sql);
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  params.Fill(values, lengths, formats);
  return Check(PQexecPrepared(conn_, name.c_str(), params.size(), values.data(), lengths.data(), formats.data(), 1));
}

std::vector<PgResult> PgConnection::RunTogether(std::initializer_list<Statement> statements) {
  std::vector<const std::string*> names;
  for (const Statement& s : statements) names.push_back(&Prepared(s.sql));
  if (PQenterPipelineMode(conn_) != 1) Fail(nullptr);
  std::size_t sent = 0;
  for (const Statement& s : statements) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    s.params.Fill(values, lengths, formats);
    if (PQsendQueryPrepared(conn_, names[sent]->c_str(), s.params.size(), values.data(), lengths.data(), formats.data(),
                            1) != 1)
      break;
    ++sent;
  }
  const bool synced = PQpipelineSync(conn_) == 1;
  std::vector<PgResult> results;
  PGresult* failure = nullptr;
  for (std::size_t i = 0; i < sent && synced; ++i) {
    PGresult* r = PQgetResult(conn_);
    if (!r) break;  // the connection is gone
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      results.emplace_back(r);
    } else if (!failure && status != PGRES_PIPELINE_ABORTED) {
      failure = r;
    } else {
      PQclear(r);
    }
    // Each statement's results end with a null.
    while (PGresult* more = PQgetResult(conn_)) PQclear(more);
    if (PQstatus(conn_) != CONNECTION_OK) break;
  }
  if (PQstatus(conn_) == CONNECTION_OK && synced) PQclear(PQgetResult(conn_));  // the sync's own
  PQexitPipelineMode(conn_);
  if (failure || results.size() != statements.size()) Fail(failure);
  return results;
}

void PgConnection::Execute(const char* sql) { Check(PQexec(conn_, sql)); }

bool PgConnection::Alive() {
  // A session left inside a transaction is of no use to the next operation either.
  if (PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
  // An idle session has nothing to say (the store listens for no
  // notifications); one that the server ended has its farewell and the end
  // of the stream waiting. Anything waiting is taken for that: the worst it
  // costs is a connection made anew.
  pollfd p{PQsocket(conn_), POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

PgTransaction::~PgTransaction() {
  if (done_) return;
  try {
    c_.Execute("ROLLBACK");
  } catch (...) {
  }
}

PgPool::PgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(std::max(1, size)) {}

PgPool::Lease::Lease(PgPool& pool) : pool_(pool) {
  {
    std::unique_lock lock(pool_.lock_);
    pool_.free_.wait(lock, [&] { return pool_.out_ < pool_.size_; });
    ++pool_.out_;
    if (!pool_.idle_.empty()) {
      c_ = std::move(pool_.idle_.back());
      pool_.idle_.pop_back();
    }
  }
  try {
    if (c_ && !c_->Alive()) c_.reset();
    if (!c_) c_ = std::make_unique<PgConnection>(pool_.conninfo_);
  } catch (...) {
    {
      std::lock_guard lock(pool_.lock_);
      --pool_.out_;
    }
    pool_.free_.notify_one();
    throw;
  }
}

PgPool::Lease::~Lease() {
  {
    std::lock_guard lock(pool_.lock_);
    --pool_.out_;
    // A connection that the server ended is dropped here rather than found
    // dead by the next operation.
    if (c_->Alive()) pool_.idle_.push_back(std::move(c_));
  }
  pool_.free_.notify_one();
}

}  // namespace tw::classroom
