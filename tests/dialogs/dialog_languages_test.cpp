// Every dialog screen in every language: each text stands at its cell, no
// text runs past column 80, and nothing else is on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue/message_catalogue.h"
#include "dialogs/half_period_review.h"
#include "dialogs/judgement.h"
#include "tests/dialogs/dialog_test_support.h"
#include "text/number_forms.h"

namespace tw::testing {
namespace {

// A text the screen must show, from its first cell on.
struct Placed {
  // Rows and columns count from 1, as the screen does: rows 1 to 25, columns 1 to 80. ExpectLayout
  // subtracts 1 before it indexes.
  int row;
  int column;
  // One byte for each cell, in code page 437, so size() is the width on the screen. Turn it into
  // UTF-8 only for messages and comparisons, never for counting columns.
  std::string text;
};

using Layout = std::vector<Placed>;

std::string Entry(Message m, Language l) { return std::string(MessageCatalogue::text(m, l)); }
std::string Number(float value) { return DisplayForm(value); }

// The line under the score. Placed at column 60, its 20 cells end at column 79.
const std::string kRule(20, '\xc4');

// Every text at its cell and within the 80 columns; every other cell blank.
void ExpectLayout(const std::vector<std::string>& rows, const Layout& layout) {
  // Marks the cells that belong to an expected text, so that the second pass can tell stray
  // characters from wanted ones. It has 25 rows, so the caller must not hand over more.
  std::array<std::array<bool, 80>, 25> covered{};
  for (const Placed& p : layout) {
    SCOPED_TRACE(::testing::Message() << "row " << p.row << ", column " << p.column << ": " << Cp437ToUtf8(p.text));
    // These are assertions because the values become indexes below. A failure leaves this function
    // only; the calling test goes on with its next case.
    ASSERT_GE(p.row, 1);
    ASSERT_LE(p.row, 25);
    ASSERT_GE(p.column, 1);
    const std::size_t first = static_cast<std::size_t>(p.column - 1);
    EXPECT_LE(first + p.text.size(), 80u) << "runs past column 80";
    std::string row = rows[static_cast<std::size_t>(p.row - 1)];
    // Pads a short row with blanks, so that a text expected beyond its end is reported as a
    // difference, and cuts a longer one at column 80.
    row.resize(80, ' ');
    EXPECT_EQ(Cp437ToUtf8(row.substr(first, p.text.size())), Cp437ToUtf8(p.text));
    // The bound of 80 keeps a text that is too long, already reported above, from writing outside
    // the array.
    for (std::size_t c = first; c < first + p.text.size() && c < 80; ++c)
      covered[static_cast<std::size_t>(p.row - 1)][c] = true;
  }
  // With an empty layout no cell is covered, so this pass then demands a wholly blank page.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size() && c < 80; ++c)
      if (rows[r][c] != ' ' && !covered[r][c])
        ADD_FAILURE() << "stray text at row " << r + 1 << ", column " << c + 1 << ": " << Cp437ToUtf8(rows[r]);
}

// The columns of the judgement screens by language, D, E, F, A, Y, N, S.
using Columns = std::array<int, kLanguageCount>;

// Each member holds one column per language, picked by LanguageIndex. The tables below are filled
// by position, so a new member or a changed order must be carried into both of them.
struct JudgementColumns {
  Columns title, heading, employment, employmentVerdict, poverty, povertyVerdict, reelection, observerInstruction,
      nextPeriod, observerReminder;
};

// Read in member order, three to a line: in the first group, {30, 32, 32, ...} puts the title at
// column 32 for F. The zeros at the end stand for the observer's reminder, which no case of the
// first judgement expects; a column of 0 would fail in ExpectLayout.
const JudgementColumns kFirst = {
    {30, 32, 32, 29, 30, 30, 28}, {25, 25, 29, 23, 25, 25, 25}, {20, 28, 27, 19, 23, 24, 21},
    {14, 18, 15, 17, 20, 20, 16}, {28, 28, 28, 27, 25, 29, 27}, {15, 19, 16, 17, 21, 19, 17},
    {28, 30, 30, 31, 26, 32, 31}, {6, 12, 4, 9, 8, 8, 7},       {6, 16, 19, 10, 9, 12, 6},
    {0, 0, 0, 0, 0, 0, 0},
};
const JudgementColumns kSecond = {
    {30, 32, 32, 29, 30, 30, 28}, {25, 25, 25, 23, 26, 24, 23}, {21, 27, 28, 19, 23, 23, 21},
    {16, 18, 15, 17, 20, 21, 16}, {28, 28, 28, 27, 25, 29, 27}, {17, 19, 18, 17, 21, 19, 19},
    {28, 30, 30, 31, 27, 30, 30}, {5, 12, 4, 9, 8, 8, 6},       {8, 16, 14, 10, 9, 12, 6},
    {4, 12, 4, 9, 8, 8, 6},
};
// Column of the observer's label on row 4 of the chart page, expected there after a failed
// judgement.
const Columns kObserverLabel = {36, 37, 36, 37, 36, 37, 37};

struct JudgementCase {
  const char* name;
  bool second;
  float period1Failed;  // before the judgement
  // Percentages. 69.99 and 54.9 lie just under the employment limits and must be shown as 69 and
  // 54: rounded up, the number would contradict the verdict beneath it.
  float employment, poverty;
};

// Three-digit numbers where they can stand, to find the longest lines.
const JudgementCase kJudgementCases[] = {
    {"first, re-elected", false, 0, 100, 17},
    {"first, both limits missed", false, 0, 69.99f, 100},
    {"second, re-elected", true, 0, 100, 21},
    {"second, both limits missed", true, 0, 54.9f, 100},
    {"second, observer meeting the limits", true, 1, 100, 0},
    {"second, observer missing the limits", true, 1, 10, 100},
};

// Works out the expected judgement page from the case alone, with its own copy of the limits and
// of the choice of sentences, so that a change in the dialog's rules shows up here as a
// difference.
Layout JudgementLayout(const JudgementCase& c, Language l, float score) {
  const std::size_t i = LanguageIndex(l);
  const JudgementColumns& col = c.second ? kSecond : kFirst;
  const bool observer = c.period1Failed == 1;
  // A value that equals its limit meets it. Poverty of 17 in the first judgement and 21 in the
  // second therefore pass, and the re-elected cases use just these values.
  const bool employmentMissed = c.employment < (c.second ? 55 : 70);
  const bool povertyMissed = c.poverty > (c.second ? 21 : 17);
  const bool failed = employmentMissed || povertyMissed;
  using M = Message;
  const M heading = !c.second ? M::FirstJudgementHeading
                    : observer ? M::SecondJudgementPresentHeading
                               : M::SecondJudgementHeading;
  Layout layout = {
      {4, col.title[i], Entry(M::JudgementTitle, l)},
      {6, col.heading[i], Entry(heading, l)},
      {10, col.employment[i],
       Entry(c.second ? M::SecondJudgementEmploymentSentence : M::FirstJudgementEmploymentSentence, l) +
           Number(std::floor(c.employment)) + "%"},
      {12, col.employmentVerdict[i],
       Entry(c.second ? (employmentMissed ? M::SecondJudgementEmploymentBelowLimit
                                         : M::SecondJudgementEmploymentAtOrAboveLimit)
                     : (employmentMissed ? M::FirstJudgementEmploymentBelowLimit
                                         : M::FirstJudgementEmploymentAtOrAboveLimit),
            l)},
      {15, col.poverty[i], Entry(M::JudgementPovertySentence, l) + Number(std::floor(c.poverty)) + " %"},
      {17, col.povertyVerdict[i],
       Entry(c.second ? (povertyMissed ? M::SecondJudgementPovertyAboveLimit : M::SecondJudgementPovertyAtOrBelowLimit)
                     : (povertyMissed ? M::FirstJudgementPovertyAboveLimit : M::FirstJudgementPovertyAtOrBelowLimit),
            l)},
  };
  // Asked before the limits: a player already out of office is neither re-elected nor dismissed,
  // so both observer cases get the reminder and differ only in their numbers and verdicts. In
  // French it stands one row lower.
  if (observer) {
    const int reminderRow = l == Language::French ? 23 : 22;
    layout.push_back({reminderRow, col.observerReminder[i], Entry(M::SecondJudgementObserverReminder, l)});
  } else if (failed) {
    layout.push_back({21, col.reelection[i], Entry(M::JudgementNotReelected, l)});
    layout.push_back({23, col.observerInstruction[i], Entry(M::JudgementObserverInstruction, l)});
  } else {
    const M reelected = c.second ? M::SecondJudgementReelected : M::FirstJudgementReelected;
    const M nextPeriod = c.second ? M::SecondJudgementNextPeriod : M::FirstJudgementNextPeriod;
    layout.push_back({21, col.reelection[i], Entry(reelected, l)});
    layout.push_back({23, col.nextPeriod[i], Entry(nextPeriod, l)});
    // Only a re-elected player sees the score, in the top right corner with the rule below it.
    layout.push_back({1, 60, Entry(M::PeriodScoreLabel, l) + Number(score) + Entry(M::ScorePointsLabel, l)});
    layout.push_back({2, 60, kRule});
  }
  return layout;
}

class DialogLanguagesTest : public DialogTest {};

// Each judgement is checked on two pages: first the chart page left showing, which may hold only
// the observer's label, then page 0 with the judgement's text.
TEST_F(DialogLanguagesTest, JudgementScreens) {
  const float score = -1234;
  for (Language l : kLanguages) {
    for (const JudgementCase& c : kJudgementCases) {
      SCOPED_TRACE(::testing::Message() << LanguageLetter(l) << ": " << c.name);
      dialog.state.Language = LanguageCode(l);
      dialog.state.Score = score;
      // Must be set for every case, since the first judgement leaves its result in this flag.
      // After "first, both limits missed" it would otherwise turn the next case, "second,
      // re-elected", into an observer's.
      dialog.state.Period1Failed = c.period1Failed;
      // A fresh chart page each time, to see this judgement's label alone.
      screen.ClearScreen();
      if (c.second) {
        dialog.state.Period2Employment = c.employment;
        dialog.state.Period2Poverty = c.poverty;
        JudgeSecondPeriod(dialog);
      } else {
        dialog.state.Period1Employment = c.employment;
        dialog.state.Period1Poverty = c.poverty;
        JudgeFirstPeriod(dialog);
      }
      // The label is expected by the flag that the judgement left in the state; the texts on page
      // 0 are expected by the case's own numbers.
      const bool failed = (c.second ? dialog.state.Period2Failed : dialog.state.Period1Failed) == 1;
      Layout label;
      if (failed) label.push_back({4, kObserverLabel[LanguageIndex(l)], Entry(Message::ObserverWord, l)});
      ExpectLayout(ShownRows(screen), label);

      screen.ShowPage(0);
      ExpectLayout(ShownRows(screen), JudgementLayout(c, l, score));
      // Back to the chart page before the next case clears the screen.
      screen.ShowPage(1);
    }
  }
}

// Where the review's texts stand by language, D, E, F, A, Y, N, S. The rows
// are those of the screen before anything scrolls.
struct Cell {
  int row, column;
};
struct ReviewCells {
  // Riots and bearable share row 15, as a review shows one or the other. The sentence to imagine
  // may be split in two; an imagineRest of {0, 0} says that it stands on one line, as in English.
  Cell title, heading, employment, comparison, poverty, average, riots, bearable, imagine, imagineRest;
  int risings;      // row
  int consequence;  // first row of the usurper or parliament lines
  int closingColumn;
};

const std::array<ReviewCells, kLanguageCount> kReviewCells = {{
    {{4, 30}, {6, 21}, {8, 20}, {10, 22}, {12, 29}, {14, 9}, {15, 14}, {15, 14}, {16, 15}, {17, 25}, 19, 21, 6},
    {{3, 32}, {5, 23}, {8, 27}, {10, 21}, {12, 28}, {14, 14}, {15, 17}, {15, 17}, {16, 1}, {0, 0}, 18, 20, 5},
    {{3, 32}, {5, 23}, {8, 27}, {10, 18}, {12, 28}, {14, 11}, {15, 17}, {15, 11}, {16, 17}, {17, 17}, 19, 20, 12},
    {{4, 29}, {6, 21}, {8, 21}, {10, 23}, {12, 28}, {14, 10}, {15, 19}, {15, 19}, {16, 18}, {17, 25}, 19, 21, 10},
    {{4, 29}, {6, 23}, {8, 22}, {10, 22}, {12, 29}, {14, 12}, {15, 17}, {15, 17}, {16, 20}, {17, 25}, 19, 21, 11},
    {{4, 29}, {6, 21}, {8, 21}, {10, 21}, {12, 28}, {14, 12}, {15, 17}, {15, 17}, {16, 18}, {17, 27}, 19, 21, 9},
    {{4, 28}, {6, 19}, {8, 19}, {10, 21}, {12, 28}, {14, 10}, {15, 15}, {15, 15}, {16, 18}, {17, 25}, 19, 21, 6},
}};

// Usurper, Parliament and RiotsOnly come with the text on riots, the other two with the one on
// bearable poverty. The two "Only" values are for missed limits, where no further lines follow.
enum class Consequence { Usurper, Parliament, Honour, RiotsOnly, BearableOnly };

struct ReviewCase {
  const char* name;
  float period2Failed;
  float averagePoverty;
  Consequence consequence;
};

// The consequence is written down, not computed. An average of 99.5 must appear as 99.
const ReviewCase kReviewCases[] = {
    {"usurper", 0, 99.5f, Consequence::Usurper},
    {"parliament", 0, 15, Consequence::Parliament},
    {"honour", 0, 10, Consequence::Honour},
    {"limits missed, riots", 1, 99, Consequence::RiotsOnly},
    {"limits missed, bearable", 1, 2, Consequence::BearableOnly},
};

// Builds the screen in the order it is written: the texts at their places before scrolling, then
// the shift by one row if the lines ran too low, then what stands at fixed places on the finished
// screen. Only the average is rounded down here, so the other numbers should be passed whole.
Layout ReviewLayout(const ReviewCase& c, Language l, float employment, float former, float poverty, float score) {
  using M = Message;
  const ReviewCells& at = kReviewCells[LanguageIndex(l)];
  const std::string average = Number(std::floor(c.averagePoverty));
  Layout layout = {
      {at.title.row, at.title.column, Entry(M::JudgementTitle, l)},
      {at.heading.row, at.heading.column,
       Entry(c.period2Failed == 1 ? M::ReviewHeadingPresentHalfPeriod : M::ReviewHeadingLastHalfPeriod, l)},
      {at.employment.row, at.employment.column, Entry(M::ReviewEmploymentSentence, l) + Number(employment) + "%"},
      {at.comparison.row, at.comparison.column,
       Entry(employment < former ? M::ReviewEmploymentBelowFormerLevel : M::ReviewEmploymentAtOrAboveFormerLevel, l) +
           Number(former) + "%"},
      {at.poverty.row, at.poverty.column, Entry(M::ReviewPovertySentence, l) + Number(poverty) + " %"},
      {at.average.row, at.average.column, Entry(M::ReviewAveragePovertySentence, l) + average + " %"},
  };
  const bool riots = c.consequence == Consequence::Usurper || c.consequence == Consequence::Parliament ||
                     c.consequence == Consequence::RiotsOnly;
  // The next free row below the consequence. Two parliament lines from row 21 leave it at 23, and
  // nothing moves; the usurper's lines from row 21 pass 24 once the removal text has two lines,
  // and a title on row 4 is then expected on row 3.
  int row = at.consequence;
  if (riots) {
    layout.push_back({at.riots.row, at.riots.column, Entry(M::ReviewMoreThanPeopleCanBear, l)});
    const std::string before = Entry(M::ReviewImagineBeforeNumber, l);
    const std::string after = Entry(M::ReviewImagineAfterNumber, l);
    // Three ways to break the sentence: not at all, before the number in French, or after the
    // percent sign elsewhere. In French no percent sign is added here, so the text after the
    // number has to bring its own.
    if (at.imagineRest.row == 0) {
      layout.push_back({at.imagine.row, at.imagine.column, before + average + "%" + after});
    } else if (l == Language::French) {
      layout.push_back({at.imagine.row, at.imagine.column, before});
      layout.push_back({at.imagineRest.row, at.imagineRest.column, average + after});
    } else {
      layout.push_back({at.imagine.row, at.imagine.column, before + average + "%"});
      layout.push_back({at.imagineRest.row, at.imagineRest.column, after});
    }
    layout.push_back({at.risings, 1, Entry(M::ReviewRisings, l)});
  } else {
    layout.push_back({at.bearable.row, at.bearable.column, Entry(M::ReviewPovertyBearable, l)});
  }
  switch (c.consequence) {
    case Consequence::Usurper:
      layout.push_back({row++, 1, Entry(M::ReviewUsurper, l)});
      // The number of lines is left to the catalogue, so the rows are counted rather than fixed.
      for (std::string_view line : MessageCatalogue::lines(MessageLines::ReviewRemoval, l))
        layout.push_back({row++, 1, std::string(line)});
      layout.push_back({row++, 1, Entry(M::ReviewScoreSeized, l)});
      break;
    case Consequence::Parliament:
      layout.push_back({row++, 1, Entry(M::ReviewLossOfConfidence, l)});
      layout.push_back({row++, 1, Entry(M::ReviewScoreHalved, l)});
      break;
    case Consequence::Honour:
      // Fixed rows, the same in every language. The row counter stays where it was, so this screen
      // never shifts.
      layout.push_back({18, 1, Entry(M::ReviewDecisionNotToComplete, l)});
      layout.push_back({20, 1, Entry(M::ReviewLeavingWithHonour, l)});
      break;
    case Consequence::RiotsOnly:
    case Consequence::BearableOnly:
      break;
  }
  // A last line that ends on row 24 moves the whole screen up by one row.
  if (row > 24)
    for (Placed& p : layout) --p.row;
  // No score is shown after missed limits or to a player whose score was seized.
  if (c.period2Failed == 0 && c.consequence != Consequence::Usurper) {
    layout.push_back({1, 60, Entry(M::ReviewScoreLabel, l) + Number(score) + Entry(M::ScorePointsLabel, l)});
    layout.push_back({2, 60, kRule});
  }
  // Added after the shift, because row 24 is its place on the finished screen. It must also be the
  // last text pushed: the trimming below works on layout.back(), and blanks left on it would count
  // towards the 80 columns.
  layout.push_back({24, at.closingColumn, Entry(M::ReviewClosingInstruction, l)});
  // The closing instruction's trailing blanks read as blank cells.
  std::string& closing = layout.back().text;
  while (!closing.empty() && closing.back() == ' ') closing.pop_back();
  return layout;
}

TEST_F(DialogLanguagesTest, ReviewScreens) {
  for (Language l : kLanguages) {
    for (const ReviewCase& c : kReviewCases) {
      SCOPED_TRACE(::testing::Message() << LanguageLetter(l) << ": " << c.name);
      dialog.state.Language = LanguageCode(l);
      // Set anew for each case, because a review can halve or seize the score.
      dialog.state.Score = -5000;
      // The review itself can raise this flag when the score is halved, so it must not carry over
      // from the parliament case to the next.
      dialog.state.Period1Failed = 0;
      dialog.state.Period2Failed = c.period2Failed;
      dialog.state.FinalEmployment = 100;
      // Equal to the final employment, so the comparison must choose the "at or above" sentence;
      // 100 also gives the longest number.
      dialog.state.Period2Employment = 100;
      dialog.state.FinalPoverty = 100;
      dialog.state.AveragePoverty = c.averagePoverty;
      // Queued before the call, since nobody is there to press a key while the review waits.
      host.PushKey("\r");
      ReviewHalfPeriod(dialog);
      // Compares the screen as last recorded in the key reader's shots, not the one left after the
      // return. The score is read from the state after the review, so it includes any halving.
      ExpectLayout(keys.shots.back().text, ReviewLayout(c, l, 100, 100, 100, dialog.state.Score));
    }
  }
}

}  // namespace
}  // namespace tw::testing
