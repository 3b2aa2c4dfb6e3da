#include "dialogs/half_period_review.h"

#include <array>
#include <cmath>
#include <string_view>

#include "catalogue/message_catalogue.h"
#include "dialogs/dialog_page.h"
#include "dialogs/sound_effects.h"
#include "game/game.h"
#include "model/judgement_rules.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "text/cp437.h"

namespace tw {

namespace {

constexpr int kClosingRow = 24;

struct Cell {
  int row;
  int column;
};

// How a language breaks the sentence about the people without income around
// the average.
enum class ImagineBreak {
  None,            // sentence, number, "%" and the rest on one row
  AfterPercent,    // sentence, number and "%"; the rest on the next row
  BeforeNumber,    // sentence alone; the number and the rest (with its "%") on the next row
};

struct ReviewLayout {
  Cell title;
  Cell heading;
  Cell employment;
  Cell comparison;
  Cell poverty;
  Cell average;
  Cell riots;
  Cell bearable;
  Cell imagine;
  Cell imagineRest;  // unused without a break
  ImagineBreak imagineBreak;
  bool emptyRowAfterRisings;
  int closingColumn;
};

// In the language order D, E, F, A, Y, N, S. The lines below these cells
// follow one another row by row, each ending its line.
constexpr std::array<ReviewLayout, kLanguageCount> kLayouts = {{
    {{4, 30}, {6, 21}, {8, 20}, {10, 22}, {12, 29}, {14, 9}, {15, 14}, {15, 14}, {16, 15}, {17, 25},
     ImagineBreak::AfterPercent, true, 6},
    {{3, 32}, {5, 23}, {8, 27}, {10, 21}, {12, 28}, {14, 14}, {15, 17}, {15, 17}, {16, 1}, {0, 0},
     ImagineBreak::None, true, 5},
    {{3, 32}, {5, 23}, {8, 27}, {10, 18}, {12, 28}, {14, 11}, {15, 17}, {15, 11}, {16, 17}, {17, 17},
     ImagineBreak::BeforeNumber, false, 12},
    {{4, 29}, {6, 21}, {8, 21}, {10, 23}, {12, 28}, {14, 10}, {15, 19}, {15, 19}, {16, 18}, {17, 25},
     ImagineBreak::AfterPercent, true, 10},
    {{4, 29}, {6, 23}, {8, 22}, {10, 22}, {12, 29}, {14, 12}, {15, 17}, {15, 17}, {16, 20}, {17, 25},
     ImagineBreak::AfterPercent, true, 11},
    {{4, 29}, {6, 21}, {8, 21}, {10, 21}, {12, 28}, {14, 12}, {15, 17}, {15, 17}, {16, 18}, {17, 27},
     ImagineBreak::AfterPercent, true, 9},
    {{4, 28}, {6, 19}, {8, 19}, {10, 21}, {12, 28}, {14, 10}, {15, 15}, {15, 15}, {16, 18}, {17, 25},
     ImagineBreak::AfterPercent, true, 6},
}};

class ReviewScreen {
 public:
  explicit ReviewScreen(Game& game)
      : game_(game),
        display_(game.platform.display),
        language_(GameLanguage(game)),
        at_(kLayouts[LanguageIndex(language_)]) {}

  std::string_view Text(Message m) const { return MessageCatalogue::text(m, language_); }

  void At(Cell cell, Message m, bool endLine) { WriteAt(game_, cell.row, cell.column, Text(m), endLine); }
  void Line(std::string_view text) { display_.WriteText(text, true); }
  void Line(Message m) { Line(Text(m)); }
  void EmptyLine() { Line(std::string_view{}); }
  void Number(float value) { display_.WriteNumber(value, false); }

  // The people without income: the average, floored, inside the sentence.
  void Imagine(float average) {
    switch (at_.imagineBreak) {
      case ImagineBreak::None:
        At(at_.imagine, Message::ReviewImagineBeforeNumber, false);
        Number(average);
        display_.WriteText("%", false);
        Line(Message::ReviewImagineAfterNumber);
        break;
      case ImagineBreak::AfterPercent:
        At(at_.imagine, Message::ReviewImagineBeforeNumber, false);
        Number(average);
        Line("%");
        At(at_.imagineRest, Message::ReviewImagineAfterNumber, true);
        break;
      case ImagineBreak::BeforeNumber:
        At(at_.imagine, Message::ReviewImagineBeforeNumber, true);
        display_.MoveCursor(at_.imagineRest.row, at_.imagineRest.column);
        Number(average);
        Line(Message::ReviewImagineAfterNumber);
        break;
    }
  }

  const ReviewLayout& at() const { return at_; }
  Language language() const { return language_; }

 private:
  Game& game_;
  Display& display_;
  Language language_;
  const ReviewLayout& at_;
};

}  // namespace

void ShowReview(Game& game, const ReviewDecision& decision) {
  GameState& state = game.state;
  Display& display = game.platform.display;
  ReviewScreen screen(game);
  const ReviewLayout& at = screen.at();
  const bool outOfOffice = state.Period2Failed == 1;
  const bool sound = SoundEffectsOn(state);
  const float average = state.AveragePoverty;

  ShowDialogPage(game);
  screen.At(at.title, Message::JudgementTitle, true);
  screen.At(at.heading, outOfOffice ? Message::ReviewHeadingPresentHalfPeriod : Message::ReviewHeadingLastHalfPeriod,
            true);

  screen.At(at.employment, Message::ReviewEmploymentSentence, false);
  screen.Number(std::floor(state.FinalEmployment));
  screen.Line("%");
  screen.At(at.comparison,
            state.FinalEmployment < state.Period2Employment ? Message::ReviewEmploymentBelowFormerLevel
                                                             : Message::ReviewEmploymentAtOrAboveFormerLevel,
            false);
  screen.Number(std::floor(state.Period2Employment));
  screen.Line("%");

  screen.At(at.poverty, Message::ReviewPovertySentence, false);
  screen.Number(std::floor(state.FinalPoverty));
  screen.Line(" %");
  screen.At(at.average, Message::ReviewAveragePovertySentence, false);
  screen.Number(std::floor(average));
  screen.Line(" %");

  switch (decision.end) {
    case ReviewEnd::Honour:
    case ReviewEnd::OutOfOffice:
      screen.At(at.bearable, Message::ReviewPovertyBearable, true);
      break;
    case ReviewEnd::RisingsOutOfOffice:
    case ReviewEnd::Usurper:
    case ReviewEnd::LossOfConfidence:
      screen.At(at.riots, Message::ReviewMoreThanPeopleCanBear, true);
      screen.Imagine(std::floor(average));
      screen.EmptyLine();
      screen.Line(Message::ReviewRisings);
      if (at.emptyRowAfterRisings) screen.EmptyLine();
      break;
  }
  switch (decision.end) {
    case ReviewEnd::Honour:
      screen.EmptyLine();
      screen.EmptyLine();
      screen.Line(Message::ReviewDecisionNotToComplete);
      screen.EmptyLine();
      screen.Line(Message::ReviewLeavingWithHonour);
      screen.EmptyLine();
      if (sound) PlayHonourFanfare(game);
      break;
    case ReviewEnd::Usurper:
      screen.Line(Message::ReviewUsurper);
      // German and French split the removal over two lines. German, whose
      // riot lines already stand a row lower, ends the seizure on row 24 and
      // so moves the whole screen up by one row.
      for (std::string_view line : MessageCatalogue::lines(MessageLines::ReviewRemoval, screen.language()))
        screen.Line(line);
      screen.Line(Message::ReviewScoreSeized);
      if (sound) PlayUsurperFanfare(game);
      break;
    case ReviewEnd::LossOfConfidence:
      screen.Line(Message::ReviewLossOfConfidence);
      screen.Line(Message::ReviewScoreHalved);
      if (decision.halvesScore && sound) PlayHalvingFanfare(game);
      break;
    case ReviewEnd::OutOfOffice:
    case ReviewEnd::RisingsOutOfOffice:
      break;
  }

  if (ReviewShowsScore(decision.end)) WriteScore(game, Message::ReviewScoreLabel, decision.Score);
  WriteAt(game, kClosingRow, at.closingColumn, screen.Text(Message::ReviewClosingInstruction), false);

  // One key closes the screen; the caller looks at it (L opens the score list).
  state.ReviewKey = game.platform.keyboard.WaitKey();
  display.ClearScreen();
  ReturnToChartPage(game);
}

void ReviewHalfPeriod(Game& game) {
  const ReviewDecision decision = DecideReview(game.state);
  ApplyReview(game.state, decision);
  ShowReview(game, decision);
}

}  // namespace tw
