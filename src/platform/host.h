// What a backend supplies beneath the shared screen, keyboard and speaker
// models: a clock, a way to show a frame and wait for input, and a tone.
// The virtual backend (tests, headless tools) and the SDL backend (the
// player's window) are the two implementations.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame.h"

namespace tw {

// One key press: one code page 437 byte, or code 0 and the PC scan code for a
// key without a character. An empty key is a press that ends a pause and
// enters nothing (Shift, Ctrl or Alt alone).
struct InputEvent {
  std::string key;
};

// What the program waits for, told with every wait: a backend needs to ask
// the keyboard for nothing.
struct WaitRequest {
  // Until Now() reaches this; no limit when empty; at or before Now() the
  // wait only collects what is waiting (a poll).
  std::optional<double> until;
  // The program waits for the player, not for time: for a key, a line, or
  // in a loop that only polls and has drawn nothing since its last poll
  // found no key. Nothing happens until a key comes.
  bool forPlayer = false;
  // Keys that wait in the type-ahead buffer already, unread.
  std::size_t keysBuffered = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Ticks of 1/18.2 s since the backend started; fractions allowed.
  virtual double Now() = 0;
  // Shows `frame` if it changed since it was last shown, then waits until at
  // least one input event has arrived or Now() has reached the request's
  // deadline. Appends the events that arrived, in order. Throws WindowClosed
  // once the player has closed the window.
  virtual void Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) = 0;
  // A square wave of `hertz` sounds until SoundOff; above hearing it is silence.
  virtual void SoundOn(int hertz) = 0;
  virtual void SoundOff() = 0;
  // The console bell: a short beep that does not wait.
  virtual void Bell() = 0;
};

}  // namespace tw
