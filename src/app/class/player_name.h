// A player's name as a browser sends it (UTF-8) and as the game keeps and
// writes it (code page 437), within the limits of the game's name prompt.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tw::classroom {

// The longest line the game's prompt takes.
inline constexpr std::size_t kLongestName = 255;

struct NameRefusal {
  std::string reason;
};

// The name in code page 437, as the game's keyboard converts typed text:
// a character without a code page 437 form becomes '?'. Refused: a name
// that the prompt could not have given, one with a control character, one
// longer than the prompt takes, or one with a comma outside quotes (the
// prompt asks for such a line again). Blanks at either end are dropped, as
// the prompt drops them.
std::variant<std::string, NameRefusal> PlayerNameFromUtf8(std::string_view utf8);

}  // namespace tw::classroom
