#include "records/score_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/message_catalogue.h"
#include "game/game.h"
#include "game/pager_words.h"
#include "game/screen_settings.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pager.h"
#include "records/record_screen.h"
#include "records/run_records.h"
#include "text/ascii.h"
#include "text/number_forms.h"
#include "text/numeric_value.h"

namespace tw {
namespace {

constexpr int kDateColumn = 10;
constexpr int kTimeColumn = 21;
constexpr int kLevelColumn = 27;
constexpr int kScoreColumn = 32;
constexpr int kNumberColumn = 37;
constexpr std::size_t kTimeLength = 5;  // hh:mm of hh:mm:ss
// The display form of an archive number: a blank, at most seven digits, a blank.
constexpr std::size_t kLongestNumberField = 9;
constexpr std::size_t kListPart = 64 * 1024;

// A missing list is named in lower case, as the game has always named it;
// an existing one is found whichever case it has.
constexpr std::string_view kListedName = "score";

// A line of text laid out in columns, as a program's printout to a file.
class ColumnLine {
 public:
  void Text(std::string_view text) { out_ += text; }

  // Blanks up to `column`; a line that already reaches it or beyond ends,
  // and the new line is blank up to `column`.
  void Tab(int column) {
    const std::size_t before = static_cast<std::size_t>(column - 1);
    const std::size_t length = out_.size() - lineStart_;
    if (length > before) {
      EndLine();
      out_.append(before, ' ');
    } else {
      out_.append(before - length, ' ');
    }
  }

  void EndLine() {
    out_ += "\r\n";
    lineStart_ = out_.size();
  }

  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  std::size_t lineStart_ = 0;
};

}  // namespace

std::string ScoreFileName(Files& files) {
  return files.FindIgnoringCase(kScoreFileName).value_or(std::string(kScoreFileName));
}

std::string ScoreLine(std::string_view playerName, std::string_view date, std::string_view time, float level,
                      float score, float archiveNumber) {
  ColumnLine line;
  line.Text(playerName);
  line.Tab(kDateColumn);
  line.Text(date);
  line.Tab(kTimeColumn);
  line.Text(time.substr(0, kTimeLength));
  line.Tab(kLevelColumn);
  line.Text(DisplayForm(level));
  line.Tab(kScoreColumn);
  line.Text(DisplayForm(score));
  line.Tab(kNumberColumn);
  line.Text(DisplayForm(archiveNumber));
  line.EndLine();
  return line.Take();
}

FileStatus AppendScoreLine(Game& game, float archiveNumber) {
  Clock& clock = game.platform.clock;
  Files& files = game.platform.files;
  return files.Append(ScoreFileName(files), ScoreLine(game.PlayerName, clock.Date(), clock.Time(), game.run.Level,
                                                      game.state.Score, archiveNumber));
}

void ForEachListedArchive(Files& files, const std::function<void(float)>& listed) {
  const auto name = files.FindIgnoringCase(kScoreFileName);
  if (!name) return;
  const std::size_t numberAt = static_cast<std::size_t>(kNumberColumn - 1);
  std::size_t length = 0;  // of the line so far
  std::string field;       // its text from the number's column on, cut one past the longest number
  const auto endLine = [&] {
    // A field that grew past the longest number stands at kLongestNumberField + 1.
    if (field.size() >= 3 && field.size() <= kLongestNumberField && field.front() == ' ' && field.back() == ' ') {
      const std::string_view digits = std::string_view(field).substr(1, field.size() - 2);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        if (const auto number = ParseNumber(digits)) listed(*number);
    }
    length = 0;
    field.clear();
  };
  for (std::uint64_t offset = 0;;) {
    const auto part = files.ReadPart(*name, offset, kListPart);
    if (!part) return;
    for (const char c : *part) {
      if (c == '\r' || c == '\n') {
        endLine();
        continue;
      }
      if (length++ < numberAt) continue;
      if (field.size() <= kLongestNumberField) field += c;
    }
    if (part->size() < kListPart) break;
    offset += part->size();
  }
  endLine();
}

void ShowScoreList(Game& game) {
  Display& display = game.platform.display;
  display.ShowPage(0);
  display.SetColours(7, 0);
  const Language language = GameLanguage(game);
  const std::vector<std::string> notes = RecordsOf(game).BeforeScoreList(game);
  const auto listed = game.platform.files.FindIgnoringCase(kScoreFileName);
  game.platform.pager.Page(listed.value_or(std::string(kListedName)), PagerWordsIn(language));
  for (const std::string& note : notes) display.WriteText(note, true);

  display.WriteText(MessageCatalogue::text(Message::ScoreListHeader, language), true);
  display.WriteText(MessageCatalogue::text(Message::ScoreListHint, language), true);
  const std::string answer{TrimBlanks(game.platform.keyboard.ReadLine("", true))};
  if (answer.empty()) return;
  const float value = NumericValue(answer);
  if (value > 0 && value < 100) {
    game.run.StepKey.clear();
    game.run.ReplayMode = 1;
    game.ArchiveFileName = "Plot " + answer;
  }
}

}  // namespace tw
