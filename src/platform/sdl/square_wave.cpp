#include "platform/sdl/square_wave.h"

#include <cmath>

namespace tw {
namespace {

// The correction that takes the step of a naive square wave off the sample
// grid (polynomial band-limited step): without it, the harmonics above half
// the sample rate fold back into the audible range as a rough hiss.
double StepCorrection(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

SquareWave::SquareWave(int sampleRate, float amplitude)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), amplitude_(amplitude) {}

int SquareWave::Audible(int hertz) const {
  if (hertz <= 0 || hertz > kHighestAudible || 2LL * hertz >= sampleRate_) return 0;
  return hertz;
}

void SquareWave::SetTone(int hertz) { hertz_ = Audible(hertz); }

void SquareWave::RingBell() { bellLeft_ = static_cast<std::size_t>(kBellSeconds * sampleRate_); }

void SquareWave::Fill(float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int hertz = bellLeft_ > 0 ? kBellHertz : hertz_;
    if (bellLeft_ > 0) --bellLeft_;
    if (hertz == 0) {
      samples[i] = 0;
      phase_ = 0;
      continue;
    }
    const double dt = static_cast<double>(hertz) / sampleRate_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += StepCorrection(phase_, dt);
    value -= StepCorrection(std::fmod(phase_ + 0.5, 1.0), dt);
    samples[i] = static_cast<float>(value) * amplitude_;
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace tw
