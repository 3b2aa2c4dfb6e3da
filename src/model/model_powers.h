// The model's two powers from + − × alone, the same bits on every build:
// a library's pow may differ in its last bit between libraries and even
// between the code paths it picks for a CPU.
#pragma once

namespace tw {

// Years^1.4 in double for a Years of the time base ((StepX − 40) / 56 stored
// as a float, the exponent the float 1.4): the correctly rounded value, from
// a table computed once at high precision. A Years between two steps takes
// the power of the nearest step's Years; the model is run on steps only.
double YearsPower(float years);

// x^4 correctly rounded, from exact products (Dekker's splitting, no fused
// multiply-add), for 0 and for |x| between 2^-200 and 2^200.
double FourthPower(double x);

}  // namespace tw
