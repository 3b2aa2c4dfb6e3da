// The PC speaker's square wave, as samples for the audio device. Nothing
// here keeps time for a tone: the caller switches it on and off by its own
// clock. Only the bell has a length of its own.
#pragma once

#include <cstddef>

namespace tw {

class SquareWave {
 public:
  // Higher tones are silence (the game's 32000 Hz is a silent pause): a square
  // wave up there would only come out as the whistle of its aliases.
  static constexpr int kHighestAudible = 20000;
  // The console bell: the PC BIOS beep, short.
  static constexpr int kBellHertz = 896;
  static constexpr double kBellSeconds = 0.2;

  explicit SquareWave(int sampleRate, float amplitude = 0.25f);

  // 0 (or below), or a tone above hearing or above half the sample rate: silence.
  void SetTone(int hertz);
  // Sounds the bell for its length; a tone sounding meanwhile is taken up again after it.
  void RingBell();
  // True while neither a tone nor the bell sounds.
  bool Silent() const { return hertz_ == 0 && bellLeft_ == 0; }

  void Fill(float* samples, std::size_t count);

  int sampleRate() const { return sampleRate_; }
  // The frequency that SetTone(hertz) would sound; 0 for silence.
  int Audible(int hertz) const;

 private:
  int sampleRate_;
  float amplitude_;
  int hertz_ = 0;
  std::size_t bellLeft_ = 0;
  double phase_ = 0;  // 0 ≤ phase < 1, the high half first
};

}  // namespace tw
