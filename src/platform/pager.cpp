#include "platform/pager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tw {
namespace {

constexpr char kEndOfText = 26;
constexpr std::size_t kTabStop = 8;
// What is read of the file at once: a few screenfuls of ordinary lines.
constexpr std::size_t kPartSize = 4096;

}  // namespace

PagerRowMaker::PagerRowMaker(int columns, RowSink row)
    : width_(static_cast<std::size_t>(std::max(columns, 1))), row_(std::move(row)) {}

bool PagerRowMaker::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (ended_) break;
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (c == '\n') continue;  // the LF of a CR LF
    }
    Put(c);
  }
  return !ended_;
}

void PagerRowMaker::Put(char c) {
  if (c == kEndOfText) {
    ended_ = true;
  } else if (c == '\r') {
    EndLine();
    afterCarriageReturn_ = true;
  } else if (c == '\n') {
    EndLine();
  } else {
    const std::size_t count = c == '\t' ? kTabStop - column_ % kTabStop : 1;
    line_.append(count, c == '\t' ? ' ' : c);
    column_ += count;
    // A line longer than the screen is wide goes on in the rows below it.
    while (line_.size() > width_) {
      row_(std::string_view(line_).substr(0, width_));
      line_.erase(0, width_);
    }
  }
}

void PagerRowMaker::EndLine() {
  row_(line_);
  line_.clear();
  column_ = 0;
}

void PagerRowMaker::Finish() {
  if (!line_.empty()) EndLine();
}

std::vector<std::string> PagerRows(std::string_view bytes, int columns) {
  std::vector<std::string> rows;
  PagerRowMaker maker(columns, [&](std::string_view row) { rows.emplace_back(row); });
  maker.Feed(bytes);
  maker.Finish();
  return rows;
}

FilePager::FilePager(Files& files, ScreenModel& screen, Keyboard& keyboard)
    : files_(files), screen_(screen), keyboard_(keyboard) {}

void FilePager::StartRow() {
  if (screen_.cursorRow() == ScreenModel::kRows) {
    // Row 25 is the prompt's: start on a fresh row at the foot of the scroll area.
    screen_.MoveCursor(ScreenModel::kScrollRows, 1);
    screen_.WriteText({}, true);
  } else if (screen_.cursorColumn() > 1) {
    screen_.WriteText({}, true);
  }
}

void FilePager::Say(std::string_view message) {
  StartRow();
  screen_.WriteText(message, true);
}

void FilePager::Page(std::string_view name, const PagerWords& words) {
  const auto found = files_.FindIgnoringCase(name);
  if (!found) {
    Say(words.notFound + std::string(name));
    return;
  }
  // Every screenful is a whole scroll area of output, wherever the first
  // one starts: what stood above it scrolls off as the output comes in, so
  // a list opened with the cursor low on the screen does not stop after a
  // row or two.
  int shown = 0;
  bool first = true;
  PagerRowMaker rows(screen_.columns(), [&](std::string_view row) {
    if (first) {
      StartRow();
      first = false;
    } else {
      if (shown == ScreenModel::kScrollRows) {
        WaitForMore(words.more);
        shown = 0;
      }
      screen_.WriteText({}, true);
    }
    screen_.WriteText(row, false);
    ++shown;
  });
  for (std::uint64_t offset = 0;;) {
    const auto part = files_.ReadPart(*found, offset, kPartSize);
    if (!part) {
      Say(words.cannotRead + std::string(name));
      return;
    }
    if (!rows.Feed(*part) || part->size() < kPartSize) break;
    offset += part->size();
  }
  rows.Finish();
  if (!first) screen_.WriteText({}, true);
}

void FilePager::WaitForMore(std::string_view more) {
  screen_.MoveCursor(ScreenModel::kRows, 1);
  screen_.WriteText(more, false);
  keyboard_.WaitKey();
  screen_.MoveCursor(ScreenModel::kRows, 1);
  screen_.WriteText(std::string(more.size(), ' '), false);
  screen_.MoveCursor(ScreenModel::kScrollRows, 1);
}

}  // namespace tw
