#include "platform/web/web_keys.h"

#include <array>
#include <vector>

#include "platform/pc_keys.h"
#include "text/cp437.h"

namespace tw {
namespace {

struct NamedKey {
  std::string_view name;
  PcKey pc;
};

// The key names of the UI Events standard, and the older ones some browsers
// still send for the cursor keys and Esc. Tab is not among them: the game
// has no use for it, and on a page it moves the focus (to the records, the
// on-screen keys), which a player with a keyboard alone needs.
constexpr std::array<NamedKey, 30> kNamedKeys = {{
    {"Enter", PcKey::Enter},         {"Escape", PcKey::Escape},       {"Esc", PcKey::Escape},
    {"Backspace", PcKey::Backspace}, {"ArrowUp", PcKey::Up},          {"Up", PcKey::Up},
    {"ArrowDown", PcKey::Down},      {"Down", PcKey::Down},           {"ArrowLeft", PcKey::Left},
    {"Left", PcKey::Left},           {"ArrowRight", PcKey::Right},    {"Right", PcKey::Right},
    {"Home", PcKey::Home},           {"End", PcKey::End},             {"PageUp", PcKey::PageUp},
    {"PageDown", PcKey::PageDown},   {"Insert", PcKey::Insert},       {"Delete", PcKey::Delete},
    {"Del", PcKey::Delete},          {"F1", PcKey::F1},               {"F2", PcKey::F2},
    {"F3", PcKey::F3},               {"F4", PcKey::F4},               {"F5", PcKey::F5},
    {"F6", PcKey::F6},               {"F7", PcKey::F7},               {"F8", PcKey::F8},
    {"F9", PcKey::F9},               {"F10", PcKey::F10},             {"F12", PcKey::F12},
}};

// Reload, fullscreen and the developer tools stay the browser's; the keys
// still reach the game, as they would in the window.
constexpr std::array<std::string_view, 3> kBrowserOwn = {"F5", "F11", "F12"};

constexpr std::array<std::string_view, 4> kModifierKeys = {"Shift", "Control", "Alt", "AltGraph"};

// One character, as a key name of a character is.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::size_t i = 0;
  const char32_t c = cp437::DecodeUtf8(key, i);
  if (i != key.size()) return std::nullopt;
  return c;
}

}  // namespace

BrowserKeyAction TranslateBrowserKey(const BrowserKey& press) {
  for (std::string_view modifier : kModifierKeys)
    if (press.key == modifier) {
      if (press.repeat) return {};
      return {std::string(), false};
    }

  // AltGr arrives as Ctrl and Alt together on some systems; it types.
  const bool ctrl = press.ctrl && !press.altGraph;
  const bool alt = press.alt && !press.altGraph;
  if (ctrl || press.meta) return {};

  bool ownedByBrowser = false;
  for (std::string_view own : kBrowserOwn) ownedByBrowser = ownedByBrowser || press.key == own;

  for (const NamedKey& k : kNamedKeys) {
    if (press.key != k.name) continue;
    return {PcKeyString(k.pc, {press.shift, false, alt}), !ownedByBrowser};
  }
  if (ownedByBrowser) return {};

  const std::optional<char32_t> c = SingleCharacter(press.key);
  // Alt and a character is no key (the window's left Alt); the browser may
  // have a menu on it.
  if (!c || alt) return {};
  const std::vector<std::string> typed = TypedKeys(press.key);
  if (typed.empty()) return {};
  return {typed.front(), true};
}

}  // namespace tw
