// The keyboard as the PC had it: a type-ahead buffer of fifteen keys, filled
// by the presses that arrive while the program waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"

namespace tw {

class KeyboardModel final : public Keyboard {
 public:
  // A key pressed while the buffer is full is lost, as on the PC.
  static constexpr std::size_t kTypeAhead = 15;

  KeyboardModel(Host& host, ScreenModel& screen);

  std::string WaitKey() override;
  std::string PollKey() override;
  void PauseOrKey(int seconds) override;
  std::string ReadLine(std::string_view prompt, bool keepLine) override;

  // Shows the screen and waits as Host::Wait does, filing the keys that
  // arrive. A wait without a deadline is one for the player: a key, a line,
  // or a poll of a loop that waits for one (PollKey). True when any press
  // arrived, one that enters nothing included.
  bool Collect(std::optional<double> until);
  std::size_t waiting() const { return buffer_.size(); }
  // The program waits for its own sake (a tone, a rest), not for the player,
  // even when nothing was drawn since a poll that found no key.
  void EndIdlePolling() { idleSince_.reset(); }

  // The ticks that PauseOrKey waits for a number of seconds: 18 for one, 364 for twenty.
  static long long PauseTicks(int seconds);

 private:
  // True while the program only polls, having drawn nothing since its last
  // poll found no key: it then waits for the player as surely as WaitKey.
  bool PollingIdle() const { return idleSince_ && *idleSince_ == screen_.version(); }
  std::string Take();
  // One typed field of up to 255 characters, ended by ENTER, going on in
  // the rows below; the cursor stays behind it.
  std::string ReadField();

  Host& host_;
  ScreenModel& screen_;
  std::deque<std::string> buffer_;
  std::vector<InputEvent> events_;
  // The screen's version at the last poll that found nothing.
  std::optional<std::uint64_t> idleSince_;
};

// A line holds more than one field when a comma stands outside double quotes.
bool HoldsMoreThanOneField(std::string_view line);

}  // namespace tw
