// Keys of the player's keyboard → the key strings the game reads.
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using Kind = KeyAction::Kind;

// Fills both sym and scancode, the latter looked up from SDL's current key layout, so a translator
// may read either field and meet the same key. The braces zero the rest, so no field reaches the
// test undefined.
SDL_Keysym Keysym(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = key;
  k.scancode = SDL_GetScancodeFromKey(key);
  k.mod = mod;
  return k;
}

// An empty string is a legitimate argument: a modifier pressed alone is expected as Key(""),
// written differently from the {} of a key that yields nothing.
KeyAction Key(std::string key) { return {Kind::Key, std::move(key)}; }
// Builds the two-character form of keys that have no character: a zero, then the scan code, so
// Ext('H') holds 0x00 0x48. The initializer list is needed because a string made from the plain
// literal "\0H" would end at its leading zero and come out empty.
std::string Ext(char scan) { return std::string{'\0', scan}; }

// An expected value of {} means that the key-down yields no action; name only labels a failure.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  KeyAction expected;
};

// Keys that type expect {} here because their character arrives separately through TranslateText;
// answering both would enter the letter twice. Num Lock decides which side a keypad digit falls
// on. Ctrl with a letter gives its place in the alphabet, so c is 0x03 and z is 0x1a, even with
// Shift down, but adding Alt cancels it.
TEST(KeyTranslation, KeysWithoutATypedCharacter) {
  const std::vector<KeyCase> cases = {
      {"Enter", SDLK_RETURN, KMOD_NONE, Key("\r")},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Key("\r")},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, Key("\x1b")},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Key("\b")},
      {"Tab", SDLK_TAB, KMOD_NONE, Key("\t")},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Key(Ext(0x0F))},
      {"Up", SDLK_UP, KMOD_NONE, Key(Ext('H'))},
      {"Down", SDLK_DOWN, KMOD_NONE, Key(Ext('P'))},
      {"Left", SDLK_LEFT, KMOD_NONE, Key(Ext('K'))},
      {"Right", SDLK_RIGHT, KMOD_NONE, Key(Ext('M'))},
      {"Shift+Up", SDLK_UP, KMOD_RSHIFT, Key(Ext('H'))},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, Key(Ext(0x73))},
      {"Home", SDLK_HOME, KMOD_NONE, Key(Ext('G'))},
      {"End", SDLK_END, KMOD_NONE, Key(Ext('O'))},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Key(Ext('I'))},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Key(Ext('Q'))},
      {"Ins", SDLK_INSERT, KMOD_NONE, Key(Ext('R'))},
      {"Del", SDLK_DELETE, KMOD_NONE, Key(Ext('S'))},
      {"F1", SDLK_F1, KMOD_NONE, Key(Ext(';'))},
      {"F10", SDLK_F10, KMOD_NONE, Key(Ext('D'))},
      {"F12", SDLK_F12, KMOD_NONE, Key(Ext(static_cast<char>(0x86)))},
      {"Shift+F1", SDLK_F1, KMOD_LSHIFT, Key(Ext('T'))},
      {"Ctrl+F1", SDLK_F1, KMOD_RCTRL, Key(Ext('^'))},
      {"Alt+F1", SDLK_F1, KMOD_LALT, Key(Ext('h'))},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, Key(Ext('H'))},
      {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, Key(Ext('Q'))},
      {"keypad 8 with Num Lock types", SDLK_KP_8, KMOD_NUM, {}},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, Key("\x03")},
      {"Ctrl+A", SDLK_a, KMOD_RCTRL, Key("\x01")},
      {"Ctrl+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, Key("\x1a")},
      {"a types", SDLK_a, KMOD_NONE, {}},
      {"Shift+a types", SDLK_a, KMOD_LSHIFT, {}},
      {"space types", SDLK_SPACE, KMOD_NONE, {}},
      {"digit types", SDLK_5, KMOD_NONE, {}},
      {"Alt+f is no key", SDLK_f, KMOD_LALT, {}},
      {"Ctrl+Alt+c is no key", SDLK_c, KMOD_LCTRL | KMOD_LALT, {}},
      {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, {}},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, Key("")},
      {"right Shift alone", SDLK_RSHIFT, KMOD_RSHIFT, Key("")},
      {"Ctrl alone", SDLK_LCTRL, KMOD_LCTRL, Key("")},
      {"right Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, Key("")},
      {"Alt alone", SDLK_LALT, KMOD_LALT, Key("")},
      {"AltGr alone", SDLK_RALT, KMOD_RALT, Key("")},
      {"F11", SDLK_F11, KMOD_NONE, {Kind::ToggleFullscreen, {}}},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {Kind::ToggleFullscreen, {}}},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, {Kind::ToggleFullscreen, {}}},
  };
  // The false argument marks a first press; held keys are covered by the next test.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(TranslateKeyDown(Keysym(c.key, c.mod), false), c.expected) << c.name;
  }
}

// With the repeat argument true, arrows and Backspace still give their strings, while a modifier
// that gave Key("") on its first press now gives nothing. Otherwise holding Shift would send a
// stream of empty keys.
TEST(KeyTranslation, HeldKeysRepeatButHeldModifiersDoNot) {
  EXPECT_EQ(TranslateKeyDown(Keysym(SDLK_UP), true), Key(Ext('H')));
  EXPECT_EQ(TranslateKeyDown(Keysym(SDLK_BACKSPACE), true), Key("\b"));
  EXPECT_EQ(TranslateKeyDown(Keysym(SDLK_LSHIFT, KMOD_LSHIFT), true), KeyAction{});
  EXPECT_EQ(TranslateKeyDown(Keysym(SDLK_LALT, KMOD_LALT), true), KeyAction{});
  // A held F11 must not flicker between window and fullscreen.
  EXPECT_EQ(TranslateKeyDown(Keysym(SDLK_F11), true), KeyAction{});
}

// The expected list has one string for each character that becomes a key, in typing order, and is
// empty when none does.
struct TextCase {
  const char* name;
  const char* utf8;
  Uint16 mod;
  std::vector<std::string> expected;
};

// Input is UTF-8, so the two bytes of ü must become the single byte 0x81. A character without a
// key is skipped and the rest goes on: a€b gives a and b. Left Alt suppresses text but right Alt
// must not, since AltGr is how some layouts type @. A carriage return is dropped because Enter
// already comes from TranslateKeyDown.
TEST(KeyTranslation, TypedTextBecomesCodePage437Keys) {
  const std::vector<TextCase> cases = {
      {"letter", "f", KMOD_NONE, {"f"}},
      {"capital", "F", KMOD_LSHIFT, {"F"}},
      {"umlaut", "ü", KMOD_NONE, {"\x81"}},
      {"ring", "å", KMOD_NONE, {"\x86"}},
      {"sharp s", "ß", KMOD_NONE, {"\xe1"}},
      {"capital umlaut", "Ä", KMOD_RSHIFT, {"\x8e"}},
      {"several at once", "ab", KMOD_NONE, {"a", "b"}},
      {"AltGr types", "@", KMOD_RALT, {"@"}},
      {"Num Lock digit", "8", KMOD_NUM, {"8"}},
      {"held Alt types nothing", "f", KMOD_LALT, {}},
      {"no code page 437 form", "€", KMOD_NONE, {}},
      {"a glyph of a control code is no key", "☺", KMOD_NONE, {}},
      {"control character", "\r", KMOD_NONE, {}},
      {"only the known ones of a mixture", "a€b", KMOD_NONE, {"a", "b"}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TranslateText(c.utf8, c.mod), c.expected) << c.name;
}

}  // namespace
}  // namespace tw
