// Keys of the player's keyboard as the PC delivered them: a code page 437
// byte, or code 0 and the PC scan code for a key without a character.
#pragma once

#include <SDL_keyboard.h>

#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct KeyAction {
  enum class Kind { Nothing, Key, ToggleFullscreen };
  Kind kind = Kind::Nothing;
  std::string key;  // for Key; empty for Shift, Ctrl or Alt alone
  bool operator==(const KeyAction&) const = default;
};

// A key going down. Keys that type a character give Nothing here: their
// character comes as text input, where the layout and dead keys have had
// their say. Control codes, cursor and function keys are made here, as are
// the lone Shift, Ctrl and Alt (an empty key that ends a pause), and the
// fullscreen toggle (F11, Alt+Enter).
KeyAction TranslateKeyDown(const SDL_Keysym& keysym, bool repeat);

// The keys of a piece of typed text: one per character that code page 437
// holds; others, and control characters, type nothing. Text typed while the
// left Alt is held is not a key (the right Alt stays, as AltGr types
// characters on many layouts).
std::vector<std::string> TranslateText(std::string_view utf8, Uint16 modifiers);

}  // namespace tw
