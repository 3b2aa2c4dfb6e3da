#include "catalogue/message_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "text/cp437.h"

namespace tw {
namespace {

using L = Language;

std::string Text(Message entry, Language language) { return std::string(MessageCatalogue::text(entry, language)); }

std::vector<std::string> LinesOf(MessageLines entry, Language language) {
  std::vector<std::string> out;
  for (std::string_view line : MessageCatalogue::lines(entry, language)) out.emplace_back(line);
  return out;
}

// Expected texts are written in UTF-8 with ↵ for the return-key symbol and
// converted at run time, apart from the catalogue's compile-time path.
std::string Cp(std::string_view utf8) { return Utf8ToCp437(utf8); }

struct ExactCase {
  const char* what;
  Message entry;
  Language language;
  const char* utf8;
  std::size_t length;
};

// The texts whose length or bytes the screen layouts depend on.
const ExactCase kExactCases[] = {
    {"German key line", Message::KeyLegend, L::German,
     "Q = halt    F = schnell          J  A  H  R  E    R = Wiederanfang    L = Liste", 79},
    {"English key line", Message::KeyLegend, L::English,
     "Q = quit   F = fast              Y  E  A  R  S       R = restart  L = Scorelist", 79},
    {"French key line", Message::KeyLegend, L::French,
     "Q = quitter  F = rapide             A  N  S        R = recommencer     L = rôle", 79},
    {"North Frisian key line", Message::KeyLegend, L::NorthFrisian,
     "Q = hüülj   F = gau            I  I  R  N  G  E     R = wi-önjfång     L = list", 79},
    {"West Frisian key line", Message::KeyLegend, L::WestFrisian,
     "Q = stop    F = hurd          J  I  E  R  R  E  N    R = op 'e nij     L = list", 79},
    {"Dutch key line", Message::KeyLegend, L::Dutch,
     "Q = stop    F = snel             J  A  R  E  N         R = opnieuw    L = lijst", 79},
    {"Saterland Frisian key line", Message::KeyLegend, L::SaterlandFrisian,
     "Q = hoolt   F = gaau             J  I  E  R  E     R = Wierounfang    L = Liste", 79},
    {"German menu prompt line 2, the level digit lands in column 40", Message::MenuPromptLine2, L::German,
     "betätige ↵ENTER für ungeänderte Stufe ", 39},
    {"Dutch menu prompt line 2 starts with the symbol", Message::MenuPromptLine2, L::Dutch,
     "↵ENTER in voor onveranderd niveau", 34},
    {"North Frisian name prompt wraps its last blank", Message::NamePrompt, L::NorthFrisian,
     "Wees so gödj an tip Dan noome än ↵ENTER ", 41},
    {"English name prompt", Message::NamePrompt, L::English, "   Please type your name and ↵ENTER: ", 38},
    {"French name prompt", Message::NamePrompt, L::French, "   Tape votre nom et ↵ENTRÉE s.v.p.: ", 38},
    {"English score-list hint", Message::ScoreListHint, L::English, "  To redraw old file type Nr and ENTER.", 39},
    {"English score-list header", Message::ScoreListHeader, L::English, " Name      Date     Time Level Score Nr", 39},
    {"English help failure line 2", Message::HelpFailureLine2, L::English, "TALHELPE.DOS ", 13},
    {"English background failure line 2", Message::BackgroundFailureLine2, L::English, "TALBACKE.DOS", 12},
    {"English failure last line", Message::TextFailureLastLine, L::English, "Please press ↵ENTER", 20},
    {"German range message", Message::MenuRangeMessage, L::German, "Bitte im Bereich 1-9 ", 21},
    {"English settings title", Message::SettingsTitle, L::English, "                        SETTING", 31},
    {"English sound item 2", Message::SoundBeepAndTriumph, L::English, "         2. Beep and Triumph (normal)", 37},
    {"English archive word", Message::ChartArchiveWord, L::English, "REDRAW Plot", 11},
    {"English score word", Message::ChartScoreWord, L::English, "SCORE ", 6},
    {"English level name", Message::LevelName1, L::English, " LEVEL 1", 8},
    {"French level name", Message::LevelName4, L::French, "NIVEAU  4", 9},
    {"English usurper line", Message::ReviewUsurper, L::English,
     "                      A USURPER HAS TAKEN POWER BY FORCE!!", 58},
    {"English closing instruction names the L key", Message::ReviewClosingInstruction, L::English,
     "Return to the game screen by pressing ↵ENTER or press 'L' for scorelist", 72},
    {"English curve-letter question ends in a blank", Message::SettingsCurveLetterQuestion, L::English,
     "Do you want the curves to be labeled? Type 'y' or 'n' ", 54},
    {"West Frisian review score label", Message::ReviewScoreLabel, L::WestFrisian, "stân ", 5},
    {"West Frisian period score label", Message::PeriodScoreLabel, L::WestFrisian, "Stân ", 5},
    {"Dutch review score label", Message::ReviewScoreLabel, L::Dutch, "stân ", 5},
    {"Dutch period score label", Message::PeriodScoreLabel, L::Dutch, "Stand ", 6},
};

TEST(MessageCatalogue, TextsTheLayoutsDependOn) {
  for (const ExactCase& c : kExactCases) {
    SCOPED_TRACE(c.what);
    const std::string text = Text(c.entry, c.language);
    EXPECT_EQ(text, Cp(c.utf8));
    EXPECT_EQ(text.size(), c.length);
  }
}

TEST(MessageCatalogue, ReturnKeySymbolIsTheTwoGlyphBytes) {
  EXPECT_EQ(Text(Message::NamePrompt, L::English), std::string("   Please type your name and \x1b\xd9" "ENTER: "));
  EXPECT_EQ(Text(Message::NamePrompt, L::German), std::string("    Bitte tipp Ihr Name und \x1b\xd9" "ENTER: "));
  EXPECT_EQ(Text(Message::NamePrompt, L::French),
            std::string("   Tape votre nom et \x1b\xd9" "ENTR\x90" "E s.v.p.: "));
  EXPECT_EQ(Text(Message::MenuPromptLine2, L::SaterlandFrisian).substr(0, 7), std::string("\x1b\xd9" "ENTER"));
  EXPECT_EQ(Text(Message::ReviewImagineBeforeNumber, L::German).find('\x1b'), std::string::npos);
}

TEST(MessageCatalogue, OnlyTheEnglishScoreListHintLacksTheReturnKeySymbol) {
  for (Language language : kLanguages) {
    const bool has = Text(Message::ScoreListHint, language).find(kReturnSymbol) != std::string::npos;
    EXPECT_EQ(has, language != L::English) << LanguageLetter(language);
  }
}

TEST(MessageCatalogue, KeyLinesLeaveTheColourKeyColumnsBlank) {
  // Drawn from column 2; "O" and "P" go into columns 27 and 28.
  for (Language language : kLanguages) {
    const std::string line = Text(Message::KeyLegend, language);
    ASSERT_EQ(line.size(), 79u) << LanguageLetter(language);
    EXPECT_EQ(line.substr(27 - 2, 2), "  ") << LanguageLetter(language);
    EXPECT_EQ(line.substr(0, 4), "Q = ") << LanguageLetter(language);
  }
}

struct SharedCase {
  const char* what;
  Message entry;
  Language shows;
  Language borrowedFrom;
  const char* utf8;
};

// Where a language shows another language's words, both texts are the same bytes.
const SharedCase kSharedCases[] = {
    {"Saterland Frisian item 7", Message::MenuScoreList, L::SaterlandFrisian, L::German, "7. Spielstand-liste"},
    {"French production", Message::CurveProduction, L::French, L::English, "production"},
    {"French subsidies", Message::CurveSubsidies, L::French, L::English, "subventions "},
    {"Dutch productivity", Message::CurveProductivity, L::Dutch, L::WestFrisian, "Produktiviteit"},
    {"Saterland Frisian productivity", Message::CurveProductivity, L::SaterlandFrisian, L::German, "Produktivität"},
    {"Saterland Frisian production", Message::CurveProduction, L::SaterlandFrisian, L::German, "Produktion"},
    {"French sound item 4", Message::SoundTone, L::French, L::German, "         4. Ton"},
    {"Dutch sound item 4", Message::SoundTone, L::Dutch, L::NorthFrisian, "         4. Toon"},
    {"Saterland Frisian sound item 4", Message::SoundTone, L::SaterlandFrisian, L::NorthFrisian, "         4. Toon"},
    {"Saterland Frisian sound item 3", Message::SoundMusic, L::SaterlandFrisian, L::German, "         3. Musik"},
    {"Saterland Frisian first trade prompt", Message::TradeSubsidiesPrompt, L::SaterlandFrisian, L::English,
     "Maximum Subvention? "},
    {"Dutch level names", Message::LevelName2, L::Dutch, L::French, "NIVEAU  2"},
    {"Dutch score word", Message::ChartScoreWord, L::Dutch, L::German, "STAND"},
    {"Saterland Frisian score word", Message::ChartScoreWord, L::SaterlandFrisian, L::German, "STAND"},
};

TEST(MessageCatalogue, LanguagesThatBorrowAnotherLanguagesText) {
  for (const SharedCase& c : kSharedCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.entry, c.shows), Cp(c.utf8));
    EXPECT_EQ(Text(c.entry, c.borrowedFrom), Cp(c.utf8));
  }
  // English and French keep the first trade title on the negotiation screen, unlike German.
  EXPECT_EQ(Text(Message::TradeSecondScreenTitle, L::English), "TRADE NEGOTIATIONS");
  EXPECT_EQ(Text(Message::TradeFirstScreenTitle, L::English), "TRADE NEGOTIATIONS");
  EXPECT_EQ(Text(Message::TradeSecondScreenTitle, L::French), "NEGOCIATIONS COMMERCIALES");
  EXPECT_EQ(Text(Message::TradeFirstScreenTitle, L::French), "NEGOCIATIONS COMMERCIALES");
  EXPECT_EQ(Text(Message::TradeSecondScreenTitle, L::German), "VERHANDLUNGEN");
}

TEST(MessageCatalogue, TradeAgreementTitleOnlyWhereTheLanguageHasOne) {
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::German), Cp(" Mit Handelsverträge "));
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::English), " With Trade Agreements ");
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::French), Cp(" Avec des traiteés de commerce "));
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::SaterlandFrisian), Cp(" Mäd Honnelsferdraage "));
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::NorthFrisian), "");
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::WestFrisian), "");
  EXPECT_EQ(Text(Message::ChartTradeAgreementTitle, L::Dutch), "");
}

TEST(MessageCatalogue, RemovalSentenceTakesTwoLinesInGermanAndFrench) {
  EXPECT_EQ(LinesOf(MessageLines::ReviewRemoval, L::German),
            (std::vector<std::string>{
                Cp("       Jetzt werden Sie aus der Regierung entfernt und werden Sie verfolgt"),
                Cp("                              wegen Ihre 'Verbrechen'")}));
  EXPECT_EQ(LinesOf(MessageLines::ReviewRemoval, L::French),
            (std::vector<std::string>{
                Cp("     Maintenant vous êtes enlevé de votre présidence et vous serez poursuivu"),
                Cp("                              pour votre 'crimes'")}));
  EXPECT_EQ(LinesOf(MessageLines::ReviewRemoval, L::English),
            (std::vector<std::string>{
                "   Now you are removed from office and you will be prosecuted for your 'crimes'"}));
  for (Language language : {L::NorthFrisian, L::WestFrisian, L::Dutch, L::SaterlandFrisian})
    EXPECT_EQ(MessageCatalogue::lines(MessageLines::ReviewRemoval, language).size(), 1u) << LanguageLetter(language);
  // The longest line of the catalogue fills a whole row of the wide layout.
  EXPECT_EQ(MessageCatalogue::lines(MessageLines::ReviewRemoval, L::SaterlandFrisian)[0].size(), 80u);
}

TEST(MessageCatalogue, FrenchImagineSentenceCarriesThePercentSign) {
  EXPECT_EQ(Text(Message::ReviewImagineBeforeNumber, L::French), Cp("Représentez vous: pendant les deux ans dernières"));
  EXPECT_EQ(Text(Message::ReviewImagineAfterNumber, L::French), Cp("% de la population n'avait pas des revenues!"));
  EXPECT_EQ(Text(Message::ReviewImagineBeforeNumber, L::English), "     Imagine: during the last two years");
  EXPECT_EQ(Text(Message::ReviewImagineAfterNumber, L::English), " of the population had no income!");
  for (Language language : kLanguages) {
    if (language == L::French) continue;
    EXPECT_EQ(Text(Message::ReviewImagineAfterNumber, language).find('%'), std::string::npos)
        << LanguageLetter(language);
  }
}

TEST(MessageCatalogue, FrenchTradeExplanationAsksAfterTheEmptyRow) {
  EXPECT_EQ(LinesOf(MessageLines::TradeExplanation, L::French),
            (std::vector<std::string>{
                Cp("Vous pouvez supposer la concurrence internationale être influencé dans une"),
                Cp("manière malhonnête par les niveaux étrangères des subventions et des "),
                Cp("prestations sociales.")}));
  EXPECT_EQ(Text(Message::TradeExplanationAfterEmptyRow, L::French),
            Cp("En ce cas, vous pouvez vouloir à demande des negociations commerciales."));
  const std::vector<std::string> english = LinesOf(MessageLines::TradeExplanation, L::English);
  ASSERT_EQ(english.size(), 3u);
  EXPECT_EQ(english[2], "In that case you may want to ask for trade negotiations.");
  EXPECT_EQ(Text(Message::TradeExplanationAfterEmptyRow, L::English), "");
  for (Language language : {L::German, L::NorthFrisian, L::WestFrisian, L::Dutch, L::SaterlandFrisian})
    EXPECT_EQ(MessageCatalogue::lines(MessageLines::TradeExplanation, language).size(), 4u) << LanguageLetter(language);
  // The French former-settings menu is French throughout, with the ask line lacking its full stop.
  EXPECT_EQ(Text(Message::TradeAskInFormerMenu, L::French), "Pour les negociations commerciales s.v.p. tapez 'O'");
  EXPECT_EQ(Text(Message::TradeAskAfterExplanation, L::French), "Pour les negociations commerciales s.v.p. tapez 'O'.");
}

TEST(MessageCatalogue, AxisWordOneLetterPerRow) {
  const std::pair<Language, const char*> words[] = {
      {L::German, "GRÖßE"}, {L::English, "MAGNITUDE"}, {L::French, "GRANDEUR"}, {L::NorthFrisian, "GRUTELSE"},
      {L::WestFrisian, "GRUTTE"}, {L::Dutch, "GROOTTE"}, {L::SaterlandFrisian, "GRÖÖTE"},
  };
  for (const auto& [language, word] : words) {
    std::string joined;
    for (std::string_view letter : MessageCatalogue::lines(MessageLines::AxisWord, language)) {
      EXPECT_EQ(letter.size(), 1u) << LanguageLetter(language);
      joined += letter;
    }
    EXPECT_EQ(joined, Cp(word)) << LanguageLetter(language);
  }
}

struct AnswerCase {
  Language language;
  char settingsYes;
  char negotiate;
};

const AnswerCase kAnswerCases[] = {
    {L::German, 'j', 'j'},      {L::English, 'y', 'y'}, {L::French, 'o', 'o'},          {L::NorthFrisian, 'j', 'j'},
    {L::WestFrisian, 'j', 'j'}, {L::Dutch, 'j', 'j'},   {L::SaterlandFrisian, 'j', 'j'},
};

char Upper(char c) { return static_cast<char>(c - 'a' + 'A'); }

TEST(AnswerTests, EachLanguageAcceptsExactlyItsLetterInBothCases) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(LanguageLetter(c.language));
    for (int code = 0; code < 256; ++code) {
      const char ch = static_cast<char>(code);
      const std::string key(1, ch);
      EXPECT_EQ(IsSettingsYesAnswer(c.language, key), ch == c.settingsYes || ch == Upper(c.settingsYes)) << code;
      EXPECT_EQ(IsAskForNegotiationsAnswer(c.language, key), ch == c.negotiate || ch == Upper(c.negotiate)) << code;
      EXPECT_EQ(IsKeepFormerSettingsAnswer(c.language, key), ch == 'r' || ch == 'R') << code;
    }
    for (const std::string& key : {std::string(), std::string("jj"), std::string("\0\x24", 2), std::string("\0\x13", 2)}) {
      EXPECT_FALSE(IsSettingsYesAnswer(c.language, key));
      EXPECT_FALSE(IsAskForNegotiationsAnswer(c.language, key));
      EXPECT_FALSE(IsKeepFormerSettingsAnswer(c.language, key));
    }
  }
}

TEST(AnswerTests, PromptsNameTheLetterTheDialogAccepts) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(LanguageLetter(c.language));
    const std::string curve = Text(Message::SettingsCurveLetterQuestion, c.language);
    const std::string sound = Text(Message::SettingsSoundQuestion, c.language);
    const std::string ask = Text(Message::TradeAskAfterExplanation, c.language);
    const std::string askAgain = Text(Message::TradeAskInFormerMenu, c.language);
    const std::string keep = Text(Message::TradeKeepFormerSettings, c.language);
    // Each prompt quotes one case of the letter; the test accepts the quoted one.
    auto quotedAnswer = [](const std::string& prompt) {
      const std::size_t q = prompt.find('\'');
      return q != std::string::npos && q + 2 < prompt.size() && prompt[q + 2] == '\'' ? prompt.substr(q + 1, 1)
                                                                                        : std::string();
    };
    EXPECT_TRUE(IsSettingsYesAnswer(c.language, quotedAnswer(curve))) << curve;
    EXPECT_TRUE(IsSettingsYesAnswer(c.language, quotedAnswer(sound))) << sound;
    EXPECT_TRUE(IsAskForNegotiationsAnswer(c.language, quotedAnswer(ask))) << ask;
    EXPECT_TRUE(IsAskForNegotiationsAnswer(c.language, quotedAnswer(askAgain))) << askAgain;
    EXPECT_TRUE(IsKeepFormerSettingsAnswer(c.language, quotedAnswer(keep))) << keep;
  }
}

// The only cells that show nothing.
const std::set<std::pair<Message, Language>> kEmptyCells = {
    {Message::ChartTradeAgreementTitle, L::NorthFrisian},
    {Message::ChartTradeAgreementTitle, L::WestFrisian},
    {Message::ChartTradeAgreementTitle, L::Dutch},
    {Message::TradeExplanationAfterEmptyRow, L::German},
    {Message::TradeExplanationAfterEmptyRow, L::English},
    {Message::TradeExplanationAfterEmptyRow, L::NorthFrisian},
    {Message::TradeExplanationAfterEmptyRow, L::WestFrisian},
    {Message::TradeExplanationAfterEmptyRow, L::Dutch},
    {Message::TradeExplanationAfterEmptyRow, L::SaterlandFrisian},
};

// A shown text holds printable code page 437 only: control codes appear solely
// as the return-key pair, and it fits a row of the wide layout.
void ExpectShowable(std::string_view text) {
  ASSERT_LE(text.size(), 80u) << Cp437ToUtf8(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 27) {
      ASSERT_TRUE(i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 217) << Cp437ToUtf8(text);
      const std::string_view key = text.substr(i + 2, 5);
      EXPECT_TRUE(key == "ENTER" || key == Cp("ENTRÉ")) << Cp437ToUtf8(text);
      ++i;
      continue;
    }
    EXPECT_GE(b, 32) << Cp437ToUtf8(text);
    EXPECT_NE(b, 217) << "a box corner without its arrow: " << Cp437ToUtf8(text);
  }
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(text)), text);
}

TEST(MessageCatalogue, EveryEntryHasAShowableTextInEveryLanguage) {
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const auto entry = static_cast<Message>(i);
    for (Language language : kLanguages) {
      SCOPED_TRACE(testing::Message() << "entry " << i << " language " << LanguageLetter(language));
      const std::string_view text = MessageCatalogue::text(entry, language);
      EXPECT_EQ(text.empty(), kEmptyCells.count({entry, language}) == 1);
      ExpectShowable(text);
    }
  }
  for (std::size_t i = 0; i < kMessageLinesCount; ++i) {
    const auto entry = static_cast<MessageLines>(i);
    for (Language language : kLanguages) {
      SCOPED_TRACE(testing::Message() << "lines entry " << i << " language " << LanguageLetter(language));
      const auto lines = MessageCatalogue::lines(entry, language);
      EXPECT_FALSE(lines.empty());
      for (std::string_view line : lines) {
        EXPECT_FALSE(line.empty());
        ExpectShowable(line);
      }
    }
  }
}

TEST(MessageCatalogue, ValueOutsideTheEntriesShowsNothing) {
  EXPECT_EQ(MessageCatalogue::text(static_cast<Message>(kMessageCount), L::English), "");
  EXPECT_TRUE(MessageCatalogue::lines(static_cast<MessageLines>(kMessageLinesCount), L::English).empty());
  EXPECT_EQ(MessageCatalogue::text(Message::MenuTitle, static_cast<Language>(kLanguageCount)), "");
}

}  // namespace
}  // namespace tw
