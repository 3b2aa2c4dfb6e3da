// Where the model hands each curve value the moment it is computed: the chart
// plots it; the replay tool and the tests collect it.
#pragma once

#include <array>

namespace tw {

// In the order in which a step hands them over.
enum class Curve { Productivity, Automatizability, Benefits, Production, Subsidies, Export, Import, Employment, Poverty };
inline constexpr int kCurveCount = 9;
// The letters written beside the curves: p a b c s x m e v.
inline constexpr std::array<char, kCurveCount> kCurveLetters = {'p', 'a', 'b', 'c', 's', 'x', 'm', 'e', 'v'};

class CurveSink {
 public:
  virtual ~CurveSink() = default;
  virtual void Plot(Curve curve, float value) = 0;
};

// A sink for runs that draw nothing.
class NoCurves final : public CurveSink {
 public:
  void Plot(Curve, float) override {}
};

}  // namespace tw
