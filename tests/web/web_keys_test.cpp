// Key presses in a web page → the key strings the game reads, and which
// presses the page keeps from the browser.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

// Checks TranslateBrowserKey from the outside: the first test runs a table of single presses and
// compares both the key string and the keepFromBrowser flag, the second sets repeat and compares
// the key string alone. Expected strings for keys without a character are built by Ext as two
// bytes, a zero and then a scan code, so Up is a zero followed by 'H'. The braces matter there,
// because a string made from a plain "\0H" literal would end at the zero and come out empty.
std::string Ext(char scan) { return std::string{'\0', scan}; }

struct Held {
  // Everything defaults to false, so a row names just what is held, and designated initializers
  // must follow this order. No row in the table sets repeat; the second test covers it.
  bool shift = false, ctrl = false, alt = false, meta = false, altGraph = false, repeat = false;
};

struct Case {
  const char* name;
  const char* key;
  Held held;
  // No value and an empty string are different results: Shift alone expects "", while Caps Lock
  // expects std::nullopt.
  std::optional<std::string> expected;
  // Independent of expected: F5 gives the game a key string, yet this is false because the browser
  // must still see the press.
  bool kept;
};

TEST(BrowserKeys, GiveTheWindowsKeysAndLeaveTheBrowserItsShortcuts) {
  const Held none;
  const Held shift{.shift = true};
  const Held ctrl{.ctrl = true};
  const Held alt{.alt = true};
  const std::vector<Case> cases = {
      {"Enter", "Enter", none, "\r", true},
      {"Esc", "Escape", none, "\x1b", true},
      {"old name of Esc", "Esc", none, "\x1b", true},
      {"Backspace", "Backspace", none, "\b", true},
      {"Tab moves the focus", "Tab", none, std::nullopt, false},
      {"Shift+Tab moves the focus back", "Tab", shift, std::nullopt, false},
      {"Up", "ArrowUp", none, Ext('H'), true},
      {"Down", "ArrowDown", none, Ext('P'), true},
      {"Left", "ArrowLeft", none, Ext('K'), true},
      {"Right", "ArrowRight", none, Ext('M'), true},
      {"old name of Up", "Up", none, Ext('H'), true},
      {"Home", "Home", none, Ext('G'), true},
      {"End", "End", none, Ext('O'), true},
      {"PgUp", "PageUp", none, Ext('I'), true},
      {"PgDn", "PageDown", none, Ext('Q'), true},
      {"Ins", "Insert", none, Ext('R'), true},
      {"Del", "Delete", none, Ext('S'), true},
      {"F1", "F1", none, Ext(';'), true},
      {"F10", "F10", none, Ext('D'), true},
      {"Shift+F1", "F1", shift, Ext('T'), true},
      {"Alt+F1", "F1", alt, Ext('h'), true},
      {"letter", "f", none, "f", true},
      {"capital", "F", shift, "F", true},
      {"digit", "5", none, "5", true},
      {"space", " ", none, " ", true},
      {"umlaut", "ü", none, "\x81", true},
      {"sharp s", "ß", none, "\xe1", true},
      {"capital umlaut", "Ä", shift, "\x8e", true},
      {"AltGr types, also as Ctrl and Alt", "@", {.ctrl = true, .alt = true, .altGraph = true}, "@", true},
      {"Shift alone", "Shift", shift, "", false},
      {"Ctrl alone", "Control", ctrl, "", false},
      {"Alt alone", "Alt", alt, "", false},
      {"AltGr alone", "AltGraph", {.altGraph = true}, "", false},
      {"reload stays the browser's", "F5", none, Ext('?'), false},
      {"developer tools stay the browser's", "F12", none, Ext(static_cast<char>(0x86)), false},
      {"fullscreen is the browser's", "F11", none, std::nullopt, false},
      {"Ctrl+R is the browser's", "r", ctrl, std::nullopt, false},
      {"Ctrl+Left is the browser's", "ArrowLeft", ctrl, std::nullopt, false},
      {"Meta+Q is the browser's", "q", {.meta = true}, std::nullopt, false},
      {"Meta alone", "Meta", {.meta = true}, std::nullopt, false},
      {"Alt+f is no key", "f", alt, std::nullopt, false},
      {"Caps Lock", "CapsLock", none, std::nullopt, false},
      {"dead key", "Dead", none, std::nullopt, false},
      {"input method at work", "Process", none, std::nullopt, false},
      {"unknown key", "Unidentified", none, std::nullopt, false},
      {"no code page 437 form", "€", none, std::nullopt, false},
      {"a glyph of a control code is no key", "☺", none, std::nullopt, false},
      {"nothing at all", "", none, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The flags are passed by position and are all bool, so two swapped ones would still compile
    // and just test the wrong modifier.
    BrowserKey press{c.key, c.held.shift, c.held.ctrl, c.held.alt, c.held.meta, c.held.altGraph, c.held.repeat};
    const BrowserKeyAction action = TranslateBrowserKey(press);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    EXPECT_EQ(action.key, c.expected) << c.name;
    EXPECT_EQ(action.keepFromBrowser, c.kept) << c.name;
  }
}

TEST(BrowserKeys, HeldKeysRepeatButHeldModifiersDoNot) {
  BrowserKey up{"ArrowUp"};
  up.repeat = true;
  EXPECT_EQ(TranslateBrowserKey(up).key, Ext('H'));
  BrowserKey letter{"f"};
  letter.repeat = true;
  EXPECT_EQ(TranslateBrowserKey(letter).key, "f");
  BrowserKey shift{"Shift"};
  shift.shift = shift.repeat = true;
  // The same key without repeat expects "" in the table above; once repeating, it must give no
  // value at all.
  EXPECT_EQ(TranslateBrowserKey(shift).key, std::nullopt);
}

}  // namespace
}  // namespace tw
