// PostgreSQL addresses as the tests and the benchmark make them.
#pragma once

#include <string>

namespace tw::testing {

// The address of another database in the same cluster: the name between
// the host part and the parameters replaced.
inline std::string WithDatabase(const std::string& address, const std::string& name) {
  const std::size_t host = address.find("://") + 3;
  const std::size_t slash = address.find('/', host);
  const std::size_t query = address.find('?', host);
  if (slash == std::string::npos || (query != std::string::npos && query < slash))
    return address.substr(0, query == std::string::npos ? address.size() : query) + "/" + name +
           (query == std::string::npos ? "" : address.substr(query));
  const std::size_t end = query == std::string::npos ? address.size() : query;
  return address.substr(0, slash + 1) + name + address.substr(end);
}

}  // namespace tw::testing
