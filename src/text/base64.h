// Standard base 64 (RFC 4648, the alphabet with + and /, padded with =):
// bytes sent inside a JSON text.
#pragma once

#include <string>
#include <string_view>

namespace tw {

std::string ToBase64(std::string_view bytes);

}  // namespace tw
