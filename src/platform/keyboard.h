// What the game reads keys through. A key is a string: one byte of code page
// 437, or two bytes (code 0 and the PC scan code) for keys without a character.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// The keys that the screens read by their codes.
inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kEscapeKey = "\x1b";
inline constexpr std::string_view kBackspaceKey = "\b";

// A command key in either case: `lower` is its lower-case letter.
constexpr bool IsKey(std::string_view key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Waits for one key press and returns it; nothing is echoed.
  virtual std::string WaitKey() = 0;
  // The next waiting key, or an empty string at once when none waits.
  virtual std::string PollKey() = 0;
  // Waits `seconds` (18.2 ticks each, 18 for one second) or until any key is
  // pressed, a key without a character included; the key stays in the buffer.
  virtual void PauseOrKey(int seconds) = 0;
  // Writes the prompt, reads one field typed with echo and ended by ENTER,
  // and returns it without its leading and trailing blanks. keepLine leaves
  // the cursor behind the typed text instead of on the next row.
  virtual std::string ReadLine(std::string_view prompt, bool keepLine) = 0;
};

}  // namespace tw
