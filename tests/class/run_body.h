// A finished run as the students' game sends it to the class server.
#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw::testing {

// Standard base 64 with padding, as a browser's btoa writes it.
inline std::string Base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

inline std::string RunBody(const std::string& name, const std::string& key, const std::string& archive) {
  return nlohmann::json{{"name", name}, {"key", key}, {"archive", Base64(archive)}}.dump();
}

}  // namespace tw::testing
