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
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device, once; later calls do nothing. Opening takes a moment
  // (the sound system is asked for its devices), so the window comes first.
  void Open();
  // Closes the device; SDL itself must still be running.
  void Close();
  void SetTone(int hertz);
  void RingBell();

  bool open() const { return device_ != 0; }
  // True when no sound device was found and the dummy driver plays instead.
  bool silent() const { return silent_; }

 private:
  static void SDLCALL Fill(void* self, Uint8* stream, int length);
  SDL_AudioDeviceID OpenDevice();

  bool tried_ = false;
  bool silent_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::optional<SquareWave> wave_;
};

}  // namespace tw
