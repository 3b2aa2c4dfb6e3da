// The seven languages of the game and the one-letter code GameState::Language holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// In the order of the rows on the language screen, which is also the order in
// which every screen tests the letter.
enum class Language : std::uint8_t {
  German,            // D
  English,           // E
  French,            // F
  NorthFrisian,      // A
  WestFrisian,       // Y
  Dutch,             // N
  SaterlandFrisian,  // S
};

inline constexpr std::size_t kLanguageCount = 7;

inline constexpr std::array<Language, kLanguageCount> kLanguages = {
    Language::German,      Language::English, Language::French,           Language::NorthFrisian,
    Language::WestFrisian, Language::Dutch,   Language::SaterlandFrisian,
};

inline constexpr std::array<char, kLanguageCount> kLanguageLetters = {'D', 'E', 'F', 'A', 'Y', 'N', 'S'};

constexpr std::size_t LanguageIndex(Language language) { return static_cast<std::size_t>(language); }

// The upper-case letter of a language.
constexpr char LanguageLetter(Language language) { return kLanguageLetters[LanguageIndex(language)]; }

// The text GameState::Language holds for a language: its letter alone.
inline std::string LanguageCode(Language language) { return std::string(1, LanguageLetter(language)); }

// The language of a stored code: exactly one upper-case letter of the seven.
// Anything else (lower case, two characters, empty) is no language: after
// start-up there is no default to fall back on.
constexpr std::optional<Language> LanguageFromLetter(std::string_view code) {
  if (code.size() != 1) return std::nullopt;
  for (Language language : kLanguages)
    if (LanguageLetter(language) == code[0]) return language;
  return std::nullopt;
}

// The language a key on the language screen picks: its letter in either case.
constexpr std::optional<Language> LanguageFromKey(std::string_view key) {
  if (key.size() != 1) return std::nullopt;
  const char c = key[0];
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return LanguageFromLetter(std::string_view(&upper, 1));
}

// The row of the language screen that offers a language, e.g. "F - Français",
// in code page 437.
std::string_view LanguageScreenRow(Language language);

}  // namespace tw
