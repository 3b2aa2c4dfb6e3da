#include "dialogs/judgement.h"

#include <array>
#include <cmath>

#include "catalogue/message_catalogue.h"
#include "dialogs/dialog_page.h"
#include "dialogs/sound_effects.h"
#include "game/game.h"
#include "model/judgement_rules.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "text/cp437.h"

namespace tw {

namespace {

// Every language keeps the English rows; only the columns move.
constexpr int kTitleRow = 4;
constexpr int kHeadingRow = 6;
constexpr int kEmploymentRow = 10;
constexpr int kEmploymentVerdictRow = 12;
constexpr int kPovertyRow = 15;
constexpr int kPovertyVerdictRow = 17;
constexpr int kReelectionRow = 21;
constexpr int kInstructionRow = 23;
constexpr int kObserverLabelRow = 4;

// The label on the chart page is drawn in light red on black.
constexpr int kObserverLabelForeground = 12;
constexpr int kObserverLabelBackground = 0;

constexpr int kPassHertz = 1010;
constexpr int kFailHertz = 505;
constexpr float kVerdictToneTicks = 6;
constexpr int kPauseSeconds = 20;

// The columns of one judgement screen in one language.
struct JudgementColumns {
  int title;
  int heading;
  int employment;
  int employmentVerdict;
  int poverty;
  int povertyVerdict;
  int reelection;
  int observerInstruction;
  int nextPeriod;
  int observerReminder;  // second judgement only, for a player already out of office
  int observerReminderRow;
  int observerLabel;
};

using ColumnTable = std::array<JudgementColumns, kLanguageCount>;

// In the language order D, E, F, A, Y, N, S.
constexpr ColumnTable kFirstColumns = {{
    {30, 25, 20, 14, 28, 15, 28, 6, 6, 0, 0, 36},
    {32, 25, 28, 18, 28, 19, 30, 12, 16, 0, 0, 37},
    {32, 29, 27, 15, 28, 16, 30, 4, 19, 0, 0, 36},
    {29, 23, 19, 17, 27, 17, 31, 9, 10, 0, 0, 37},
    {30, 25, 23, 20, 25, 21, 26, 8, 9, 0, 0, 36},
    {30, 25, 24, 20, 29, 19, 32, 8, 12, 0, 0, 37},
    {28, 25, 21, 16, 27, 17, 31, 7, 6, 0, 0, 37},
}};

constexpr ColumnTable kSecondColumns = {{
    {30, 25, 21, 16, 28, 17, 28, 5, 8, 4, 22, 36},
    {32, 25, 27, 18, 28, 19, 30, 12, 16, 12, 22, 37},
    {32, 25, 28, 15, 28, 18, 30, 4, 14, 4, 23, 36},
    {29, 23, 19, 17, 27, 17, 31, 9, 10, 9, 22, 37},
    {30, 26, 23, 20, 25, 21, 27, 8, 9, 8, 22, 36},
    {30, 24, 23, 21, 29, 19, 30, 8, 12, 8, 22, 37},
    {28, 23, 21, 16, 27, 19, 30, 6, 6, 6, 22, 37},
}};

// The texts that say how one period was judged, and where they stand.
struct PeriodTexts {
  const ColumnTable& columns;
  Message heading;
  Message employmentSentence;
  Message employmentBelowLimit;
  Message employmentAtOrAboveLimit;
  Message povertyAboveLimit;
  Message povertyAtOrBelowLimit;
  Message reelected;
  Message nextPeriod;
};

constexpr PeriodTexts kFirstPeriod{
    kFirstColumns,
    Message::FirstJudgementHeading,
    Message::FirstJudgementEmploymentSentence,
    Message::FirstJudgementEmploymentBelowLimit,
    Message::FirstJudgementEmploymentAtOrAboveLimit,
    Message::FirstJudgementPovertyAboveLimit,
    Message::FirstJudgementPovertyAtOrBelowLimit,
    Message::FirstJudgementReelected,
    Message::FirstJudgementNextPeriod,
};

constexpr PeriodTexts kSecondPeriod{
    kSecondColumns,
    Message::SecondJudgementHeading,
    Message::SecondJudgementEmploymentSentence,
    Message::SecondJudgementEmploymentBelowLimit,
    Message::SecondJudgementEmploymentAtOrAboveLimit,
    Message::SecondJudgementPovertyAboveLimit,
    Message::SecondJudgementPovertyAtOrBelowLimit,
    Message::SecondJudgementReelected,
    Message::SecondJudgementNextPeriod,
};

}  // namespace

void ShowJudgement(Game& game, PeriodOfOffice period, const PeriodVerdict& verdict) {
  Display& display = game.platform.display;
  const GameState& state = game.state;
  const bool first = period == PeriodOfOffice::First;
  const PeriodTexts& texts = first ? kFirstPeriod : kSecondPeriod;
  const float employment = first ? state.Period1Employment : state.Period2Employment;
  const float poverty = first ? state.Period1Poverty : state.Period2Poverty;
  // A player already out of office hears the second judgement as an observer.
  const bool alreadyObserver = !first && state.Period1Failed == 1;
  const Language language = GameLanguage(game);
  const JudgementColumns& at = texts.columns[LanguageIndex(language)];
  const auto text = [language](Message m) { return MessageCatalogue::text(m, language); };

  ShowDialogPage(game);
  WriteAt(game, kTitleRow, at.title, text(Message::JudgementTitle), true);
  WriteAt(game, kHeadingRow, at.heading, text(alreadyObserver ? Message::SecondJudgementPresentHeading : texts.heading),
          true);

  WriteAt(game, kEmploymentRow, at.employment, text(texts.employmentSentence), false);
  display.WriteNumber(std::floor(employment), false);
  display.WriteText("%", true);
  WriteAt(game, kEmploymentVerdictRow, at.employmentVerdict,
          text(verdict.employmentMissed ? texts.employmentBelowLimit : texts.employmentAtOrAboveLimit), true);

  WriteAt(game, kPovertyRow, at.poverty, text(Message::JudgementPovertySentence), false);
  display.WriteNumber(std::floor(poverty), false);
  display.WriteText(" %", true);
  WriteAt(game, kPovertyVerdictRow, at.povertyVerdict,
          text(verdict.povertyMissed ? texts.povertyAboveLimit : texts.povertyAtOrBelowLimit), true);

  const bool failed = verdict.failed();
  if (alreadyObserver) {
    WriteAt(game, at.observerReminderRow, at.observerReminder, text(Message::SecondJudgementObserverReminder),
            true);
  } else if (failed) {
    WriteAt(game, kReelectionRow, at.reelection, text(Message::JudgementNotReelected), true);
    WriteAt(game, kInstructionRow, at.observerInstruction, text(Message::JudgementObserverInstruction), true);
  } else {
    WriteAt(game, kReelectionRow, at.reelection, text(texts.reelected), true);
    WriteAt(game, kInstructionRow, at.nextPeriod, text(texts.nextPeriod), true);
    WriteScore(game, Message::PeriodScoreLabel, state.Score);
  }

  if (SoundEffectsOn(state)) game.platform.speaker.Tone(failed ? kFailHertz : kPassHertz, kVerdictToneTicks);
  // Any key ends the wait and stays in the buffer: the run loop reads it as
  // the key of its next step.
  game.platform.keyboard.PauseOrKey(kPauseSeconds);

  display.ShowPage(1);
  display.SetColours(kObserverLabelForeground, kObserverLabelBackground);
  if (failed) WriteAt(game, kObserverLabelRow, at.observerLabel, text(Message::ObserverWord), true);
  SetChartColours(game);
}

void JudgeFirstPeriod(Game& game) {
  ShowJudgement(game, PeriodOfOffice::First, JudgeStoredPeriod(game.state, PeriodOfOffice::First));
}

void JudgeSecondPeriod(Game& game) {
  ShowJudgement(game, PeriodOfOffice::Second, JudgeStoredPeriod(game.state, PeriodOfOffice::Second));
}

}  // namespace tw
