// The growing part of the chart: every curve value a point, and in the
// columns that carry letters a letter beside it.
#include "chart/chart_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "chart/chart_scale.h"
#include "tests/chart/chart_fixture.h"

namespace tw::testing {
namespace {

class ChartCurvesTest : public ChartTest {
 protected:
  // A blank chart page, so that every pixel and letter seen is the curves' own.
  void BlankPage(float level, bool labels) {
    SetUpChart(level, "E", labels);
    OpenChartPage();
  }

  void PlotAt(int stepX, Curve curve, float value) {
    SetStep(game.run, stepX);
    SetLabelSets(game);
    ChartCurves curves(game);
    curves.Plot(curve, value);
  }

  // The pixels of chart column x that are not blank, as (y, colour).
  std::vector<std::pair<int, int>> ColumnPixels(int x) const {
    std::vector<std::pair<int, int>> found;
    for (int y = -1; y <= 348; ++y)
      if (At(x, y) != 0) found.emplace_back(y, At(x, y));
    return found;
  }

  // The letters on the page, as (row, column) → letter.
  std::map<std::pair<int, int>, char> Letters() const {
    std::map<std::pair<int, int>, char> found;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        if (Cell(row, column) != ' ') found[{row, column}] = Cell(row, column);
    return found;
  }
};

TEST_F(ChartCurvesTest, LabelSetsByTextColumn) {
  struct Case {
    int stepX;
    float a, b;
  };
  constexpr Case kCases[] = {
      {40, 1, 0},  {47, 1, 0},  {48, 0, 0},  {63, 0, 0},  {64, 0, 1},  {71, 0, 1},  {72, 0, 0},
      {80, 1, 0},  {104, 0, 1}, {120, 1, 0}, {584, 0, 1}, {592, 0, 0}, {600, 1, 0},
  };
  for (const Case& c : kCases) {
    game.state.LabelCurves = 1;
    SetStep(game.run, c.stepX);
    SetLabelSets(game);
    EXPECT_EQ(game.run.LabelSetA, c.a) << c.stepX;
    EXPECT_EQ(game.run.LabelSetB, c.b) << c.stepX;
    game.state.LabelCurves = 0;
    SetLabelSets(game);
    EXPECT_EQ(game.run.LabelSetA, 0) << c.stepX;
    EXPECT_EQ(game.run.LabelSetB, 0) << c.stepX;
  }
}

// Each value becomes one point in its curve's colour, by the rules of its curve.
TEST_F(ChartCurvesTest, PointsByCurve) {
  struct Case {
    Curve curve;
    int stepX;
    float value;
    int y;  // -1: no point
    int colour;
  };
  constexpr Case kCases[] = {
      {Curve::Productivity, 48, 12.5f, 282, 14},
      {Curve::Productivity, 48, -4, 317, 14},  // raised to 0
      {Curve::Automatizability, 48, 10.6f, 287, 10},
      {Curve::Benefits, 48, -3, 317, 9},
      {Curve::Benefits, 48, 100, 37, 9},
      {Curve::Production, 48, 83, 85, 13},
      {Curve::Production, 48, 99.99f, 37, 13},
      {Curve::Production, 48, 100, -1, 13},  // a gap from 100 % up
      {Curve::Production, 48, 140, -1, 13},
      {Curve::Production, 48, -1, 317, 13},
      {Curve::Subsidies, 48, 6, 300, 11},
      {Curve::Export, 48, 10, 289, 14},  // two colours by the parity of the column
      {Curve::Export, 49, 10, 289, 13},
      {Curve::Export, 48, 0, -1, 14},  // only when positive
      {Curve::Export, 48, -7, -1, 14},
      {Curve::Export, 48, 101, 34, 14},  // above the frame
      {Curve::Import, 48, 10, 289, 9},
      {Curve::Import, 49, 10, 289, 7},
      {Curve::Import, 48, 0, -1, 9},
      {Curve::Employment, 48, 84.9f, 79, 12},
      {Curve::Poverty, 48, 13.888f, 278, 15},
      {Curve::Poverty, 48, 120, 37, 15},  // limited to 0–100
      {Curve::Poverty, 48, -2, 317, 15},
      // Halfway between two pixels in single precision: to the even one.
      {Curve::Employment, 48, 0x1.40005cp+0f, 314, 12},
      {Curve::Employment, 48, 0x1.6db4p-3f, 316, 12},
  };
  for (const Case& c : kCases) {
    BlankPage(3, true);
    PlotAt(c.stepX, c.curve, c.value);
    const auto pixels = ColumnPixels(c.stepX);
    const std::string what = std::string(1, kCurveLetters[static_cast<std::size_t>(c.curve)]) + " " +
                             std::to_string(c.value) + " at " + std::to_string(c.stepX);
    if (c.y < 0) {
      EXPECT_TRUE(pixels.empty()) << what;
    } else {
      ASSERT_EQ(pixels.size(), 1u) << what;
      EXPECT_EQ(pixels[0], std::make_pair(c.y, c.colour)) << what;
    }
    EXPECT_TRUE(Letters().empty()) << what;  // StepX 48 and 49 carry no letters
  }
}

// In a column with letters the letter goes to the row of the value, in the
// chart's foreground colour, also where production leaves a gap.
TEST_F(ChartCurvesTest, LettersByCurve) {
  struct Case {
    Curve curve;
    int stepX;
    float value;
    int row;  // 0: no letter
    int column;
  };
  constexpr Case kCases[] = {
      {Curve::Productivity, 40, 10, 21, 6},
      {Curve::Productivity, 64, 10, 0, 0},  // set A letters only in columns 6, 11, …
      {Curve::Automatizability, 64, 10.6f, 21, 9},
      {Curve::Automatizability, 40, 10.6f, 0, 0},  // set B only in columns 9, 14, …
      {Curve::Benefits, 71, 8, 22, 9},
      {Curve::Benefits, 47, 8, 0, 0},
      {Curve::Production, 40, 83, 7, 6},
      {Curve::Production, 40, 99.9f, 4, 6},
      {Curve::Production, 40, 100, 3, 6},
      {Curve::Production, 40, 160, 3, 6},
      {Curve::Production, 600, -5, 23, 76},
      {Curve::Subsidies, 87, 6, 22, 11},
      {Curve::Export, 40, 10, 21, 6},
      {Curve::Export, 40, 0, 0, 0},  // no point, no letter
      {Curve::Export, 40, 130, 1, 6},  // far above the chart: the top row
      {Curve::Import, 41, 4.99f, 23, 6},
      {Curve::Import, 40, -3, 0, 0},
      {Curve::Employment, 40, 84.904f, 7, 6},
      {Curve::Poverty, 40, 13.888f, 21, 6},
      {Curve::Poverty, 40, 150, 3, 6},
      {Curve::Poverty, 40, -1, 23, 6},
  };
  for (const Case& c : kCases) {
    game.state.ChartFg = 5;
    BlankPage(3, true);
    PlotAt(c.stepX, c.curve, c.value);
    const char letter = kCurveLetters[static_cast<std::size_t>(c.curve)];
    const std::string what = std::string(1, letter) + " " + std::to_string(c.value) + " at " + std::to_string(c.stepX);
    const auto letters = Letters();
    if (c.row == 0) {
      EXPECT_TRUE(letters.empty()) << what;
      continue;
    }
    ASSERT_EQ(letters.size(), 1u) << what;
    EXPECT_EQ(letters.begin()->first, std::make_pair(c.row, c.column)) << what;
    EXPECT_EQ(letters.begin()->second, letter) << what;
    EXPECT_GT(CellPixels(c.row, c.column, 5), 0) << what;
  }
}

TEST_F(ChartCurvesTest, NoLettersWhenTheSettingIsOff) {
  BlankPage(1, false);
  Curves();
  EXPECT_TRUE(Letters().empty());
  EXPECT_FALSE(ColumnPixels(300).empty());
}

// A labelled level-1 run without keys: p, c, s, e and v in every eighth
// step's column from 6 on, a and b in those from 9 on, eight times each,
// at the rows of their values.
TEST_F(ChartCurvesTest, LetterColumnsOfALabelledRun) {
  RecordingDisplay recorder(screen);
  Game recorded{Platform{recorder, keyboard, platform.models.speaker, platform.clock, files, pager}};
  recorded.state.Language = "E";
  recorded.state.LabelCurves = 1;
  recorded.run.Level = 1;
  OpenChartPage();
  InitRunState(recorded.state, recorded.run);
  ChartCurves curves(recorded);
  std::map<std::pair<char, int>, int> writes;  // (letter, column) → how often
  std::vector<TextWrite> firstStep;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(recorded.run, x);
    SetLabelSets(recorded);
    recorder.writes.clear();
    ModelStep(recorded.state, recorded.run, curves);
    for (const TextWrite& w : recorder.writes) {
      ASSERT_EQ(w.text.size(), 1u);
      EXPECT_TRUE(w.endLine);
      EXPECT_EQ(w.colour, 7);
      ++writes[{w.text[0], w.column}];
    }
    if (x == kFirstStepX) firstStep = recorder.writes;
  }

  std::map<std::pair<char, int>, int> expected;
  for (int column = 6; column <= 76; column += 5)
    for (const char letter : {'p', 'c', 's', 'e', 'v'}) expected[{letter, column}] = column == 76 ? 1 : 8;
  for (int column = 9; column <= 74; column += 5)
    for (const char letter : {'a', 'b'}) expected[{letter, column}] = 8;
  EXPECT_EQ(writes, expected);

  // The first step: productivity 10, production about 83.0, subsidies 6,
  // employment about 84.904, poverty about 13.888.
  ASSERT_EQ(firstStep.size(), 5u);
  const std::pair<std::string, int> kFirstRows[] = {{"p", 21}, {"c", 7}, {"s", 22}, {"e", 7}, {"v", 21}};
  for (std::size_t i = 0; i < firstStep.size(); ++i) {
    EXPECT_EQ(firstStep[i].text, kFirstRows[i].first);
    EXPECT_EQ(firstStep[i].row, kFirstRows[i].second) << firstStep[i].text;
    EXPECT_EQ(firstStep[i].column, 6);
  }

  // On the page the letters stand only in those columns.
  for (const auto& [cell, letter] : Letters()) {
    const int k = cell.second - 6;
    const bool setA = k % 5 == 0, setB = (k + 2) % 5 == 0;
    EXPECT_TRUE((setA && std::string("pcsev").find(letter) != std::string::npos) ||
                (setB && (letter == 'a' || letter == 'b')))
        << letter << " at " << cell.first << ", " << cell.second;
    EXPECT_TRUE(cell.first >= 3 && cell.first <= 23) << letter << " at row " << cell.first;
  }
}

// Checks each point the moment it is drawn, before later curves of the step
// can cover it.
class CheckedCurves final : public CurveSink {
 public:
  CheckedCurves(Game& game, std::function<void(Curve, float)> check) : inner_(game), check_(std::move(check)) {}
  void Plot(Curve curve, float value) override {
    inner_.Plot(curve, value);
    check_(curve, value);
  }

 private:
  ChartCurves inner_;
  std::function<void(Curve, float)> check_;
};

// Level 4 with at least 30 % benefits agreed: export lifts production above
// 100 % in the first year, and the c curve has a gap there while its letter
// stays on row 3.
TEST_F(ChartCurvesTest, ProductionGapInARun) {
  BlankPage(4, true);
  Agreement(30, 100);
  InitRunState(game.state, game.run);
  int gaps = 0, labelledGaps = 0, drawn = 0;
  CheckedCurves curves(game, [&](Curve curve, float value) {
    if (curve != Curve::Production) return;
    const int x = static_cast<int>(game.run.StepX);
    const int column = (x - 40) / 8 + 6;
    int production = 0;
    for (const auto& [y, colour] : ColumnPixels(x)) production += colour == 13;
    if (value >= 100) {
      ++gaps;
      EXPECT_EQ(production, 0) << x;
      if (game.run.LabelSetA == 1) {
        ++labelledGaps;
        EXPECT_EQ(Cell(3, column), 'c') << x;
      }
    } else if (game.run.LabelSetA == 0) {  // a letter may cover its own point
      ++drawn;
      EXPECT_EQ(production, 1) << x;
    }
  });
  for (int x = kFirstStepX; x <= kLastStepX; ++x) Step(x, curves);
  EXPECT_GT(gaps, 8);
  EXPECT_GT(labelledGaps, 0);
  EXPECT_GT(drawn, 100);
}

// Level 3: subsidies above the foreign level earn export, benefits above it
// cause import; both alternate their two colours column by column.
TEST_F(ChartCurvesTest, ExportAndImportColoursInARun) {
  BlankPage(3, false);
  for (int x = 41; x <= 60; ++x) game.run.StepKeys[static_cast<std::size_t>(x)] = "s";
  for (int x = 200; x <= 240; ++x) game.run.StepKeys[static_cast<std::size_t>(x)] = "b";
  InitRunState(game.state, game.run);
  std::map<std::pair<Curve, int>, int> seen;  // (curve, colour) → points
  CheckedCurves curves(game, [&](Curve curve, float value) {
    if (curve != Curve::Export && curve != Curve::Import) return;
    const int x = static_cast<int>(game.run.StepX);
    const int y = static_cast<int>(std::nearbyint(PercentToY(value)));
    const bool even = x % 2 == 0;
    const int colour = curve == Curve::Export ? (even ? 14 : 13) : (even ? 9 : 7);
    EXPECT_EQ(At(x, y), colour) << x;
    ++seen[{curve, At(x, y)}];
  });
  for (int x = kFirstStepX; x <= kLastStepX; ++x) Step(x, curves);
  for (const auto& key : {std::make_pair(Curve::Export, 14), std::make_pair(Curve::Export, 13),
                          std::make_pair(Curve::Import, 9), std::make_pair(Curve::Import, 7)})
    EXPECT_GT(seen[key], 10) << static_cast<int>(key.first) << " in " << key.second;
}

}  // namespace
}  // namespace tw::testing
