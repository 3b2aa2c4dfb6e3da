// The model's powers: the table of Years^1.4 and the fourth power from
// exact products. That both are correctly rounded is checked at high
// precision by tools/powers (the test years_power_table in the project's
// own builds); here they are held to the library's pow and to known values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/level_start.h"
#include "model/model_powers.h"

namespace tw {
namespace {

// Doubles apart by at most one unit in the last place.
bool WithinOneUlp(double a, double b) {
  return a == b || std::nextafter(a, b) == b;
}

// A library's pow may be off by a unit in the last place (glibc's is, for
// some fourth powers); more means a wrong table or a wrong step.
TEST(ModelPowers, YearsPowerOfEveryStepAgreesWithPow) {
  RunState run;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    const double library = std::pow(static_cast<double>(run.Years), static_cast<double>(1.4f));
    EXPECT_TRUE(WithinOneUlp(YearsPower(run.Years), library)) << "StepX " << x;
  }
}

TEST(ModelPowers, YearsPowerAtTheEndsAndBetweenSteps) {
  RunState run;
  SetStep(run, 40);
  EXPECT_EQ(YearsPower(run.Years), 0.0);
  SetStep(run, 96);
  EXPECT_EQ(YearsPower(run.Years), 1.0);
  SetStep(run, 600);
  const double ten = YearsPower(run.Years);
  EXPECT_EQ(YearsPower(10.004f), YearsPower(run.Years));  // between steps: the nearest step's
  EXPECT_EQ(YearsPower(25), ten);                          // beyond the run: its last step's
  EXPECT_EQ(YearsPower(-1), 0.0);
  EXPECT_EQ(YearsPower(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST(ModelPowers, FourthPowerIsCorrectlyRounded) {
  // x = 0.0084 × benefits; the expected values are MPFR's. The first rows
  // are where plain products round wrongly, the next where a library's pow
  // does.
  struct Case {
    double x, fourth;
  };
  const Case cases[] = {
      {0x1.13f0f2c28e8cp-7, 0x1.5994043ab398dp-28},  {0x1.1405bad97224p-7, 0x1.59fc2ab2489dcp-28},
      {0x1.141a82f055bcp-7, 0x1.5a6468b2bcf82p-28},  {0x1.22833ecf23ap-7, 0x1.a88fb4cb9070fp-28},
      {0x1.8ee2ae2c0148p-7, 0x1.793c61eac6e16p-26},  {0x1.9556d147aefcp-7, 0x1.923f91fe26f51p-26},
      {0x1.9e5993345de4p-7, 0x1.b73a1fce0ad6ap-26},  {0.0, 0.0},
      {0.5, 0.0625},                                  {-0.5, 0.0625},
  };
  for (const Case& c : cases) EXPECT_EQ(FourthPower(c.x), c.fourth) << std::hexfloat << c.x;
}

TEST(ModelPowers, FourthPowerOfWholeBenefitsAgreesWithPow) {
  for (int benefits = 0; benefits <= 100; ++benefits) {
    const double x = static_cast<double>(0.0084f) * benefits;
    EXPECT_TRUE(WithinOneUlp(FourthPower(x), std::pow(x, 4.0))) << benefits;
  }
}

}  // namespace
}  // namespace tw
