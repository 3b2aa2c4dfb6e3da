#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/sdl/key_translation.h"
#include "platform/sdl/screen_geometry.h"
#include "platform/sdl/window_system_size.h"
#include "platform/speaker.h"
#include "platform/window_closed.h"

namespace tw {
namespace {

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;
// The longest single sleep; a longer wait sleeps again.
constexpr double kLongestSleepMs = 3'600'000;

// The surface's layout when the picture can be composed straight into it.
std::optional<ChannelShifts> DirectLayout(const SDL_Surface& surface) {
  const SDL_PixelFormat& f = *surface.format;
  const auto byteChannel = [](Uint32 mask, Uint8 shift) { return mask == (0xFFu << shift); };
  if (f.BytesPerPixel != 4 || !byteChannel(f.Rmask, f.Rshift) || !byteChannel(f.Gmask, f.Gshift) ||
      !byteChannel(f.Bmask, f.Bshift) || surface.pitch % 4 != 0)
    return std::nullopt;
  return ChannelShifts{f.Rshift, f.Gshift, f.Bshift, f.Amask};
}

}  // namespace

SdlHost::SdlHost() {
  // The window's own framebuffer, without a GPU renderer behind it: a
  // hundred megabytes and thirty threads less, and nothing to gain for a
  // picture that changes a few rows at a time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  start_ = SDL_GetPerformanceCounter();
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  countsPerTick_ = frequency / kTicksPerSecond;
  countsPerMs_ = frequency / 1000;

  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kMinimumWidth, kMinimumHeight};
  const WindowSize size = DefaultWindowSize(usable.w, usable.h);
  window_ = SDL_CreateWindow("TALERWERK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("cannot open the window: " + reason);
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    refreshMs_ = 1000.0 / mode.refresh_rate;
  SDL_StartTextInput();
}

SdlHost::~SdlHost() {
  audio_.Close();
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

double SdlHost::Now() { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / countsPerTick_; }

double SdlHost::MillisecondsSince(Uint64 counter) const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) / countsPerMs_;
}

void SdlHost::Present(const Frame& frame) { Show(frame, false); }

bool SdlHost::Show(const Frame& frame, bool poll) {
  if (frame.pixels == nullptr) return false;
  const bool changed = surfaceStale_ || exposed_ || !shownVersion_ || *shownVersion_ != frame.version ||
                       !SameCursor(frame, shownCursor_);
  if (!changed) return false;
  // A loop that draws and polls as fast as it can gets one picture per
  // display refresh; the picture in between would never be seen.
  if (poll && !surfaceStale_ && !exposed_ && presents_ > 0 && MillisecondsSince(lastPresent_) < refreshMs_)
    return false;

  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const std::optional<ChannelShifts> direct = DirectLayout(*surface);
  SDL_Surface* canvas = surface;
  if (!direct) {
    // A window of another pixel format: compose into 32 bits and convert.
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      surfaceStale_ = true;
      if (shadow_ == nullptr) return false;
    }
    canvas = shadow_;
  }
  const ChannelShifts shifts = direct ? *direct : ChannelShifts{};
  // The picture goes into the pixels that the window really has: a surface
  // of the size SDL believes may be larger than the window, and the window
  // shows only its top left.
  const WindowSize shown = WindowSystemSize(window_).value_or(WindowSize{canvas->w, canvas->h});
  const int width = std::min(canvas->w, shown.w), height = std::min(canvas->h, shown.h);
  if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) return false;
  const PixelTarget target{static_cast<std::uint32_t*>(canvas->pixels), width, height, canvas->pitch / 4,
                           shifts};
  const std::vector<RowSpan> spans = composer_.Compose(frame, target, surfaceStale_);
  if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);

  std::vector<SDL_Rect> rects;
  for (const RowSpan& span : spans) rects.push_back({0, span.first, width, span.count});
  if (canvas != surface) {
    for (SDL_Rect rect : rects) SDL_BlitSurface(canvas, &rect, surface, &rect);
  }
  if (surfaceStale_ || exposed_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  surfaceStale_ = exposed_ = false;
  shownVersion_ = frame.version;
  shownCursor_ = frame;
  shownCursor_.pixels = nullptr;
  lastPresent_ = SDL_GetPerformanceCounter();
  ++presents_;
  return true;
}

void SdlHost::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) windowedSize_ = WindowSystemSize(window_);
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  if (!fullscreen_ && windowedSize_) {
    // Without a window manager the window never left its size, yet SDL
    // took it for the screen's and waits for a size change that never
    // comes; back in the window, it is told the size the window kept.
    const std::optional<WindowSize> now = WindowSystemSize(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (now == windowedSize_ && (w != now->w || h != now->h)) SDL_SetWindowSize(window_, now->w, now->h);
  }
  surfaceStale_ = true;
}

void SdlHost::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          surfaceStale_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Alt+Tab away leaves no key-up for the Alt.
          modifiers_ = 0;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      modifiers_ = event.key.keysym.mod;
      KeyAction action = TranslateKeyDown(event.key.keysym, event.key.repeat != 0);
      if (action.kind == KeyAction::Kind::Key) events.push_back({std::move(action.key)});
      if (action.kind == KeyAction::Kind::ToggleFullscreen) ToggleFullscreen();
      break;
    }
    case SDL_KEYUP:
      modifiers_ = event.key.keysym.mod;
      break;
    case SDL_TEXTINPUT:
      for (std::string& key : TranslateText(event.text.text, modifiers_)) events.push_back({std::move(key)});
      break;
    default:
      break;
  }
}

void SdlHost::Drain(std::vector<InputEvent>& events) {
  SDL_Event event;
  while (!closed_ && SDL_PollEvent(&event) != 0) Handle(event, events);
}

void SdlHost::Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) {
  if (closed_) throw WindowClosed();
  const std::optional<double>& until = request.until;
  // A deadline of +∞ is no limit; one that is not a number only polls.
  const bool limited = until.has_value() && !(std::isinf(*until) && *until > 0);
  const double deadline = !limited ? 0 : std::isnan(*until) ? Now() : *until;
  const std::size_t before = events.size();
  const bool poll = limited && deadline <= Now();
  const bool shown = Show(frame, poll);
  // The sound system is asked for its devices once the window shows.
  if (presents_ > 0) audio_.Open();
  Drain(events);
  if (closed_) throw WindowClosed();

  if (poll) {
    const bool idle = !shown && events.size() == before && lastWasEmptyPoll_ &&
                      emptyPollVersion_ == frame.version &&
                      MillisecondsSince(emptyPollEnded_) < kIdlePollGapMs;
    if (!idle) idlePollMs_ = kIdlePollFirstMs;
    if (idle) {
      const int ms = idlePollMs_;
      idlePollMs_ = std::min(2 * idlePollMs_, kIdlePollLongestMs);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, ms) != 0) {
        Handle(event, events);
        Drain(events);
      }
      if (closed_) throw WindowClosed();
    }
    lastWasEmptyPoll_ = events.size() == before;
    emptyPollEnded_ = SDL_GetPerformanceCounter();
    emptyPollVersion_ = frame.version;
    return;
  }

  lastWasEmptyPoll_ = false;
  while (events.size() == before) {
    double sleepMs = kLongestSleepMs;
    if (limited) {
      const double left = deadline - Now();
      if (left <= 0) break;
      sleepMs = std::min(sleepMs, left / kTicksPerSecond * 1000);
    }
    audio_.CloseWhenSilent();
    const double closeMs = audio_.MsUntilSilentClose();
    if (closeMs >= 0) sleepMs = std::min(sleepMs, closeMs);
    const int timeout = !limited && closeMs < 0 ? -1 : static_cast<int>(std::max(1.0, std::ceil(sleepMs)));
    SDL_Event event;
    const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
    if (got != 0) {
      Handle(event, events);
      Drain(events);
    }
    if (closed_) throw WindowClosed();
    if (surfaceStale_ || exposed_) Show(frame, false);
  }
}

void SdlHost::SoundOn(int hertz) { audio_.SetTone(hertz); }

void SdlHost::SoundOff() {
  if (audio_.open()) audio_.SetTone(0);
}

void SdlHost::Bell() { audio_.RingBell(); }

}  // namespace tw
