#include "app/class/open_store.h"

#include <stdexcept>

#include "app/class/sqlite_store.h"
#if TALERWERK_POSTGRES
#include "app/class/postgres_store.h"
#endif

namespace tw::classroom {

bool IsPostgresAddress(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string DatabaseForLog(const std::string& db) {
  if (!IsPostgresAddress(db)) return db;
  // postgresql://user:password@host/…: the password goes; so does any
  // password=… among the parameters after the "?".
  std::string shown = db;
  const std::size_t start = shown.find("://") + 3;
  const std::size_t end = shown.find_first_of("/?", start);
  const std::size_t at = shown.rfind('@', end == std::string::npos ? shown.size() : end);
  if (at != std::string::npos && at >= start) {
    const std::size_t colon = shown.find(':', start);
    if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "…");
  }
  for (std::size_t p = shown.find("password=", 0); p != std::string::npos; p = shown.find("password=", p + 1)) {
    if (p == 0 || (shown[p - 1] != '?' && shown[p - 1] != '&')) continue;
    const std::size_t value = p + 9;
    const std::size_t stop = shown.find('&', value);
    shown.replace(value, (stop == std::string::npos ? shown.size() : stop) - value, "…");
  }
  return shown;
}

std::unique_ptr<ClassStore> OpenClassStore(const std::string& db, int connections) {
  if (IsPostgresAddress(db)) {
#if TALERWERK_POSTGRES
    return std::make_unique<PostgresStore>(db, connections);
#else
    throw std::runtime_error("this talerwerk-class was built without PostgreSQL (libpq-dev was not found)");
#endif
  }
  return std::make_unique<SqliteStore>(db, connections);
}

}  // namespace tw::classroom
