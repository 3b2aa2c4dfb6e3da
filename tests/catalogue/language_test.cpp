#include "catalogue/language.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace tw {
namespace {

TEST(Language, LettersInScreenOrderRoundTripThroughTheStoredCode) {
  const std::string order = "DEFAYNS";
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const Language language = kLanguages[i];
    EXPECT_EQ(LanguageIndex(language), i);
    EXPECT_EQ(LanguageLetter(language), order[i]);
    EXPECT_EQ(LanguageCode(language), std::string(1, order[i]));
    EXPECT_EQ(LanguageFromLetter(LanguageCode(language)), language);
  }
  EXPECT_EQ(LanguageFromLetter("A"), Language::NorthFrisian);
  EXPECT_EQ(LanguageFromLetter("Y"), Language::WestFrisian);
  EXPECT_EQ(LanguageFromLetter("S"), Language::SaterlandFrisian);
}

TEST(Language, StoredCodeIsOneUpperCaseLetterOfTheSeven) {
  for (const char* bad : {"", "d", "e", "X", "G", "DE", " D", "D ", "\x1b"})
    EXPECT_FALSE(LanguageFromLetter(bad).has_value()) << '"' << bad << '"';
}

TEST(Language, KeyOnTheLanguageScreenPicksItsLetterInEitherCase) {
  EXPECT_EQ(LanguageFromKey("d"), Language::German);
  EXPECT_EQ(LanguageFromKey("e"), Language::English);
  EXPECT_EQ(LanguageFromKey("F"), Language::French);
  EXPECT_EQ(LanguageFromKey("a"), Language::NorthFrisian);
  EXPECT_EQ(LanguageFromKey("y"), Language::WestFrisian);
  EXPECT_EQ(LanguageFromKey("N"), Language::Dutch);
  EXPECT_EQ(LanguageFromKey("s"), Language::SaterlandFrisian);

  int accepted = 0;
  for (int c = 0; c < 256; ++c) {
    const std::string key(1, static_cast<char>(c));
    if (LanguageFromKey(key)) ++accepted;
  }
  EXPECT_EQ(accepted, 14);
  // A key without a character arrives as code 0 and a scan code.
  EXPECT_FALSE(LanguageFromKey(std::string("\0\x20", 2)).has_value());  // Alt+D
  EXPECT_FALSE(LanguageFromKey("").has_value());
  EXPECT_FALSE(LanguageFromKey("dd").has_value());
}

TEST(Language, ScreenRowsInCodePage437) {
  EXPECT_EQ(LanguageScreenRow(Language::German), "D - Deutsch");
  EXPECT_EQ(LanguageScreenRow(Language::French), "F - Fran\x87" "ais");
  EXPECT_EQ(LanguageScreenRow(Language::NorthFrisian), "A - Frasch");
  EXPECT_EQ(LanguageScreenRow(Language::SaterlandFrisian), "S - Seeltersk");
  for (Language language : kLanguages) {
    const std::string_view row = LanguageScreenRow(language);
    ASSERT_GE(row.size(), 5u);
    EXPECT_EQ(row[0], LanguageLetter(language));
    EXPECT_EQ(row.substr(1, 3), " - ");
  }
}

}  // namespace
}  // namespace tw
