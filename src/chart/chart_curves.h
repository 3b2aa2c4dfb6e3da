// The chart as the model's curve sink: every value a pixel, and a letter
// beside the curve in the columns that carry letters.
#pragma once

#include "model/curve_sink.h"

namespace tw {

struct Game;

// LabelSetA and LabelSetB of the step at StepX (both 0 when LabelCurves is 0).
void SetLabelSets(Game& game);

// Draws the values of the step at StepX as the model hands them over;
// SetLabelSets must have run for the step.
class ChartCurves final : public CurveSink {
 public:
  explicit ChartCurves(Game& game) : game_(game) {}
  void Plot(Curve curve, float value) override;

 private:
  Game& game_;
};

}  // namespace tw
