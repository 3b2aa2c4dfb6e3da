#include "platform/keyboard_model.h"

#include <utility>
#include <vector>

#include "text/ascii.h"

namespace tw {
namespace {

constexpr std::string_view kRedo = "?Redo from start";
constexpr std::size_t kLongestLine = 255;

// A key that the line takes as typed text: a byte with a glyph and no control
// code, or ESC, which the start-up reads as a name that ends the program.
bool IsTyped(const std::string& key) {
  return key.size() == 1 && (static_cast<unsigned char>(key[0]) >= 32 || key == kEscapeKey);
}

// Shows the line-input cursor while the line is read, also when a close of
// the window unwinds out of the read.
class InputCursor {
 public:
  explicit InputCursor(ScreenModel& screen) : screen_(screen) { screen_.SetInputCursor(true); }
  ~InputCursor() { screen_.SetInputCursor(false); }
  InputCursor(const InputCursor&) = delete;
  InputCursor& operator=(const InputCursor&) = delete;

 private:
  ScreenModel& screen_;
};

}  // namespace

bool HoldsMoreThanOneField(std::string_view line) {
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) return true;
  }
  return false;
}

long long KeyboardModel::PauseTicks(int seconds) {
  // 18.2 ticks to the second, whole ticks only: integer arithmetic keeps
  // twenty seconds at exactly 364.
  return seconds <= 0 ? 0 : static_cast<long long>(seconds) * 182 / 10;
}

KeyboardModel::KeyboardModel(Host& host, ScreenModel& screen) : host_(host), screen_(screen) {}

bool KeyboardModel::Collect(std::optional<double> until) {
  events_.clear();
  host_.Wait(screen_.CurrentFrame(!until), WaitRequest{until, !until, buffer_.size()}, events_);
  for (InputEvent& e : events_) {
    if (!e.key.empty() && buffer_.size() < kTypeAhead) buffer_.push_back(std::move(e.key));
  }
  return !events_.empty();
}

std::string KeyboardModel::Take() {
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

std::string KeyboardModel::WaitKey() {
  idleSince_.reset();
  while (buffer_.empty()) Collect(std::nullopt);
  return Take();
}

std::string KeyboardModel::PollKey() {
  // A loop that polls without drawing anything has nothing to do until a
  // key comes: its poll waits for one without a deadline, so that an idle
  // screen wakes nothing up. A loop that draws between its polls never waits.
  if (PollingIdle()) {
    Collect(std::nullopt);
  } else {
    Collect(host_.Now());
  }
  if (buffer_.empty()) {
    idleSince_ = screen_.version();
    return {};
  }
  idleSince_.reset();
  return Take();
}

void KeyboardModel::PauseOrKey(int seconds) {
  idleSince_.reset();
  // A key typed ahead ends the pause before it begins.
  if (!buffer_.empty()) {
    Collect(host_.Now());
    return;
  }
  const double until = host_.Now() + static_cast<double>(PauseTicks(seconds));
  do {
    if (Collect(until)) return;
  } while (host_.Now() < until);
}

std::string KeyboardModel::ReadField() {
  if (screen_.cursorColumn() > screen_.columns()) screen_.WriteText({}, true);
  // A line goes on in the next row, scrolling as text does, up to the
  // longest line the PC took; only row 25, which cannot move on, ends it
  // at the row's end.
  const bool lastRow = screen_.cursorRow() == ScreenModel::kRows;
  const std::size_t limit =
      lastRow ? static_cast<std::size_t>(screen_.columns() - screen_.cursorColumn() + 1) : kLongestLine;
  std::string text;
  // Where each typed character stands, kept up to date as the rows scroll.
  std::vector<std::pair<int, int>> cells;
  const auto type = [&](const std::string& key) {
    const int before = screen_.cursorRow();
    const bool wraps = screen_.cursorColumn() > screen_.columns();
    screen_.WriteText(key, false);
    const int expected = wraps ? before + 1 : before;
    const int scrolled = expected - screen_.cursorRow();
    if (scrolled > 0)
      for (auto& cell : cells) cell.first -= scrolled;
    cells.emplace_back(screen_.cursorRow(), screen_.cursorColumn() - 1);
    text += key;
  };
  const auto rubOut = [&] {
    const auto [row, column] = cells.back();
    cells.pop_back();
    text.pop_back();
    if (row < 1) return;  // scrolled off the screen
    screen_.MoveCursor(row, column);
    screen_.WriteText(" ", false);
    screen_.MoveCursor(row, column);
  };
  for (;;) {
    const std::string key = WaitKey();
    if (key == kEnterKey) return text;
    if (key == kBackspaceKey) {
      if (!text.empty()) rubOut();
    } else if (IsTyped(key) && text.size() < limit) {
      type(key);
    }
  }
}

std::string KeyboardModel::ReadLine(std::string_view prompt, bool keepLine) {
  InputCursor cursor(screen_);
  screen_.WriteText(prompt, false);
  std::string line = ReadField();
  while (HoldsMoreThanOneField(line)) {
    screen_.WriteText({}, true);
    screen_.WriteText(kRedo, true);
    screen_.WriteText(prompt, false);
    line = ReadField();
  }
  if (!keepLine) screen_.WriteText({}, true);
  return std::string(TrimBlanks(line));
}

}  // namespace tw
