#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/speaker.h"
#include "platform/web/screen_text.h"

// The page side of each call lives in web_host.js (Module.twHost).
EM_JS(void, tw_web_attach, (void* host, char* keyName, int keyNameSize),
      { Module.twHost.attach(host, keyName, keyNameSize); });
EM_JS(void, tw_web_detach, (), { Module.twHost.detach(); });
EM_JS(void, tw_web_put_rows, (const void* rgba, int width, int height, int first, int count),
      { Module.twHost.putRows(rgba, width, height, first, count); });
EM_JS(void, tw_web_put_cursor, (const void* rgba, int x, int y, int width, int height),
      { Module.twHost.putCursor(rgba, x, y, width, height); });
EM_JS(void, tw_web_put_text, (const char* utf8, int size), { Module.twHost.putText(UTF8ToString(utf8, size)); });
EM_JS(void, tw_web_tone, (int hertz), { Module.twHost.tone(hertz); });
EM_JS(void, tw_web_bell, (), { Module.twHost.bell(); });
// Gives the browser its turn until a key comes or `ms` have passed (no limit
// below 0); `kind` tells the page what the program waits for. Returns 1 when
// the time ran out.
EM_ASYNC_JS(int, tw_web_sleep, (double ms, int kind), { return (await Module.twHost.sleep(ms, kind)) ? 1 : 0; });

extern "C" EMSCRIPTEN_KEEPALIVE int tw_web_key_down(tw::WebHost* host, int flags) { return host->KeyDown(flags); }

namespace tw {
namespace {

// What a sleep waits for, as the page is told.
constexpr int kWaitingForTime = 0;
constexpr int kWaitingForKey = 1;
constexpr int kBusy = 2;

}  // namespace

WebHost::WebHost() {
  startMs_ = emscripten_get_now();
  lastTurnMs_ = startMs_;
  tw_web_attach(this, keyName_.data(), kKeyNameSize);
}

WebHost::~WebHost() { tw_web_detach(); }

double WebHost::Milliseconds() const { return emscripten_get_now() - startMs_; }

double WebHost::Now() { return Milliseconds() * kTicksPerSecond / 1000; }

int WebHost::KeyDown(int flags) {
  // The page writes at most the buffer; the name ends within it whatever came.
  keyName_.back() = '\0';
  BrowserKey press;
  press.key = keyName_.data();
  press.shift = flags & 1;
  press.ctrl = flags & 2;
  press.alt = flags & 4;
  press.meta = flags & 8;
  press.altGraph = flags & 16;
  press.repeat = flags & 32;
  BrowserKeyAction action = TranslateBrowserKey(press);
  int result = action.keepFromBrowser ? 1 : 0;
  if (action.key) {
    pending_.push_back({std::move(*action.key)});
    result |= 2;
  }
  return result;
}

void WebHost::Show(const Frame& frame) {
  if (frame.pixels == nullptr) return;
  const bool pictureChanged = !shownVersion_ || *shownVersion_ != frame.version;
  if (!pictureChanged && SameCursor(frame, shownCursor_)) return;
  if (pictureChanged) {
    if (const std::optional<RowSpan> rows = painter_.Paint(frame))
      tw_web_put_rows(painter_.rgba().data(), painter_.width(), painter_.height(), rows->first, rows->count);
    // The page reads the text out only where it changed.
    std::string text = ScreenText(frame);
    if (text != shownText_) {
      shownText_ = std::move(text);
      tw_web_put_text(shownText_.data(), static_cast<int>(shownText_.size()));
    }
  }
  // The cursor shows the pixels beneath it, so it is put again whenever
  // they or it may have changed.
  const std::optional<CursorPatch> cursor = FramePainter::Cursor(frame);
  if (cursor) {
    tw_web_put_cursor(cursor->rgba.data(), cursor->x, cursor->y, cursor->width, cursor->height);
  } else {
    tw_web_put_cursor(nullptr, 0, 0, 0, 0);
  }
  shownVersion_ = frame.version;
  shownCursor_ = frame;
  shownCursor_.pixels = nullptr;
}

void WebHost::Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) {
  Show(frame);
  const std::optional<double>& until = request.until;
  // A deadline of +∞ is no limit; one that is not a number only polls.
  const bool limited = until.has_value() && !(std::isinf(*until) && *until > 0);
  const double deadline = !limited ? 0 : std::isnan(*until) ? Now() : *until;
  if (pending_.empty()) {
    if (limited && deadline <= Now()) {
      if (Milliseconds() - lastTurnMs_ >= kLongestBusyMs) {
        tw_web_sleep(0, kBusy);
        lastTurnMs_ = Milliseconds();
      }
    } else {
      while (pending_.empty()) {
        double ms = -1;
        if (limited) {
          const double left = deadline - Now();
          if (left <= 0) break;
          ms = left / kTicksPerSecond * 1000;
        }
        // The page is told whether the program waits for the player.
        const bool ranOut = tw_web_sleep(ms, !limited || request.forPlayer ? kWaitingForKey : kWaitingForTime) != 0;
        lastTurnMs_ = Milliseconds();
        // The browser's timer and its clock for pages are not the same: a
        // timer that has run out ends the wait even where the clock, coarse
        // and jittered, still shows a fraction of a millisecond left. A
        // second wait for that fraction would make one pause two.
        if (ranOut) break;
      }
    }
  }
  for (InputEvent& e : pending_) events.push_back(std::move(e));
  pending_.clear();
}

void WebHost::SoundOn(int hertz) { tw_web_tone(hertz > 0 && hertz <= kHighestAudible ? hertz : 0); }

void WebHost::SoundOff() { tw_web_tone(0); }

void WebHost::Bell() { tw_web_bell(); }

}  // namespace tw
