#include "model/model_powers.h"

#include "model/game_state.h"

namespace tw {

// Generated into years_power_table.cpp by tools/powers.
extern const double kYearsPowerTable[kStepCount];

namespace {

// A double split into a high and a low half of 26 bits each, so that the
// product of two halves is exact. Exact only as written: the build forbids
// contracting a product and a sum into a fused multiply-add.
struct Halves {
  double high, low;
};

Halves Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double high = c - (c - a);
  return {high, a - high};
}

// a × b = product + error exactly.
struct ExactProduct {
  double product, error;
};

ExactProduct Multiply(double a, double b) {
  const double p = a * b;
  const Halves x = Split(a);
  const Halves y = Split(b);
  const double error = ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low;
  return {p, error};
}

}  // namespace

double YearsPower(float years) {
  // Years × 56 lies within 10^-4 of its step's number.
  const double scaled = static_cast<double>(years) * kStepsPerYear + 0.5;
  if (!(scaled >= 1)) return kYearsPowerTable[0];  // a Years that is not a number too
  if (scaled >= kStepCount) return kYearsPowerTable[kStepCount - 1];
  return kYearsPowerTable[static_cast<int>(scaled)];
}

double FourthPower(double x) {
  // x² = s + t exactly; x⁴ = s² + 2st + t², where s² = q + r exactly and t²
  // lies far below the last bit. The sum is within 2^-104 of x⁴ relatively,
  // so its one rounding is the correct one unless x⁴ lies that close to a
  // halfway point between two doubles; `powers check FILE --all` (tools/)
  // finds it correct for every benefits value the model can meet.
  const ExactProduct square = Multiply(x, x);
  const ExactProduct fourth = Multiply(square.product, square.product);
  return fourth.product + (fourth.error + (2 * square.product * square.error + square.error * square.error));
}

}  // namespace tw
