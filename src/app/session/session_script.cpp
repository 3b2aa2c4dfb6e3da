#include "app/session/session_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/pc_keys.h"
#include "text/cp437.h"

namespace tw {
namespace {

struct Name {
  std::string_view name;
  std::string key;
};

std::string Pc(PcKey key) { return PcKeyString(key, {}); }

// The keys without a character are the PC's, as every keyboard gives them;
// shift alone is a press that enters nothing.
const std::array<Name, 28>& Names() {
  static const std::array<Name, 28> names = {{
      {"enter", Pc(PcKey::Enter)},   {"esc", Pc(PcKey::Escape)},    {"backspace", Pc(PcKey::Backspace)},
      {"tab", Pc(PcKey::Tab)},       {"space", " "},                {"up", Pc(PcKey::Up)},
      {"down", Pc(PcKey::Down)},     {"left", Pc(PcKey::Left)},     {"right", Pc(PcKey::Right)},
      {"home", Pc(PcKey::Home)},     {"end", Pc(PcKey::End)},       {"pgup", Pc(PcKey::PageUp)},
      {"pgdn", Pc(PcKey::PageDown)}, {"ins", Pc(PcKey::Insert)},    {"del", Pc(PcKey::Delete)},
      {"f1", Pc(PcKey::F1)},         {"f2", Pc(PcKey::F2)},         {"f3", Pc(PcKey::F3)},
      {"f4", Pc(PcKey::F4)},         {"f5", Pc(PcKey::F5)},         {"f6", Pc(PcKey::F6)},
      {"f7", Pc(PcKey::F7)},         {"f8", Pc(PcKey::F8)},         {"f9", Pc(PcKey::F9)},
      {"f10", Pc(PcKey::F10)},       {"f11", Pc(PcKey::F11)},       {"f12", Pc(PcKey::F12)},
      {"shift", ""},
  }};
  return names;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::optional<long> Count(std::string_view word) {
  long n = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (ec != std::errc() || end != word.data() + word.size() || n < 0) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::string> NamedKey(std::string_view name) {
  for (const Name& n : Names())
    if (n.name == name) return n.key;
  if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(name.data() + 2, name.data() + 4, value, 16);
    if (ec == std::errc() && end == name.data() + 4) return std::string(1, static_cast<char>(value));
  }
  return std::nullopt;
}

std::vector<ScriptStep> ParseSessionScript(std::string_view text, std::optional<ScriptError>& error) {
  std::vector<ScriptStep> steps;
  error.reset();
  int number = 0;
  const auto fail = [&](std::string fault) {
    error = ScriptError{number, std::move(fault)};
    steps.clear();
    return steps;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    std::size_t blank = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, blank);
    if (word == "type") {
      // Everything after the first blank, exactly: leading blanks are typed too.
      const std::size_t first = raw.find_first_of(" \t", raw.find("type"));
      const std::string_view typed = first == std::string_view::npos ? std::string_view{} : raw.substr(first + 1);
      if (typed.empty()) return fail("type needs a text");
      for (std::size_t i = 0; i < typed.size();) {
        const char32_t c = cp437::DecodeUtf8(typed, i);
        const auto byte = c == 0xFFFD ? std::nullopt : cp437::FromUnicode(c);
        if (!byte) return fail("a character that code page 437 does not have");
        steps.push_back({ScriptStep::Kind::Key, std::string(1, static_cast<char>(*byte)), 0, {}, number});
      }
    } else if (word == "key") {
      const auto names = Words(line.substr(3));
      if (names.empty()) return fail("key needs a key name");
      for (const std::string_view name : names) {
        const auto key = NamedKey(name);
        if (!key) return fail("unknown key name \"" + std::string(name) + "\"");
        steps.push_back({ScriptStep::Kind::Key, *key, 0, {}, number});
      }
    } else if (word == "none") {
      const auto args = Words(line.substr(4));
      const auto n = args.size() == 1 ? Count(args[0]) : std::nullopt;
      if (!n) return fail("none needs one count, a whole number of 0 or more");
      if (*n > 0) steps.push_back({ScriptStep::Kind::None, {}, *n, {}, number});
    } else if (word == "idle") {
      if (line != "idle") return fail("idle takes nothing after it");
      steps.push_back({ScriptStep::Kind::Idle, {}, 0, {}, number});
    } else if (word == "dump") {
      const auto args = Words(line.substr(4));
      if (args.size() != 1) return fail("dump needs one name");
      const std::string_view name = args[0];
      if (name.find('/') != std::string_view::npos || name == "." || name == "..")
        return fail("a dump name is a plain file name, without a directory");
      steps.push_back({ScriptStep::Kind::Dump, {}, 0, std::string(name), number});
    } else {
      return fail("unknown instruction \"" + std::string(word) + "\"");
    }
  }
  return steps;
}

}  // namespace tw
