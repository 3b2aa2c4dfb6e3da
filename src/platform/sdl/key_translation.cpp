#include "platform/sdl/key_translation.h"

#include <array>

#include "text/cp437.h"

namespace tw {
namespace {

// A key's code: a character 1-255, or kScan + a PC scan code for the two-byte
// form. 0 in a modifier's column: as without the modifier.
constexpr int kScan = 0x100;
constexpr int Scan(int code) { return kScan + code; }

struct NamedKey {
  SDL_Keycode key;
  int plain, shift, ctrl, alt;
};

constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {SDLK_RETURN, 13, 0, 10, 0},
    {SDLK_KP_ENTER, 13, 0, 10, 0},
    {SDLK_ESCAPE, 27, 0, 0, 0},
    {SDLK_BACKSPACE, 8, 0, 127, 0},
    {SDLK_TAB, 9, Scan(0x0F), 0, 0},
    {SDLK_UP, Scan(0x48), 0, 0, 0},
    {SDLK_DOWN, Scan(0x50), 0, 0, 0},
    {SDLK_LEFT, Scan(0x4B), 0, Scan(0x73), 0},
    {SDLK_RIGHT, Scan(0x4D), 0, Scan(0x74), 0},
    {SDLK_HOME, Scan(0x47), 0, Scan(0x77), 0},
    {SDLK_END, Scan(0x4F), 0, Scan(0x75), 0},
    {SDLK_PAGEUP, Scan(0x49), 0, Scan(0x84), 0},
    {SDLK_PAGEDOWN, Scan(0x51), 0, Scan(0x76), 0},
    {SDLK_INSERT, Scan(0x52), 0, 0, 0},
    {SDLK_DELETE, Scan(0x53), 0, 0, 0},
    {SDLK_F1, Scan(0x3B), Scan(0x54), Scan(0x5E), Scan(0x68)},
    {SDLK_F2, Scan(0x3C), Scan(0x55), Scan(0x5F), Scan(0x69)},
    {SDLK_F3, Scan(0x3D), Scan(0x56), Scan(0x60), Scan(0x6A)},
    {SDLK_F4, Scan(0x3E), Scan(0x57), Scan(0x61), Scan(0x6B)},
    {SDLK_F5, Scan(0x3F), Scan(0x58), Scan(0x62), Scan(0x6C)},
    {SDLK_F6, Scan(0x40), Scan(0x59), Scan(0x63), Scan(0x6D)},
    {SDLK_F7, Scan(0x41), Scan(0x5A), Scan(0x64), Scan(0x6E)},
    {SDLK_F8, Scan(0x42), Scan(0x5B), Scan(0x65), Scan(0x6F)},
    {SDLK_F9, Scan(0x43), Scan(0x5C), Scan(0x66), Scan(0x70)},
    {SDLK_F10, Scan(0x44), Scan(0x5D), Scan(0x67), Scan(0x71)},
    {SDLK_F12, Scan(0x86), Scan(0x88), Scan(0x8A), Scan(0x8C)},
}};

// The keypad with Num Lock off: the cursor keys printed on it. With Num
// Lock on its digits come as text.
struct KeypadKey {
  SDL_Keycode key, as;
};
constexpr std::array<KeypadKey, 10> kKeypad = {{
    {SDLK_KP_8, SDLK_UP},
    {SDLK_KP_2, SDLK_DOWN},
    {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},
    {SDLK_KP_7, SDLK_HOME},
    {SDLK_KP_1, SDLK_END},
    {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
}};

constexpr std::array<SDL_Keycode, 7> kModifierKeys = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,
                                                      SDLK_LALT,   SDLK_RALT,   SDLK_MODE};

KeyAction Key(int code) {
  if (code >= kScan) return {KeyAction::Kind::Key, std::string{'\0', static_cast<char>(code - kScan)}};
  return {KeyAction::Kind::Key, std::string(1, static_cast<char>(code))};
}

}  // namespace

KeyAction TranslateKeyDown(const SDL_Keysym& keysym, bool repeat) {
  const bool alt = keysym.mod & KMOD_ALT;
  const bool ctrl = keysym.mod & KMOD_CTRL;
  const bool shift = keysym.mod & KMOD_SHIFT;
  SDL_Keycode key = keysym.sym;

  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    if (repeat) return {};
    return {KeyAction::Kind::ToggleFullscreen, {}};
  }
  for (SDL_Keycode modifier : kModifierKeys)
    if (key == modifier) return repeat ? KeyAction{} : KeyAction{KeyAction::Kind::Key, {}};

  if (!(keysym.mod & KMOD_NUM)) {
    for (const KeypadKey& k : kKeypad)
      if (key == k.key) key = k.as;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (key != k.key) continue;
    const int code = alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : 0;
    return Key(code != 0 ? code : k.plain);
  }
  // Ctrl and a letter: the letter's control code, Ctrl+A 1 to Ctrl+Z 26.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return Key(key - SDLK_a + 1);
  return {};
}

std::vector<std::string> TranslateText(std::string_view utf8, Uint16 modifiers) {
  std::vector<std::string> keys;
  if (modifiers & KMOD_LALT) return keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = cp437::DecodeUtf8(utf8, i);
    if (c < 0x20 || c == 0x7F) continue;
    const auto code = cp437::FromUnicode(c);
    // The glyphs of codes 1-31 and 127 (☺, ♪, ⌂ ...) are no keys either.
    if (!code || *code < 0x20 || *code == 0x7F) continue;
    keys.emplace_back(1, static_cast<char>(*code));
  }
  return keys;
}

}  // namespace tw
