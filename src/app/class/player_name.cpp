#include "app/class/player_name.h"

#include "platform/keyboard_model.h"
#include "text/cp437.h"

namespace tw::classroom {

std::variant<std::string, NameRefusal> PlayerNameFromUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = cp437::DecodeUtf8(utf8, i);
    if (c == 0xFFFD) return NameRefusal{"the name is not UTF-8 text"};
    if (c < 0x20 || c == 0x7F) return NameRefusal{"the name holds a control character, which the game's prompt does not take"};
  }
  std::string name = Utf8ToCp437(utf8);
  const auto first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (name.size() > kLongestName)
    return NameRefusal{"the name is longer than the " + std::to_string(kLongestName) + " characters the game takes"};
  if (HoldsMoreThanOneField(name))
    return NameRefusal{"the name holds a comma outside quotes, which the game's prompt does not take"};
  return name;
}

}  // namespace tw::classroom
