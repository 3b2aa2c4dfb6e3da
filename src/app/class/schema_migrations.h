// The versions of a store's schema: each store keeps its own list in its
// own SQL, and `talerwerk-class db migrate` brings either to kSchemaVersion
// the same way, one version at a time, each in a transaction of its own
// with the row in schema_migrations that records it, under the database's
// lock so that processes migrating at once apply each version once.
#pragma once

#include <cstddef>

namespace tw::classroom {

// The schema version this program writes; a database at another version is
// brought to it by `talerwerk-class db migrate`.
inline constexpr int kSchemaVersion = 1;

// A version once released is never changed: a change is a new entry.
struct Migration {
  int version;
  const char* sql;
};

// A list that holds every version from 1 to kSchemaVersion, in order.
template <std::size_t N>
constexpr bool CompleteMigrations(const Migration (&list)[N]) {
  if (N != static_cast<std::size_t>(kSchemaVersion)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (list[i].version != static_cast<int>(i) + 1) return false;
  return true;
}

}  // namespace tw::classroom
