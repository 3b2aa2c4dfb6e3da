// The PC speaker: tones, rests and the console bell. Each call returns when
// its sound has finished.
#pragma once

namespace tw {

// Ticks of the PC clock: 18.2 to the second.
inline constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  virtual ~Speaker() = default;

  // Frequencies above hearing (the game uses 32000 Hz) are a silent pause.
  virtual void Tone(int hertz, float ticks) = 0;
  virtual void Rest(float ticks) = 0;
  virtual void Bell() = 0;
};

}  // namespace tw
