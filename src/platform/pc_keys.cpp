#include "platform/pc_keys.h"

#include <array>

#include "text/cp437.h"

namespace tw {
namespace {

// A key's code: a character 1-255, or kScan + a PC scan code for the two-byte
// form. 0 in a modifier's column: as without the modifier.
constexpr int kScan = 0x100;
constexpr int Scan(int code) { return kScan + code; }

struct Codes {
  int plain, shift, ctrl, alt;
};

// In the order of PcKey.
constexpr std::array<Codes, 26> kCodes = {{
    {13, 0, 10, 0},                                        // Enter
    {27, 0, 0, 0},                                         // Esc
    {8, 0, 127, 0},                                        // Backspace
    {9, Scan(0x0F), 0, 0},                                 // Tab
    {Scan(0x48), 0, 0, 0},                                 // Up
    {Scan(0x50), 0, 0, 0},                                 // Down
    {Scan(0x4B), 0, Scan(0x73), 0},                        // Left
    {Scan(0x4D), 0, Scan(0x74), 0},                        // Right
    {Scan(0x47), 0, Scan(0x77), 0},                        // Home
    {Scan(0x4F), 0, Scan(0x75), 0},                        // End
    {Scan(0x49), 0, Scan(0x84), 0},                        // PgUp
    {Scan(0x51), 0, Scan(0x76), 0},                        // PgDn
    {Scan(0x52), 0, 0, 0},                                 // Ins
    {Scan(0x53), 0, 0, 0},                                 // Del
    {Scan(0x3B), Scan(0x54), Scan(0x5E), Scan(0x68)},      // F1
    {Scan(0x3C), Scan(0x55), Scan(0x5F), Scan(0x69)},      // F2
    {Scan(0x3D), Scan(0x56), Scan(0x60), Scan(0x6A)},      // F3
    {Scan(0x3E), Scan(0x57), Scan(0x61), Scan(0x6B)},      // F4
    {Scan(0x3F), Scan(0x58), Scan(0x62), Scan(0x6C)},      // F5
    {Scan(0x40), Scan(0x59), Scan(0x63), Scan(0x6D)},      // F6
    {Scan(0x41), Scan(0x5A), Scan(0x64), Scan(0x6E)},      // F7
    {Scan(0x42), Scan(0x5B), Scan(0x65), Scan(0x6F)},      // F8
    {Scan(0x43), Scan(0x5C), Scan(0x66), Scan(0x70)},      // F9
    {Scan(0x44), Scan(0x5D), Scan(0x67), Scan(0x71)},      // F10
    {Scan(0x85), Scan(0x87), Scan(0x89), Scan(0x8B)},      // F11
    {Scan(0x86), Scan(0x88), Scan(0x8A), Scan(0x8C)},      // F12
}};
static_assert(kCodes.size() == static_cast<std::size_t>(PcKey::F12) + 1);

std::string KeyOfCode(int code) {
  if (code >= kScan) return std::string{'\0', static_cast<char>(code - kScan)};
  return std::string(1, static_cast<char>(code));
}

}  // namespace

std::string PcKeyString(PcKey key, PcModifiers held) {
  const Codes& c = kCodes[static_cast<std::size_t>(key)];
  const int code = held.alt ? c.alt : held.ctrl ? c.ctrl : held.shift ? c.shift : 0;
  return KeyOfCode(code != 0 ? code : c.plain);
}

std::string ControlLetterKey(char32_t letter) {
  if (letter >= U'a' && letter <= U'z') return KeyOfCode(static_cast<int>(letter - U'a') + 1);
  if (letter >= U'A' && letter <= U'Z') return KeyOfCode(static_cast<int>(letter - U'A') + 1);
  return {};
}

std::vector<std::string> TypedKeys(std::string_view utf8) {
  std::vector<std::string> keys;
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
