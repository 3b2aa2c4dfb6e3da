// The keys as the PC delivered them, whatever keyboard they come from: the
// codes of the keys without a character, and typed text as code page 437.
// Each backend maps its own key names onto these; the codes live here once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The keys without a character that the PC gave a code of their own. The
// keypad's Enter is Enter; the keypad's cursor keys are the cursor keys.
// The window and the browser keep F11 for themselves (the full screen); a
// session's script can type it.
enum class PcKey {
  Enter, Escape, Backspace, Tab,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key string of a key without a character: its control code (Enter 13,
// Esc 27 ...) or code 0 and its scan code, as the held modifiers make it.
// Alt counts before Ctrl, Ctrl before Shift; a modifier that gives the key
// no code of its own leaves the plain one.
std::string PcKeyString(PcKey key, PcModifiers held);

// Ctrl and a letter of either case: its control code, Ctrl+A 1 to Ctrl+Z 26.
// Empty for anything else.
std::string ControlLetterKey(char32_t letter);

// The keys of a piece of typed UTF-8 text: one per character that code page
// 437 holds; others, control characters and the glyphs of control codes
// (☺, ♪, ⌂ ...) type nothing.
std::vector<std::string> TypedKeys(std::string_view utf8);

}  // namespace tw
