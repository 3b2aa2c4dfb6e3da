#include "chart/chart_curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "chart/chart_scale.h"
#include "game/game.h"
#include "platform/display.h"

namespace tw {
namespace {

enum class LetterSet { A, B };

// How a curve's value becomes a point and a letter.
struct CurveLook {
  int evenColour;  // the colour at even StepX
  int oddColour;   // and at odd StepX: import and export alternate
  LetterSet letters;
  bool raisedToZero;  // a negative value is drawn at 0
  bool onlyPositive;  // export and import: nothing at all unless above 0
  bool limitedTo100;  // poverty: never above the frame
  bool gapFrom100;    // production: no point from 100 % up, the letter stays at 100 %
};

// In the order of the Curve enumeration: p a b c s x m e v.
constexpr std::array<CurveLook, kCurveCount> kLooks = {{
    {14, 14, LetterSet::A, true, false, false, false},
    {10, 10, LetterSet::B, true, false, false, false},
    {9, 9, LetterSet::B, true, false, false, false},
    {13, 13, LetterSet::A, true, false, false, true},
    {11, 11, LetterSet::A, true, false, false, false},
    {14, 13, LetterSet::A, false, true, false, false},
    {9, 7, LetterSet::A, false, true, false, false},
    {12, 12, LetterSet::A, false, false, false, false},
    {15, 15, LetterSet::A, true, false, true, false},
}};

// The text column of chart column x: eight steps to a column, from column 6.
int LetterColumn(float stepX) {
  return static_cast<int>(std::floor((static_cast<double>(stepX) - 40.0) / 8.0)) + 6;
}

}  // namespace

void SetLabelSets(Game& game) {
  RunState& run = game.run;
  const int k = LetterColumn(run.StepX) - 6;
  const bool on = game.state.LabelCurves == 1;
  run.LabelSetA = on && k % 5 == 0 ? 1.0f : 0.0f;
  run.LabelSetB = on && (k + 2) % 5 == 0 ? 1.0f : 0.0f;
}

void ChartCurves::Plot(Curve curve, float value) {
  const CurveLook& look = kLooks[static_cast<std::size_t>(curve)];
  const RunState& run = game_.run;
  Display& display = game_.platform.display;

  float v = value;
  if (look.onlyPositive && !(v > 0)) return;
  if (look.raisedToZero && v < 0) v = 0;
  if (look.limitedTo100 && v > 100) v = 100;

  const bool drawn = !look.gapFrom100 || v < 100;
  if (drawn) {
    // StepX is a whole column number, 40 to 600.
    const bool even = static_cast<int>(run.StepX) % 2 == 0;
    display.PlotPixel(run.StepX, PercentToY(v), even ? look.evenColour : look.oddColour);
  }

  const float labelled = look.letters == LetterSet::A ? run.LabelSetA : run.LabelSetB;
  if (labelled != 1) return;
  const float row = PercentToRow(look.gapFrom100 ? std::min(v, 100.0f) : v);
  if (std::isnan(row)) return;
  // The letter ends its line, so it must never stand on the last rows,
  // where that would scroll the chart; no value that reaches here lies that
  // low, and one far above the chart goes to the top row.
  const int cellRow = static_cast<int>(std::clamp(row, 1.0f, 23.0f));
  display.MoveCursor(cellRow, LetterColumn(run.StepX));
  display.WriteText(std::string_view(&kCurveLetters[static_cast<std::size_t>(curve)], 1), true);
}

}  // namespace tw
