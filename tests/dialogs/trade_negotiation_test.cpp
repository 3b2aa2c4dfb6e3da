#include "dialogs/trade_negotiation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "tests/dialogs/watched_keyboard.h"
#include "tests/support/game_fixture.h"
#include "text/cp437.h"

namespace tw::testing {
namespace {

// The limits of an earlier agreement, different from both defaults.
constexpr float kFormerMax = 37;
constexpr float kFormerMin = 12;

const std::string kTitleIndent(24, ' ');  // the title stands at column 25

class TradeTest : public GameTest {
 protected:
  TradeTest() {
    game.state.MaxSubsidies = kFormerMax;
    game.state.MinBenefits = kFormerMin;
  }

  void AgreementInForce() { game.state.TradeAgreement = "y"; }

  // Runs the dialog on exactly these keys: one key too few would end the
  // script with an exception, one too many is left over.
  void Negotiate(std::string_view keys) {
    host.PushKeys(keys);
    ASSERT_NO_THROW(NegotiateTrade(game));
    EXPECT_EQ(host.keysLeft(), 0u) << "keys left unread";
  }

  // The dialog's page, which the dialog left for the chart page.
  void ExpectDialogRows(const std::map<int, std::string>& rows) {
    screen.ShowPage(0);
    ExpectShownRows(screen, rows);
  }
};

struct OutcomeCase {
  const char* what;
  bool inForce;  // an agreement from an earlier run
  const char* keys;
  const char* agreement;
  float max;
  float min;
};

TEST_F(TradeTest, KeysAndAnswersSetTheAgreementAndItsLimits) {
  const OutcomeCase cases[] = {
      {"first run, ENTER: no agreement, the limits as they were", false, "\r", "", kFormerMax, kFormerMin},
      {"first run, any other key is no", false, "R", "", kFormerMax, kFormerMin},
      {"Y and two empty answers take the defaults", false, "Y\r\r", "y", 100, 0},
      {"y in lower case", false, "y\r\r", "y", 100, 0},
      {"answers of blanks only count as empty", false, "Y   \r \r", "y", 100, 0},
      {"letters are 0", false, "Yabc\r?\r", "y", 0, 0},
      {"values beyond 0 to 100 are stored as typed", false, "Y150\r-20\r", "y", 150, -20},
      {"a decimal point and an exponent", false, "Y12.5\r2e1\r", "y", 12.5f, 20},
      {"the number an answer starts with", false, "Y30%\r5 or so\r", "y", 30, 5},
      {"a comma between double quotes is one field that is no number", false, "Y\"1,2\"\r\r", "y", 0, 0},
      {"twelve comma five is refused, twelve point five accepted", false, "Y12,5\r12.5\r\r", "y", 12.5f, 0},
      {"a refused answer is asked for until it has no comma", false, "Y,\r1,\r7\r0,0\r3\r", "y", 7, 3},
      {"in force, R keeps the former limits and asks nothing", true, "R", "y", kFormerMax, kFormerMin},
      {"in force, r", true, "r", "y", kFormerMax, kFormerMin},
      {"in force, ENTER drops the agreement and resets the limits", true, "\r", "", 100, 0},
      {"in force, Y negotiates anew", true, "Y40\r10\r", "y", 40, 10},
      {"in force, X explains; ENTER then runs without an agreement", true, "X\r", "", kFormerMax, kFormerMin},
      {"in force, X explains; Y then negotiates", true, "xy40\r10\r", "y", 40, 10},
      {"in force, after the explanation R is no", true, "XR", "", kFormerMax, kFormerMin},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    game.state.TradeAgreement = c.inForce ? "y" : "";
    game.state.MaxSubsidies = kFormerMax;
    game.state.MinBenefits = kFormerMin;
    Negotiate(c.keys);
    EXPECT_EQ(game.state.TradeAgreement, c.agreement);
    EXPECT_EQ(game.state.MaxSubsidies, c.max);
    EXPECT_EQ(game.state.MinBenefits, c.min);
  }
}

struct AskKeyCase {
  const char* language;
  const char* yes;  // both cases
  const char* no;   // the other languages' letters
};

TEST_F(TradeTest, EachLanguageAsksForNegotiationsWithItsOwnLetter) {
  const AskKeyCase cases[] = {
      {"D", "Jj", "YyOo"}, {"E", "Yy", "JjOo"}, {"F", "Oo", "JjYy"}, {"A", "Jj", "YyOo"},
      {"Y", "Jj", "YyOo"}, {"N", "Jj", "YyOo"}, {"S", "Jj", "YyOo"},
  };
  for (const AskKeyCase& c : cases) {
    game.state.Language = c.language;
    for (const bool inForce : {false, true}) {
      for (const char key : std::string_view(c.yes)) {
        SCOPED_TRACE(std::string(c.language) + " yes " + key + (inForce ? " in force" : ""));
        game.state.TradeAgreement = inForce ? "y" : "";
        Negotiate(std::string(1, key) + "50\r5\r");
        EXPECT_EQ(game.state.TradeAgreement, "y");
        EXPECT_EQ(game.state.MaxSubsidies, 50);
        EXPECT_EQ(game.state.MinBenefits, 5);
      }
      for (const char key : std::string_view(c.no)) {
        SCOPED_TRACE(std::string(c.language) + " no " + key + (inForce ? " in force" : ""));
        game.state.TradeAgreement = inForce ? "y" : "";
        game.state.MaxSubsidies = kFormerMax;
        // In force, a wrong letter shows the explanation, where it is no again.
        Negotiate(inForce ? std::string(2, key) : std::string(1, key));
        EXPECT_EQ(game.state.TradeAgreement, "");
        EXPECT_EQ(game.state.MaxSubsidies, kFormerMax);
      }
    }
  }
}

TEST_F(TradeTest, ReturnsToTheChartPageInTheChartColours) {
  game.state.TextFg = 14;
  game.state.TextBg = 1;
  game.state.ChartFg = 3;
  game.state.ChartBg = 5;
  screen.ShowPage(1);
  screen.WriteText("CHART", false);
  screen.ShowPage(0);
  screen.WriteText("an earlier screen", false);

  Negotiate("\r");

  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(screen.foreground(), 3);
  EXPECT_EQ(screen.background(), 5);
  EXPECT_EQ(Row(1), "CHART");
  // Page 0 was cleared and written in the text colours.
  screen.ShowPage(0);
  EXPECT_EQ(Row(1), "");
  std::vector<int> colours;
  for (int y = 2 * 14; y < 3 * 14; ++y)
    for (int x = 24 * 8; x < 42 * 8; ++x)
      if (screen.Pixel(x, y) != 0) colours.push_back(screen.Pixel(x, y));
  ASSERT_FALSE(colours.empty());
  for (const int colour : colours) EXPECT_EQ(colour, 14);
}

TEST_F(TradeTest, EnglishFirstRunShowsTheExplanation) {
  Negotiate("\r");
  ExpectDialogRows({
      {3, kTitleIndent + "TRADE NEGOTIATIONS"},
      {5, "You may consider international trade competition to be influenced in an"},
      {6, "unfair way by foreign subvention and benefit levels."},
      {7, "In that case you may want to ask for trade negotiations."},
      {9, "For trade negotiations please type 'Y'."},
      {10, "Otherwise please press ←┘ENTER."},
  });
}

TEST_F(TradeTest, EnglishFormerSettingsMenuThenTheExplanationBelowIt) {
  AgreementInForce();
  Negotiate("X\r");
  ExpectDialogRows({
      {3, kTitleIndent + "TRADE NEGOTIATIONS"},
      {5, "Do you want to maintain the former settings then type 'R'."},
      {6, "For trade negotiations please type 'Y'."},
      {7, "Otherwise please press ←┘ENTER."},
      {8, "You may consider international trade competition to be influenced in an"},
      {9, "unfair way by foreign subvention and benefit levels."},
      {10, "In that case you may want to ask for trade negotiations."},
      {12, "For trade negotiations please type 'Y'."},
      {13, "Otherwise please press ←┘ENTER."},
  });
}

TEST_F(TradeTest, EnglishNegotiationScreen) {
  Negotiate("Y150\r20\r");
  ExpectDialogRows({
      {3, kTitleIndent + "TRADE NEGOTIATIONS"},
      {5, "1. SUBVENTION LEVEL"},
      {6, "A country tends to apply high subventions in order to increase its exports."},
      {7, "Therefore it might be wise to make international agreements about a maximum"},
      {8, "level."},
      {10, "Please make a proposal for the maximum level in % of national production."},
      {11, "Type any value between 0 and 100 and press ←┘ENTER."},
      {12, "Maximum Subvention? 150"},
      {15, "2. BENEFITS LEVEL"},
      {16, "Often a country is forced to decrease its benefits in order to maintain its"},
      {17, "export level."},
      {19, "If you feel this to be unacceptable you may make a proposal for the minimum"},
      {20, "level in % of wages."},
      {21, "Type any value between 0 and 100 and press ←┘ENTER."},
      {22, "Minimum Benefits? 20"},
  });
}

TEST_F(TradeTest, AnAnswerWithACommaIsAskedForAgainBelow) {
  Negotiate("Y12,5\r12.5\r\r");
  // The refusal takes two rows, so the second answer reaches row 24, and its
  // ENTER scrolls the page up by one.
  ExpectDialogRows({
      {2, kTitleIndent + "TRADE NEGOTIATIONS"},
      {4, "1. SUBVENTION LEVEL"},
      {5, "A country tends to apply high subventions in order to increase its exports."},
      {6, "Therefore it might be wise to make international agreements about a maximum"},
      {7, "level."},
      {9, "Please make a proposal for the maximum level in % of national production."},
      {10, "Type any value between 0 and 100 and press ←┘ENTER."},
      {11, "Maximum Subvention? 12,5"},
      {12, "?Redo from start"},
      {13, "Maximum Subvention? 12.5"},
      {16, "2. BENEFITS LEVEL"},
      {17, "Often a country is forced to decrease its benefits in order to maintain its"},
      {18, "export level."},
      {20, "If you feel this to be unacceptable you may make a proposal for the minimum"},
      {21, "level in % of wages."},
      {22, "Type any value between 0 and 100 and press ←┘ENTER."},
      {23, "Minimum Benefits?"},
  });
}

TEST_F(TradeTest, GermanFormerSettingsMenuThenTheExplanation) {
  game.state.Language = "D";
  AgreementInForce();
  Negotiate("X\r");
  ExpectDialogRows({
      {3, kTitleIndent + "HANDELSVERTRÄGE"},
      {5, "Möchten Sie die vorigen Einstellungen behalten, dann tipp 'R'."},
      {6, "Für Handelsverträge bitte tipp 'J'."},
      {7, "Betätige sonst ←┘ENTER."},
      {8, "Sie können der Meinung sein, daß die internationale Konkurrenz auf"},
      {9, "eine unehrliche Weise beeinflußt wird von ausländischen Höhen von"},
      {10, "Subventionen und Unterstützung."},
      {11, "In dem Fall können Sie fragen um Verhandlungen."},
      {13, "Für Handelsverträge bitte tipp 'J'."},
      {14, "Betätige sonst ←┘ENTER."},
  });
}

TEST_F(TradeTest, GermanNegotiationScreenHasItsOwnTitle) {
  game.state.Language = "D";
  Negotiate("J150\r20\r");
  // The German texts end the second answer on row 24: its ENTER scrolls the
  // page up by one, so the title stands on row 2 when the dialog hands back.
  ExpectDialogRows({
      {2, kTitleIndent + "VERHANDLUNGEN"},
      {4, "1. HÖHE DER SUBVENTIONEN"},
      {5, "Ein Land neigt dazu, höhe Subventionen anzuwenden um seine Ausfuhr zu"},
      {6, "vergrößern."},
      {7, "Darum kann es vernünftig sein um internationale Verträge zu machen über"},
      {8, "eine maximale Höhe."},
      {10, "Mache bitte einen Vorschlag für die maximale Höhe in % der nationalen"},
      {11, "Produktion."},
      {12, "Tipp einen Wert zwischen 0 und 100 und betätige ←┘ENTER."},
      {13, "Maximale Subvention? 150"},
      {16, "2. HÖHE DER UNTERSTÜTZUNGEN"},
      {17, "Oft wird ein Land dazu gezwungen, seine Unterstützungen niedriger zu machen um"},
      {18, "seine Ausfuhr zu behalten."},
      {20, "Wenn Sie das nicht annehmlich finden, so können Sie einen Vorschlag machen"},
      {21, "für die minimale Höhe in % der Löhne."},
      {22, "Tipp einen Wert zwischen 0 und 100 und betätige ←┘ENTER."},
      {23, "Minimale Unterstützung? 20"},
  });
}

TEST_F(TradeTest, FrenchAsksAfterTheEmptyRowBelowTheExplanation) {
  game.state.Language = "F";
  Negotiate("\r");
  ExpectDialogRows({
      {3, kTitleIndent + "NEGOCIATIONS COMMERCIALES"},
      {5, "Vous pouvez supposer la concurrence internationale être influencé dans une"},
      {6, "manière malhonnête par les niveaux étrangères des subventions et des"},
      {7, "prestations sociales."},
      {9, "En ce cas, vous pouvez vouloir à demande des negociations commerciales."},
      {10, "Pour les negociations commerciales s.v.p. tapez 'O'."},
      {11, "Sinon s.v.p. pressez ←┘ENTRÉE."},
  });
}

TEST_F(TradeTest, FrenchFormerSettingsMenuHasThreeFrenchLines) {
  game.state.Language = "F";
  AgreementInForce();
  Negotiate("X\r");
  ExpectDialogRows({
      {3, kTitleIndent + "NEGOCIATIONS COMMERCIALES"},
      {5, "En cas vous voulez maintenir les ajustements précédents tapez 'R'."},
      {6, "Pour les negociations commerciales s.v.p. tapez 'O'"},
      {7, "Sinon s.v.p. pressez ←┘ENTRÉE."},
      {8, "Vous pouvez supposer la concurrence internationale être influencé dans une"},
      {9, "manière malhonnête par les niveaux étrangères des subventions et des"},
      {10, "prestations sociales."},
      {12, "En ce cas, vous pouvez vouloir à demande des negociations commerciales."},
      {13, "Pour les negociations commerciales s.v.p. tapez 'O'."},
      {14, "Sinon s.v.p. pressez ←┘ENTRÉE."},
  });
}

TEST_F(TradeTest, FrenchNegotiationScreen) {
  game.state.Language = "F";
  Negotiate("o150\r20\r");
  EXPECT_EQ(game.state.MaxSubsidies, 150);
  EXPECT_EQ(game.state.MinBenefits, 20);
  ExpectDialogRows({
      {2, kTitleIndent + "NEGOCIATIONS COMMERCIALES"},
      {4, "1. NIVEAU DES SUBVENTIONS INDUSTRIELLES"},
      {5, "Un pays est incliné à appliquer des subventions industrielles élevées pour"},
      {6, "augmenter ses exportations."},
      {7, "Pour cela peut-être c'est sensé à contracter des accords internationales"},
      {8, "à propos d'une niveau maximale."},
      {10, "S.v.p. proposez un accord pour la niveau maximale en % de la production"},
      {11, "nationale."},
      {12, "Tapez quelque nombre entre 0 et 100 et pressez ←┘ENTRÉE"},
      {13, "Subvention maximale? 150"},
      {16, "2. NIVEAU DES PRESTATIONS SOCIALES"},
      {17, "Bien des fois un pays est forcé à diminuer ses prestations sociales pour"},
      {18, "maintenir sa niveau des exportations."},
      {20, "Si vous trouvez ce pas acceptablement, vous pouvez proposer une valeur"},
      {21, "minimale exprimé dans % des salaires."},
      {22, "Tapez quelque nombre entre 0 et 100 et pressez ←┘ENTRÉE."},
      {23, "Prestations minimales? 20"},
  });
}

// Every language: each text at its cell on the screen the player sees while
// the dialog waits, and no text or answer running past column 80.
class TradeLanguagesTest : public TradeTest {
 protected:
  WatchedKeyboard watched{keyboard, screen};
  Game watchedGame{Platform{screen, watched, platform.models.speaker, platform.clock, files, pager}};

  static std::string Utf8(std::string_view cp437) {
    std::string text = Cp437ToUtf8(cp437);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// The letter that asks for negotiations, as the player reads it in the texts.
std::string AskLetter(Language language) {
  switch (language) {
    case Language::English: return "Y";
    case Language::French: return "O";
    default: return "J";
  }
}

TEST_F(TradeLanguagesTest, EveryTextSitsAtItsCell) {
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageCode(language));
    watched.shots.clear();
    watchedGame.state.Language = LanguageCode(language);
    watchedGame.state.TradeAgreement = "y";
    host.PushKeys("X" + AskLetter(language) + "100\r0\r");
    ASSERT_NO_THROW(NegotiateTrade(watchedGame));
    ASSERT_EQ(watched.shots.size(), 4u);
    EXPECT_EQ(watchedGame.state.MaxSubsidies, 100);

    const auto text = [&](Message m) { return MessageCatalogue::text(m, language); };
    const auto lines = [&](MessageLines m) { return MessageCatalogue::lines(m, language); };
    std::vector<std::string_view> all;  // every text shown, for the width check

    // The first screen as it waits after the explanation.
    std::map<int, std::string> first;
    int row = 3;
    const auto put = [&](std::map<int, std::string>& rows, std::string_view cp437) {
      all.push_back(cp437);
      rows[row++] = Utf8(cp437);
    };
    first[row++] = kTitleIndent + Utf8(text(Message::TradeFirstScreenTitle));
    ++row;
    for (const Message m : {Message::TradeKeepFormerSettings, Message::TradeAskInFormerMenu,
                            Message::TradeOtherwiseInFormerMenu})
      put(first, text(m));
    for (const std::string_view line : lines(MessageLines::TradeExplanation)) put(first, line);
    ++row;
    if (!text(Message::TradeExplanationAfterEmptyRow).empty()) put(first, text(Message::TradeExplanationAfterEmptyRow));
    put(first, text(Message::TradeAskAfterExplanation));
    put(first, text(Message::TradeOtherwiseAfterExplanation));
    ASSERT_LE(row, 25) << "the first screen runs off the page";
    for (int r = 1; r <= ScreenModel::kRows; ++r)
      EXPECT_EQ(watched.shots[1].Row(r), first.count(r) ? first[r] : "") << "row " << r;
    // The menu stood alone while its key was awaited.
    EXPECT_EQ(watched.shots[0].Row(8), "");

    // The negotiation screen as it waits for the second answer.
    std::map<int, std::string> second;
    row = 3;
    second[row++] = kTitleIndent + Utf8(text(Message::TradeSecondScreenTitle));
    ++row;
    put(second, text(Message::TradeSubsidiesHeading));
    for (const std::string_view line : lines(MessageLines::TradeSubsidiesParagraph)) put(second, line);
    ++row;
    for (const std::string_view line : lines(MessageLines::TradeSubsidiesProposal)) put(second, line);
    put(second, text(Message::TradeValueInstructionFirst));
    const int firstPromptRow = row;
    all.push_back(text(Message::TradeSubsidiesPrompt));
    second[row++] = Utf8(std::string(text(Message::TradeSubsidiesPrompt)) + "100");
    row += 2;
    put(second, text(Message::TradeBenefitsHeading));
    for (const std::string_view line : lines(MessageLines::TradeBenefitsParagraph)) put(second, line);
    ++row;
    for (const std::string_view line : lines(MessageLines::TradeBenefitsProposal)) put(second, line);
    put(second, text(Message::TradeValueInstructionSecond));
    all.push_back(text(Message::TradeBenefitsPrompt));
    ASSERT_LE(row, 24) << "the second answer has no row on the page";

    const WatchedKeyboard::Shot& before1 = watched.shots[2];
    EXPECT_EQ(before1.cursorRow, firstPromptRow);
    EXPECT_EQ(before1.cursorColumn, 1);
    EXPECT_EQ(before1.prompt, text(Message::TradeSubsidiesPrompt));
    const WatchedKeyboard::Shot& before2 = watched.shots[3];
    for (int r = 1; r <= ScreenModel::kRows; ++r)
      EXPECT_EQ(before2.Row(r), second.count(r) ? second[r] : "") << "row " << r;
    EXPECT_EQ(before2.cursorRow, row);
    EXPECT_EQ(before2.cursorColumn, 1);
    EXPECT_EQ(before2.prompt, text(Message::TradeBenefitsPrompt));

    // A longer text would run on into the next row; a prompt needs room for
    // an answer of a few digits behind it.
    for (const std::string_view t : all) EXPECT_LE(t.size(), 80u) << Utf8(t);
    EXPECT_LE(text(Message::TradeSubsidiesPrompt).size() + 10, 80u);
    EXPECT_LE(text(Message::TradeBenefitsPrompt).size() + 10, 80u);
  }
}

}  // namespace
}  // namespace tw::testing
