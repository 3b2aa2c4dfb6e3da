// The store that a --db names: a PostgreSQL database for a postgresql://
// address (where the server was built with libpq), else an SQLite file.
#pragma once

#include <memory>
#include <string>

#include "app/class/class_store.h"

namespace tw::classroom {

bool IsPostgresAddress(const std::string& db);

// The database as it may be shown in a log: a PostgreSQL address without
// its password.
std::string DatabaseForLog(const std::string& db);

// Opens the store without touching its schema; `connections` at once
// (SQLite: readers beside the one writer). Throws when it cannot be opened.
std::unique_ptr<ClassStore> OpenClassStore(const std::string& db, int connections);

}  // namespace tw::classroom
