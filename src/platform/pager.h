// The game's pager: shows one named file of the records directory inside the
// game's own window, a screenful at a time. Nothing is handed to a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"

namespace tw {

// What the pager says, in the player's language; the platform knows no
// language, so the caller hands the words down with every file.
struct PagerWords {
  std::string more = "-- More --";
  // Each followed by the file's name.
  std::string notFound = "File not found - ";
  std::string cannotRead = "Cannot read file - ";
};

class Pager {
 public:
  virtual ~Pager() = default;

  // Shows the file `name` (found without regard to case) and returns when the
  // player has seen all of it; a missing or unreadable file gets one line.
  virtual void Page(std::string_view name, const PagerWords& words) = 0;
};

// Turns a file's text into screen rows of at most `columns` characters as
// its bytes come in, holding no more than one row: CR LF (or a lone LF or
// CR) ends a line, tabs stop every eight columns, a longer line goes on in
// the next row, and code 26 ends the text.
class PagerRowMaker {
 public:
  using RowSink = std::function<void(std::string_view row)>;

  PagerRowMaker(int columns, RowSink row);

  // The next bytes of the text; false once code 26 has ended it.
  bool Feed(std::string_view bytes);
  // After the last byte: the last line, when it has no line end.
  void Finish();

 private:
  void EndLine();
  void Put(char c);

  std::size_t width_;
  RowSink row_;
  std::string line_;          // the part of the line not yet handed on, at most one row and a tab
  std::size_t column_ = 0;    // where the line stands, counted from its start
  bool afterCarriageReturn_ = false;
  bool ended_ = false;
};

// A whole text as its screen rows (PagerRowMaker's).
std::vector<std::string> PagerRows(std::string_view bytes, int columns);

class FilePager final : public Pager {
 public:
  FilePager(Files& files, ScreenModel& screen, Keyboard& keyboard);

  // Output starts at column 1 of the cursor's row (of the next row when the
  // cursor stands further right) and asks for a key after every 24 rows,
  // wherever it started; afterwards the cursor is at column 1 of the row
  // below the output. The file is read as it is shown, a piece at a time,
  // so that a file of any size is shown in the memory of a screenful.
  void Page(std::string_view name, const PagerWords& words) override;

 private:
  void StartRow();
  void Say(std::string_view message);
  void WaitForMore(std::string_view more);

  Files& files_;
  ScreenModel& screen_;
  Keyboard& keyboard_;
};

}  // namespace tw
