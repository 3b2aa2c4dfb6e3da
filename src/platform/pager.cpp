#include "platform/pager.h"

#include <algorithm>

namespace tw {
namespace {

constexpr char kEndOfText = 26;
constexpr int kTabStop = 8;

}  // namespace

std::vector<std::string> PagerRows(std::string_view bytes, int columns) {
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> rows;
  std::string line;
  const auto endLine = [&] {
    // A line longer than the screen is wide goes on in the rows below it.
    std::size_t at = 0;
    do {
      rows.push_back(line.substr(at, width));
      at += width;
    } while (at < line.size());
    line.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEndOfText) break;
    if (c == '\r') {
      endLine();
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      endLine();
    } else if (c == '\t') {
      line.append(kTabStop - line.size() % kTabStop, ' ');
    } else {
      line += c;
    }
  }
  if (!line.empty()) endLine();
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
  const auto bytes = files_.Read(*found);
  if (!bytes) {
    Say(words.cannotRead + std::string(name));
    return;
  }
  Show(PagerRows(*bytes, screen_.columns()), words.more);
}

void FilePager::WaitForMore(std::string_view more) {
  screen_.MoveCursor(ScreenModel::kRows, 1);
  screen_.WriteText(more, false);
  keyboard_.WaitKey();
  screen_.MoveCursor(ScreenModel::kRows, 1);
  screen_.WriteText(std::string(more.size(), ' '), false);
  screen_.MoveCursor(ScreenModel::kScrollRows, 1);
}

void FilePager::Show(const std::vector<std::string>& rows, std::string_view more) {
  if (rows.empty()) return;
  StartRow();
  // Every screenful is a whole scroll area of output, wherever the first
  // one starts: what stood above it scrolls off as the output comes in, so
  // a list opened with the cursor low on the screen does not stop after a
  // row or two.
  int shown = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      if (shown == ScreenModel::kScrollRows) {
        WaitForMore(more);
        shown = 0;
      }
      screen_.WriteText({}, true);
    }
    screen_.WriteText(rows[i], false);
    ++shown;
  }
  screen_.WriteText({}, true);
}

}  // namespace tw
