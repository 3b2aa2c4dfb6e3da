/*
 * Answers two kinds of question for the screens: which text an entry has in a language, and
 * whether a key is the letter a dialog waits for. Text lookups turn the entry into an index, find
 * its group's table through the group layout, and take the language's cell from that row.
 * Everything is constant data, so the returned views stay valid and no call order matters.
 */
#include "catalogue/message_catalogue.h"

#include <array>
#include <cstddef>

#include "catalogue/message_rows.h"

namespace tw {

namespace {

using catalogue::kLinesGroups;
using catalogue::kMessageGroups;
using catalogue::LinesRow;
using catalogue::MessageRow;

// Indexed by group, in the order of the group layouts.
constexpr std::array<const MessageRow*, 6> kMessageTables = {
    catalogue::kShellMessages.data(),     catalogue::kChartMessages.data(), catalogue::kJudgementMessages.data(),
    catalogue::kReviewMessages.data(),    catalogue::kTradeMessages.data(), catalogue::kSettingsMessages.data(),
};
// The pointers carry no table length, so a table out of group order would still compile and yield
// wrong rows or reads past its end.
constexpr std::array<const LinesRow*, 3> kLinesTables = {
    catalogue::kChartLines.data(),
    catalogue::kReviewLines.data(),
    catalogue::kTradeLines.data(),
};

// The row of an entry, or none for a value outside the enum.
template <typename Row, typename Layout, std::size_t Groups>
const Row* FindRow(const std::array<const Row*, Groups>& tables, const Layout& layout, std::size_t index) {
  // Groups are half-open index ranges. For example, TradeSubsidiesProposal has index 4, which
  // falls in the third group (2 to 6), so it is row 4 - 2 = 2 of kTradeLines.
  for (std::size_t g = 0; g < Groups; ++g)
    if (index >= layout.Begin(g) && index < layout.End(g)) return &tables[g][index - layout.Begin(g)];
  return nullptr;
}

// The two characters a dialog accepts, per language in the order D, E, F, A, Y, N, S.
using AnswerLetters = std::array<std::array<char, 2>, kLanguageCount>;

constexpr AnswerLetters kSettingsYes = {{
    {'j', 'J'}, {'y', 'Y'}, {'o', 'O'}, {'j', 'J'}, {'j', 'J'}, {'j', 'J'}, {'j', 'J'},
}};
constexpr AnswerLetters kAskForNegotiations = {{
    {'J', 'j'}, {'Y', 'y'}, {'O', 'o'}, {'J', 'j'}, {'J', 'j'}, {'J', 'j'}, {'J', 'j'},
}};
constexpr AnswerLetters kKeepFormerSettings = {{
    {'R', 'r'}, {'R', 'r'}, {'R', 'r'}, {'R', 'r'}, {'R', 'r'}, {'R', 'r'}, {'R', 'r'},
}};

bool IsAnswer(const AnswerLetters& letters, Language language, std::string_view key) {
  const std::size_t i = LanguageIndex(language);
  // The size test comes first, so key[0] is never read from an empty key.
  if (i >= letters.size() || key.size() != 1) return false;
  return key[0] == letters[i][0] || key[0] == letters[i][1];
}

}  // namespace

std::string_view MessageCatalogue::text(Message entry, Language language) {
  const std::size_t l = LanguageIndex(language);
  const MessageRow* row = FindRow(kMessageTables, kMessageGroups, MessageIndex(entry));
  if (row == nullptr || l >= kLanguageCount) return {};
  return row->cell[l];
}

std::span<const std::string_view> MessageCatalogue::lines(MessageLines entry, Language language) {
  const std::size_t l = LanguageIndex(language);
  const LinesRow* row = FindRow(kLinesTables, kLinesGroups, MessageIndex(entry));
  if (row == nullptr || l >= kLanguageCount) return {};
  const catalogue::LineList& cell = row->cell[l];
  // Only the first count slots hold lines; the rest of the fixed array is empty and must not reach
  // the screen.
  return std::span<const std::string_view>(cell.line.data(), cell.count);
}

bool IsSettingsYesAnswer(Language language, std::string_view key) {
  return IsAnswer(kSettingsYes, language, key);
}

bool IsAskForNegotiationsAnswer(Language language, std::string_view key) {
  return IsAnswer(kAskForNegotiations, language, key);
}

bool IsKeepFormerSettingsAnswer(Language language, std::string_view key) {
  return IsAnswer(kKeepFormerSettings, language, key);
}

}  // namespace tw
