/*
 * Turns a run's start parameters and step keys into archive text and back. Writing copies the game
 * records into an Archive, formats it and replaces the file whole. Reading goes the other way:
 * ParseArchive checks the line lengths, lets ItemReader cut the content into items and fills an
 * Archive of its own. ApplyArchive copies that into the records only after the whole content has
 * passed, which is why a fault leaves them unchanged.
 */
#include "records/archive_file.h"

#include <cmath>

#include "platform/files.h"
#include "text/number_forms.h"

namespace tw {
namespace {

constexpr std::size_t kHeaderItems = 5;
// Longer than any line an archive holds; a longer one means another kind of file.
constexpr std::size_t kLongestLine = 255;

// ItemReader::Next folds each doubled quote back into one, so the two must change together.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

struct Item {
  std::string text;
  // Tells a text from a bare item: a step key must be quoted, and a number must not be.
  bool quoted = false;
  int line = 0;  // where the item begins
};

// Reads items separated by commas or line ends (CR LF, LF or CR), as the
// game's item reader does; quoted items may hold commas, line ends and
// doubled quotes.
class ItemReader {
 public:
  // Both arguments are kept as views, so the content and the name must outlive the reader.
  ItemReader(std::string_view content, std::string_view fileName) : s_(content), file_(fileName) {}

  std::string Fault(int line, const std::string& what) const {
    return std::string(file_) + ": line " + std::to_string(line) + ": " + what;
  }

  // The line at which reading stands.
  int line() const { return line_; }
  bool AtEnd() const { return pos_ >= s_.size(); }

  // Reads the next item; returns an error message on a fault.
  std::optional<std::string> Next(Item& item) {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    item = Item{};
    // Noted before the text is read, because a quoted item can run over several lines; an unclosed
    // quote is then reported where it opened.
    item.line = line_;
    if (pos_ < s_.size() && s_[pos_] == '"') {
      item.quoted = true;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) return Fault(item.line, "a quoted text has no closing quote");
        const char c = s_[pos_++];
        if (c == '"') {
          // A quote followed by another stands for one quote, and a lone one closes the item. In
          // """" the first opens, the next two give one quote and the fourth closes.
          if (pos_ < s_.size() && s_[pos_] == '"') {
            item.text += '"';
            ++pos_;
            continue;
          }
          break;
        }
        // CR LF inside quotes counts as one line: the CR is passed over when an LF follows, and
        // the LF counts.
        if (c == '\n' || (c == '\r' && (pos_ >= s_.size() || s_[pos_] != '\n'))) ++line_;
        item.text += c;
      }
      while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
      // Only blanks may stand between the closing quote and the separator, so "y"x is a fault.
      if (pos_ < s_.size() && !IsSeparator(s_[pos_]))
        return Fault(line_, "unexpected characters after a quoted text");
    } else {
      while (pos_ < s_.size() && !IsSeparator(s_[pos_])) {
        const auto c = static_cast<unsigned char>(s_[pos_++]);
        // Control codes are refused only outside quotes; a quoted key may hold code 0 or a CR.
        if (c < 0x20 && c != '\t') return Fault(line_, "unreadable characters: this is not an archive file");
        item.text += static_cast<char>(c);
      }
      while (!item.text.empty() && item.text.back() == ' ') item.text.pop_back();
    }
    SkipSeparator();
    return std::nullopt;
  }

  // After the last item: only blanks, line ends and an end-of-file mark may follow.
  bool OnlyPaddingLeft() const {
    for (std::size_t i = pos_; i < s_.size(); ++i)
      if (s_[i] != ' ' && s_[i] != '\r' && s_[i] != '\n' && s_[i] != '\x1a') return false;
    return true;
  }

 private:
  static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

  // Takes one separator and no more, so that two commas in a row still enclose an empty item. CR
  // LF goes as a single line end.
  void SkipSeparator() {
    if (pos_ >= s_.size()) return;
    if (s_[pos_] == ',') {
      ++pos_;
      return;
    }
    if (s_[pos_] == '\r') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    ++line_;
  }

  std::string_view s_;
  std::string_view file_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// The first physical line longer than an archive's lines, if any.
std::optional<int> OverLongLine(std::string_view content) {
  int line = 1;
  std::size_t length = 0;
  // Counts line ends as ItemReader does, so that the line numbers in messages agree. 255
  // characters pass; the 256th makes the line too long.
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\n' || c == '\r') {
      if (c == '\n' || i + 1 >= content.size() || content[i + 1] != '\n') ++line;
      length = 0;
    } else if (++length > kLongestLine) {
      return line;
    }
  }
  return std::nullopt;
}

// Two characters pass only with code 0 in front: code 0 and H is a key, "ab" is not.
bool IsStepKey(std::string_view key) {
  return key.size() <= 1 || (key.size() == 2 && key[0] == '\0');
}

// Control codes turn into question marks and the text is cut after 20 characters, which keeps a
// fault message short and on one line.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 20)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return "\"" + out + (text.size() > 20 ? "…" : "") + "\"";
}

}  // namespace

// The order of the items here must match headerNames and numbers in ParseArchive.
std::string FormatArchive(const Archive& a) {
  std::string out = DataFileForm(a.Level) + "," + Quoted(a.TradeAgreement) + "," + DataFileForm(a.MinBenefits) +
                    "," + DataFileForm(a.MaxSubsidies) + "," + DataFileForm(a.Score) + "\r\n";
  // A step without a key still gets its line, "", because a key's place in the file is what tells
  // its step.
  for (const std::string& key : a.Keys) out += Quoted(key) + "\r\n";
  return out;
}

std::variant<Archive, ArchiveError> ParseArchive(std::string_view content, std::string_view fileName) {
  ItemReader reader(content, fileName);
  const auto error = [](std::string message) { return ArchiveError{std::move(message)}; };
  if (content.empty()) return error(std::string(fileName) + ": the file is empty, not an archive");
  if (const auto line = OverLongLine(content))
    return error(reader.Fault(*line, "the line is too long for an archive file"));

  Archive a;
  Item item;
  const char* const headerNames[kHeaderItems] = {"the level", "the trade agreement", "the minimum of benefits",
                                                 "the maximum of subsidies", "the score"};
  // Runs parallel to headerNames; the null pointer marks the one item that is a text.
  float* const numbers[kHeaderItems] = {&a.Level, nullptr, &a.MinBenefits, &a.MaxSubsidies, &a.Score};
  for (std::size_t i = 0; i < kHeaderItems; ++i) {
    // Asked before Next, which at the end of the content would return an empty item and no fault.
    if (reader.AtEnd()) return error(reader.Fault(reader.line(), "the first line ends before " + std::string(headerNames[i])));
    if (auto fault = reader.Next(item)) return error(*fault);
    if (item.line != 1) return error(reader.Fault(1, "the first line ends before " + std::string(headerNames[i])));
    if (numbers[i] == nullptr) {
      if (!item.quoted || item.text.size() > 1)
        return error(reader.Fault(item.line, "the trade agreement must be a quoted \"y\" or \"\""));
      a.TradeAgreement = item.text;
      continue;
    }
    // A number in quotes is refused without being parsed.
    const auto value = item.quoted ? std::nullopt : ParseNumber(item.text);
    if (!value) return error(reader.Fault(item.line, std::string(headerNames[i]) + " is not a number: " + Shown(item.text)));
    *numbers[i] = *value;
  }
  // Comparing with the four values also refuses 2.5 and NaN.
  if (a.Level != 1 && a.Level != 2 && a.Level != 3 && a.Level != 4)
    return error(reader.Fault(1, "the level must be 1, 2, 3 or 4, not " + DataFileForm(a.Level)));

  for (std::size_t k = 0; k < a.Keys.size(); ++k) {
    // Used in messages only: k = 0 is step 40, k = 560 is step 600.
    const int stepX = kFirstStepX + static_cast<int>(k);
    if (reader.AtEnd())
      return error(reader.Fault(reader.line(), "the file ends after " + std::to_string(k) + " of the " +
                                                   std::to_string(kStepCount) + " step keys (562 lines are needed)"));
    if (auto fault = reader.Next(item)) return error(*fault);
    if (!item.quoted)
      return error(reader.Fault(item.line, "the key of step " + std::to_string(stepX) + " must stand between double quotes"));
    if (!IsStepKey(item.text))
      return error(reader.Fault(item.line, "the key of step " + std::to_string(stepX) + " is not a key: " + Shown(item.text)));
    // The item may be left moved from, since Next starts it afresh.
    a.Keys[k] = std::move(item.text);
  }
  if (!reader.OnlyPaddingLeft())
    return error(reader.Fault(reader.line(), "more follows the last step key (an archive has 562 lines)"));
  return a;
}

std::optional<ArchiveError> ReadArchiveFile(Files& files, std::string_view name, GameState& state, RunState& run) {
  std::string why;
  const auto content = files.Read(name, &why);
  if (!content) return ArchiveError{why};
  auto parsed = ParseArchive(*content, name);
  if (auto* fault = std::get_if<ArchiveError>(&parsed)) return *fault;
  // Reached only with a complete archive; both earlier returns come before the records are
  // touched.
  ApplyArchive(std::get<Archive>(parsed), state, run);
  return std::nullopt;
}

FileStatus WriteArchiveFile(Files& files, std::string_view name, const GameState& state, const RunState& run) {
  return files.Replace(name, FormatArchive(ArchiveOfRun(state, run)));
}

Archive ArchiveOfRun(const GameState& state, const RunState& run) {
  Archive a;
  a.Level = run.Level;
  a.TradeAgreement = state.TradeAgreement;
  a.MinBenefits = state.MinBenefits;
  a.MaxSubsidies = state.MaxSubsidies;
  a.Score = state.Score;
  // Keys counts from 0 and StepKeys by StepX, so Keys[0] comes from StepKeys[40]. ApplyArchive
  // shifts back by the same amount.
  for (std::size_t k = 0; k < a.Keys.size(); ++k) a.Keys[k] = run.StepKeys[kFirstStepX + k];
  return a;
}

void ApplyArchive(const Archive& a, GameState& state, RunState& run) {
  run.Level = a.Level;
  state.TradeAgreement = a.TradeAgreement;
  state.MinBenefits = a.MinBenefits;
  state.MaxSubsidies = a.MaxSubsidies;
  state.Score = a.Score;
  // Entries of StepKeys before the first step keep what they held.
  for (std::size_t k = 0; k < a.Keys.size(); ++k) run.StepKeys[kFirstStepX + k] = a.Keys[k];
}

}  // namespace tw
