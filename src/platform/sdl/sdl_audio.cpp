#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tw {
namespace {

constexpr int kSampleRate = 48000;
// About 11 ms a buffer: a tone starts and stops within a tick of the clock.
constexpr Uint16 kBufferSamples = 512;

// Sends standard error to /dev/null while the sound system is probed: the
// libraries below SDL report every device they fail to find, line by line.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() { Restore(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (tried_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  tried_ = false;
}

SDL_AudioDeviceID SdlAudio::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudio::Fill;
  want.userdata = this;
  // No changes allowed: SDL converts to what the device takes, and the wave
  // is always made at kSampleRate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  quietFrom_ = SDL_GetPerformanceCounter();
  return device;
}

void SdlAudio::Open() {
  if (tried_) return;
  tried_ = true;
  wave_.emplace(kSampleRate);
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = OpenDevice();
  if (device_ == 0) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = OpenDevice();
    silent_ = true;
    quiet.Restore();
    std::fprintf(stderr, "talerwerk: no sound device (%s); playing on without sound\n",
                 reason.empty() ? "none found" : reason.c_str());
  }
}

bool SdlAudio::EnsureDevice() {
  Open();
  if (device_ == 0 && SDL_WasInit(SDL_INIT_AUDIO)) {
    QuietStandardError quiet;
    device_ = OpenDevice();
  }
  return device_ != 0;
}

void SdlAudio::SetTone(int hertz) {
  const bool audible = wave_ ? wave_->Audible(hertz) != 0 : SquareWave(kSampleRate).Audible(hertz) != 0;
  if (!audible) {
    if (sounding_) quietFrom_ = std::max(quietFrom_, SDL_GetPerformanceCounter());
    sounding_ = false;
    if (device_ == 0) return;
  } else {
    if (!EnsureDevice()) return;
    sounding_ = true;
  }
  SDL_LockAudioDevice(device_);
  wave_->SetTone(hertz);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::RingBell() {
  if (!EnsureDevice()) return;
  SDL_LockAudioDevice(device_);
  wave_->RingBell();
  SDL_UnlockAudioDevice(device_);
  const auto bell =
      static_cast<Uint64>(SquareWave::kBellSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  quietFrom_ = std::max(quietFrom_, SDL_GetPerformanceCounter() + bell);
}

double SdlAudio::MsUntilSilentClose() const {
  if (device_ == 0 || sounding_) return -1;
  const auto now = static_cast<double>(SDL_GetPerformanceCounter());
  const double quietMs =
      (now - static_cast<double>(quietFrom_)) * 1000 / static_cast<double>(SDL_GetPerformanceFrequency());
  return std::max(0.0, closeWhenSilentMs_ - quietMs);
}

void SdlAudio::CloseWhenSilent() {
  if (MsUntilSilentClose() != 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SDLCALL SdlAudio::Fill(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  audio.wave_->Fill(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

}  // namespace tw
