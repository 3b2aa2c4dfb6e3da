// The game in a web page: beneath the shared screen, keyboard and speaker
// models. The picture goes onto the page's canvas at the frame's own size
// (the page scales it to 4:3), and the screen's text to the page for a
// screen reader; keydown events and the page's on-screen keys become the
// keys the window gives; the speaker is a square wave through Web Audio. A
// wait gives the browser its turn (the program's stack is put aside by
// Asyncify), so a page that waits for a key runs nothing at all until one
// comes.
//
// The page script of this backend (web_host.js) must be loaded with the
// program; make one WebHost per page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/web/frame_painter.h"
#include "platform/web/web_keys.h"

namespace tw {

class WebHost final : public Host {
 public:
  // A wait whose deadline has passed (a poll) gives the browser its turn
  // when it last had one this long ago, so that keys come in and the
  // picture is shown while the program runs without waiting.
  static constexpr double kLongestBusyMs = 15;
  // Higher tones are silence: the game's 32000 Hz is a silent pause.
  static constexpr int kHighestAudible = 20000;

  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  double Now() override;
  void Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) override;
  void SoundOn(int hertz) override;
  void SoundOff() override;
  void Bell() override;

  // A keydown event: its key name, which the page script has written into
  // the host's buffer, and its modifiers (bits: Shift 1, Ctrl 2, Alt 4,
  // Meta 8, AltGr 16, held down 32). Bit 0 of the result: keep the press
  // from the browser; bit 1: a key for the game was filed.
  int KeyDown(int flags);
  static constexpr int kKeyNameSize = 64;

 private:
  void Show(const Frame& frame);
  double Milliseconds() const;

  FramePainter painter_;
  std::optional<std::uint64_t> shownVersion_;
  Frame shownCursor_;      // the cursor fields of the frame shown last
  std::string shownText_;  // the screen's text as the page holds it
  std::vector<InputEvent> pending_;
  double startMs_ = 0;
  double lastTurnMs_ = 0;  // when the browser last had its turn
  std::array<char, kKeyNameSize> keyName_{};
};

}  // namespace tw
