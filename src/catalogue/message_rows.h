// How the catalogue's tables are laid out. Only the catalogue's own sources
// include this; screens use message_catalogue.h.
//
// The entries are split into groups by screen, one source file each. A group
// covers a run of consecutive entries from its first one, and its table holds
// exactly one row per entry in enum order, each row one text per language:
// a missing row, a row out of order or a missing language fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message.h"
#include "text/cp437.h"

namespace tw::catalogue {

template <cp437::Utf8Literal S>
inline constexpr auto kStoredText = operator""_cp437<S>();

// "…"_entry: a text converted to code page 437 at compile time, like
// _cp437, and kept in static storage so that a table can hold a view of it.
template <cp437::Utf8Literal S>
consteval std::string_view operator""_entry() {
  return kStoredText<S>.view();
}

// The cell of a language that shows nothing for the entry.
inline constexpr std::string_view kNone{};

// The lines of one language's text; the longest is the English axis word.
inline constexpr std::size_t kMaxLines = 9;

struct LineList {
  std::array<std::string_view, kMaxLines> line{};
  std::size_t count = 0;
};

template <typename... Piece>
constexpr LineList Lines(Piece... lines) {
  static_assert(sizeof...(Piece) >= 1 && sizeof...(Piece) <= kMaxLines);
  return LineList{{lines...}, sizeof...(Piece)};
}

template <typename Id, typename Cell>
struct Row {
  Id id;
  std::array<Cell, kLanguageCount> cell;

  // One text per language, in the order D, E, F, A, Y, N, S; none can be left out.
  constexpr Row(Id entry, Cell d, Cell e, Cell f, Cell a, Cell y, Cell n, Cell s)
      : id(entry), cell{d, e, f, a, y, n, s} {}
};

using MessageRow = Row<Message, std::string_view>;
using LinesRow = Row<MessageLines, LineList>;

template <typename Id, std::size_t Groups>
struct GroupLayout {
  std::array<Id, Groups> first;
  std::size_t entryCount;

  constexpr std::size_t Begin(std::size_t group) const { return static_cast<std::size_t>(first[group]); }
  constexpr std::size_t End(std::size_t group) const {
    return group + 1 < Groups ? Begin(group + 1) : entryCount;
  }
  constexpr std::size_t Size(std::size_t group) const { return End(group) - Begin(group); }
};

enum MessageGroup : std::size_t { kShellGroup, kChartGroup, kJudgementGroup, kReviewGroup, kTradeGroup, kSettingsGroup };

inline constexpr GroupLayout<Message, 6> kMessageGroups{
    {Message::NamePrompt, Message::KeyLegend, Message::JudgementTitle, Message::ReviewHeadingLastHalfPeriod,
     Message::TradeFirstScreenTitle, Message::SettingsTitle},
    kMessageCount,
};

enum LinesGroup : std::size_t { kChartLinesGroup, kReviewLinesGroup, kTradeLinesGroup };

inline constexpr GroupLayout<MessageLines, 3> kLinesGroups{
    {MessageLines::AxisWord, MessageLines::ReviewRemoval, MessageLines::TradeExplanation},
    kMessageLinesCount,
};

template <typename Id, std::size_t Groups>
constexpr bool CoversEveryEntry(const GroupLayout<Id, Groups>& layout) {
  if (layout.Begin(0) != 0) return false;
  for (std::size_t g = 0; g < Groups; ++g)
    if (layout.End(g) <= layout.Begin(g)) return false;
  return true;
}
static_assert(CoversEveryEntry(kMessageGroups));
static_assert(CoversEveryEntry(kLinesGroups));

template <typename Id, typename Cell, std::size_t N>
constexpr bool FollowsEntryOrder(const std::array<Row<Id, Cell>, N>& rows, std::size_t first) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].id) != first + i) return false;
  return true;
}

// Each table is defined in the source file of its screen.
extern const std::array<MessageRow, kMessageGroups.Size(kShellGroup)> kShellMessages;
extern const std::array<MessageRow, kMessageGroups.Size(kChartGroup)> kChartMessages;
extern const std::array<MessageRow, kMessageGroups.Size(kJudgementGroup)> kJudgementMessages;
extern const std::array<MessageRow, kMessageGroups.Size(kReviewGroup)> kReviewMessages;
extern const std::array<MessageRow, kMessageGroups.Size(kTradeGroup)> kTradeMessages;
extern const std::array<MessageRow, kMessageGroups.Size(kSettingsGroup)> kSettingsMessages;

extern const std::array<LinesRow, kLinesGroups.Size(kChartLinesGroup)> kChartLines;
extern const std::array<LinesRow, kLinesGroups.Size(kReviewLinesGroup)> kReviewLines;
extern const std::array<LinesRow, kLinesGroups.Size(kTradeLinesGroup)> kTradeLines;

}  // namespace tw::catalogue
