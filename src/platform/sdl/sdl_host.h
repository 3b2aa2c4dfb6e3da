// The player's window: SDL2 beneath the shared screen, keyboard and speaker
// models. One window titled "TALERWERK", both layouts at 4:3, resizable,
// fullscreen on F11 or Alt+Enter; keys as the PC delivered them; the speaker
// as a square wave. Every wait blocks in SDL_WaitEventTimeout, and a picture
// is composed and shown only when something in it changed.
//
// SDL is one per process: make one SdlHost at a time.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/frame_composer.h"
#include "platform/sdl/sdl_audio.h"

namespace tw {

class SdlHost final : public Host {
 public:
  // A poll (a wait whose deadline has passed) that comes within this many
  // milliseconds of an empty poll, with the picture unchanged, waits a little
  // for a key: 2 ms at first, twice as long at each such poll after it, up to
  // 50 ms (a tick of the PC clock). A loop that only polls costs no CPU, and
  // a short run of polls hardly any time.
  static constexpr double kIdlePollGapMs = 10;
  static constexpr int kIdlePollFirstMs = 2;
  static constexpr int kIdlePollLongestMs = 50;

  // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  double Now() override;
  void Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) override;
  void SoundOn(int hertz) override;
  void SoundOff() override;
  void Bell() override;

  // Shows the frame now if it changed, as every wait does first.
  void Present(const Frame& frame);

  // For this backend's own tests and benchmarks.
  SDL_Window* window() const { return window_; }
  std::uint64_t presents() const { return presents_; }
  const SdlAudio& audio() const { return audio_; }

 private:
  // Shows the frame when it (or the window) changed. A poll may leave a
  // change for the next wait when the last picture went out less than a
  // display refresh ago. True when something was shown.
  bool Show(const Frame& frame, bool poll);
  void Handle(const SDL_Event& event, std::vector<InputEvent>& events);
  void Drain(std::vector<InputEvent>& events);
  void ToggleFullscreen();
  double MillisecondsSince(Uint64 counter) const;

  SDL_Window* window_ = nullptr;
  Uint64 start_ = 0;
  double countsPerTick_ = 1;
  double countsPerMs_ = 1;
  double refreshMs_ = 1000.0 / 60;

  FrameComposer composer_;
  SDL_Surface* shadow_ = nullptr;  // for a window whose pixels are not 32-bit
  bool surfaceStale_ = true;       // compose the whole window next time
  bool exposed_ = false;           // send the whole window next time
  std::optional<std::uint64_t> shownVersion_;
  Frame shownCursor_;  // the cursor fields of the frame shown last
  Uint64 lastPresent_ = 0;
  std::uint64_t presents_ = 0;

  // The last wait was a poll that found nothing, ended then, at this version.
  bool lastWasEmptyPoll_ = false;
  int idlePollMs_ = kIdlePollFirstMs;  // how long the next idle poll waits
  Uint64 emptyPollEnded_ = 0;
  std::uint64_t emptyPollVersion_ = 0;

  Uint16 modifiers_ = 0;  // as the last key event left them
  bool fullscreen_ = false;
  // The window's size as the window system had it when fullscreen was asked for.
  std::optional<WindowSize> windowedSize_;
  bool closed_ = false;
  SdlAudio audio_;
};

}  // namespace tw
