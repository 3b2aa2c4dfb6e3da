#include "dialogs/trade_negotiation.h"

#include <span>
#include <string>
#include <string_view>

#include "catalogue/message_catalogue.h"
#include "dialogs/dialog_page.h"
#include "game/game.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "text/numeric_value.h"

namespace tw {
namespace {

constexpr std::string_view kAgreed = "y";

// The answers of a limit that was left empty: no limit at all.
constexpr float kNoMaxSubsidies = 100;
constexpr float kNoMinBenefits = 0;

// Both screens carry their title at the same cell, whatever its length.
constexpr int kTitleRow = 3;
constexpr int kTitleColumn = 25;

enum class Next { Negotiate, StartRun };

class TradeDialog {
 public:
  explicit TradeDialog(Game& game)
      : game_(game), display_(game.platform.display), keyboard_(game.platform.keyboard),
        language_(GameLanguage(game)) {}

  void Run() {
    ShowDialogPage(game_);
    Title(Message::TradeFirstScreenTitle);
    Next next = game_.state.TradeAgreement == kAgreed ? FormerSettingsMenu() : Explanation();
    if (next == Next::Negotiate) Negotiate();
    ReturnToChartPage(game_);
  }

 private:
  // With an agreement in force: keep it, negotiate anew, or drop it. Any
  // other key explains the negotiations below the menu.
  Next FormerSettingsMenu() {
    Line(Message::TradeKeepFormerSettings);
    Line(Message::TradeAskInFormerMenu);
    Line(Message::TradeOtherwiseInFormerMenu);
    const std::string key = keyboard_.WaitKey();
    if (IsAskForNegotiationsAnswer(language_, key)) {
      game_.state.TradeAgreement = kAgreed;
      return Next::Negotiate;
    }
    if (IsKeepFormerSettingsAnswer(language_, key)) {
      game_.state.TradeAgreement = kAgreed;
      return Next::StartRun;
    }
    if (key == kEnterKey) {
      game_.state.TradeAgreement.clear();
      game_.state.MinBenefits = kNoMinBenefits;
      game_.state.MaxSubsidies = kNoMaxSubsidies;
      return Next::StartRun;
    }
    return Explanation();
  }

  // Without a yes the limits keep their values: they have no effect while
  // no agreement is in force.
  Next Explanation() {
    Lines(MessageLines::TradeExplanation);
    display_.WriteText({}, true);
    // French alone asks its question after the empty row.
    if (const std::string_view after = Text(Message::TradeExplanationAfterEmptyRow); !after.empty())
      display_.WriteText(after, true);
    Line(Message::TradeAskAfterExplanation);
    Line(Message::TradeOtherwiseAfterExplanation);
    if (IsAskForNegotiationsAnswer(language_, keyboard_.WaitKey())) {
      game_.state.TradeAgreement = kAgreed;
      return Next::Negotiate;
    }
    game_.state.TradeAgreement.clear();
    return Next::StartRun;
  }

  // The two proposals. The range the texts name is advice, not a check: a
  // value is stored as typed, and the model keeps to its own range.
  void Negotiate() {
    display_.ClearScreen();
    Title(Message::TradeSecondScreenTitle);
    Line(Message::TradeSubsidiesHeading);
    Lines(MessageLines::TradeSubsidiesParagraph);
    display_.WriteText({}, true);
    Lines(MessageLines::TradeSubsidiesProposal);
    Line(Message::TradeValueInstructionFirst);
    game_.state.MaxSubsidies = Proposal(Message::TradeSubsidiesPrompt, kNoMaxSubsidies);

    display_.WriteText({}, true);
    display_.WriteText({}, true);
    Line(Message::TradeBenefitsHeading);
    Lines(MessageLines::TradeBenefitsParagraph);
    display_.WriteText({}, true);
    Lines(MessageLines::TradeBenefitsProposal);
    Line(Message::TradeValueInstructionSecond);
    game_.state.MinBenefits = Proposal(Message::TradeBenefitsPrompt, kNoMinBenefits);
  }

  // Only an answer left empty (or blank) takes the default; any other text
  // is the number it starts with, 0 when it starts with none.
  float Proposal(Message prompt, float whenEmpty) {
    const std::string answer = keyboard_.ReadLine(Text(prompt), false);
    return answer.empty() ? whenEmpty : NumericValue(answer);
  }

  // The title, then an empty row.
  void Title(Message title) {
    WriteAt(game_, kTitleRow, kTitleColumn, Text(title), true);
    display_.WriteText({}, true);
  }

  std::string_view Text(Message entry) const { return MessageCatalogue::text(entry, language_); }
  void Line(Message entry) { display_.WriteText(Text(entry), true); }
  void Lines(MessageLines entry) {
    for (const std::string_view line : MessageCatalogue::lines(entry, language_)) display_.WriteText(line, true);
  }

  Game& game_;
  Display& display_;
  Keyboard& keyboard_;
  const Language language_;
};

}  // namespace

void NegotiateTrade(Game& game) { TradeDialog(game).Run(); }

}  // namespace tw
