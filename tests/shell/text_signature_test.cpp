// The signature check of the help and background texts: where the samples
// fall, what cannot be sampled, and the shipped texts against the signatures
// the program holds.
#include "shell/text_signature.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "catalogue/language.h"
#include "platform/directory_files.h"
#include "tests/platform/memory_files.h"

namespace tw::testing {
namespace {

TEST(TextSampleTest, NinePositionsSpreadOverTheTextWithoutItsLastByte) {
  struct Case {
    const char* what;
    std::string content;
    double divisor;
    std::optional<std::string> sample;
  };
  const Case cases[] = {
      // floor(i × 20 / 9.75) = 2, 4, 6, 8, 10, 12, 14, 16, 18
      {"twenty bytes", "ABCDEFGHIJKLMNOPQRST", kSampleDivisor, "BDFHJLNPR"},
      // 39 / 9.75 is exactly 4: the positions are 4, 8, … 36
      {"a length that divides evenly", "abcdefghijklmnopqrstuvwxyz0123456789ABC", kSampleDivisor, "dhlptx159"},
      // positions 2, 4, 7, 9, 12, 14, 17, 19, 22 of four lines "line" with CR LF
      {"line ends are characters like any other", "line\r\nline\r\nline\r\nline\r\n", kSampleDivisor,
       "ieln\ni\rle"},
      {"the shortest text: the first position is 1", "0123456789", kSampleDivisor, "012345678"},
      {"one byte too short: the first position is 0", "012345678", kSampleDivisor, std::nullopt},
      {"empty", "", kSampleDivisor, std::nullopt},
      {"one byte", "x", kSampleDivisor, std::nullopt},
      // With D = 10 the ninth position of ten bytes is the ninth byte;
      // with D = 9 it would be the tenth, the last, which is left out.
      {"the last byte may not be sampled", "0123456789", 10, "012345678"},
      {"a position on the last byte fails", "0123456789", 9, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TextSample(c.content, c.divisor), c.sample) << c.what;
}

TEST(TextSampleTest, OnlyTheSampledCharactersCount) {
  const std::string text = "ABCDEFGHIJKLMNOPQRST";
  const std::string sample = *TextSample(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] = '*';
    const bool sampled = i % 2 == 1 && i < 18;  // positions 2, 4, … 18
    EXPECT_EQ(TextSample(changed) != sample, sampled) << "byte " << i + 1;
  }
}

TEST(SignatureCheckTest, AFilePassesOnlyWhenItCanBeReadAndItsSampleMatches) {
  MemoryFiles files;
  files.files["TALHELPE.DOS"] = "ABCDEFGHIJKLMNOPQRST";
  files.files["short.dos"] = "ABC";
  files.files["empty.dos"] = "";
  EXPECT_TRUE(PassesSignatureCheck(files, "TALHELPE.DOS", "BDFHJLNPR"));
  // Found as the pager finds it, whatever the case of its name.
  EXPECT_TRUE(PassesSignatureCheck(files, "talhelpe.dos", "BDFHJLNPR"));
  EXPECT_FALSE(PassesSignatureCheck(files, "talhelpe.dos", "BDFHJLNPQ"));
  EXPECT_FALSE(PassesSignatureCheck(files, "talhelpe.dos", "BDFHJLNP"));
  EXPECT_FALSE(PassesSignatureCheck(files, "talhelpe.dos", ""));
  EXPECT_FALSE(PassesSignatureCheck(files, "missing.dos", ""));
  EXPECT_FALSE(PassesSignatureCheck(files, "short.dos", ""));
  EXPECT_FALSE(PassesSignatureCheck(files, "empty.dos", ""));
}

TEST(TextFilesTest, EachLanguageHasItsOwnHelpAndBackgroundFile) {
  const char* const help[] = {"talhelpd.dos", "talhelpe.dos", "talhelpf.dos", "talhelfa.dos",
                              "talhelfy.dos", "talhelpn.dos", "talhelps.dos"};
  const char* const background[] = {"talbackd.dos", "talbacke.dos", "talbackf.dos", "talbacfa.dos",
                                    "talbacfy.dos", "talbackn.dos", "talbacks.dos"};
  for (Language language : kLanguages) {
    EXPECT_EQ(TextFileName(TextKind::Help, language), help[LanguageIndex(language)]);
    EXPECT_EQ(TextFileName(TextKind::Background, language), background[LanguageIndex(language)]);
  }
}

// The texts in data/ are the ones the game ships: each must pass with the
// signature the program holds, so that an edited text cannot ship with a
// stale one (textsig prints the new signatures).
TEST(ShippedTextsTest, EveryShippedTextPassesItsSignatureCheck) {
  DirectoryFiles data(TALERWERK_DATA_DIR);
  std::set<std::string> signatures;
  for (TextKind kind : {TextKind::Help, TextKind::Background}) {
    for (Language language : kLanguages) {
      const std::string name(TextFileName(kind, language));
      SCOPED_TRACE(name);
      std::string error;
      const auto content = data.Read(name, &error);
      ASSERT_TRUE(content) << error;
      const auto sample = TextSample(*content);
      ASSERT_TRUE(sample) << "too short to be sampled";
      EXPECT_EQ(*sample, TextSignature(kind, language)) << "signature is stale; run tools/textsig on data/";
      EXPECT_TRUE(PassesSignatureCheck(data, name, TextSignature(kind, language)));
      signatures.insert(*sample);
    }
  }
  // Fourteen different texts give fourteen different signatures, so that no
  // file passes in another file's place.
  EXPECT_EQ(signatures.size(), 2 * kLanguageCount);
}

}  // namespace
}  // namespace tw::testing
