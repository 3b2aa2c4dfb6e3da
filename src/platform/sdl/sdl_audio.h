// The speaker's sound device: a square wave from the audio callback. Without
// a sound device the game goes on in silence on SDL's dummy driver, which
// keeps the audio timing; a single line on standard error says so.
#pragma once

#include <SDL_audio.h>

#include <optional>

#include "platform/sdl/square_wave.h"

namespace tw {

class SdlAudio {
 public:
  // A device left silent this long is closed, so that a game waiting at a
  // menu keeps neither its audio thread nor the sound system awake. The next
  // sound opens it again.
  static constexpr double kCloseWhenSilentMs = 3000;

  explicit SdlAudio(double closeWhenSilentMs = kCloseWhenSilentMs) : closeWhenSilentMs_(closeWhenSilentMs) {}
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Asks the sound system for its devices and opens one, once; later calls do
  // nothing. It takes a moment, so the window comes first.
  void Open();
  // Closes the device; SDL itself must still be running.
  void Close();
  // A square wave of `hertz` until the next SetTone; 0 or a tone above hearing is silence.
  void SetTone(int hertz);
  void RingBell();

  // Closes a device that has been silent for kCloseWhenSilentMs.
  void CloseWhenSilent();
  // Milliseconds until CloseWhenSilent would close the device; -1 while none
  // is open or a tone sounds.
  double MsUntilSilentClose() const;

  bool open() const { return device_ != 0; }
  // True when no sound device was found and the dummy driver plays instead.
  bool silent() const { return silent_; }

 private:
  static void SDLCALL Fill(void* self, Uint8* stream, int length);
  SDL_AudioDeviceID OpenDevice();
  bool EnsureDevice();

  double closeWhenSilentMs_;
  bool tried_ = false;
  bool silent_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::optional<SquareWave> wave_;
  bool sounding_ = false;  // a tone is on
  Uint64 quietFrom_ = 0;   // performance counter when the last sound ends
};

}  // namespace tw
