/*
 * Looks up a language's row for the language screen by its enum value; a value outside the seven
 * gives an empty view.
 */
#include "catalogue/language.h"

#include "catalogue/message_rows.h"

namespace tw {

namespace {

using catalogue::operator""_entry;

// Must follow the enum order, since the index alone picks the row.
constexpr std::array<std::string_view, kLanguageCount> kScreenRows = {
    "D - Deutsch"_entry, "E - English"_entry,    "F - Français"_entry,  "A - Frasch"_entry,
    "Y - Frysk"_entry,   "N - Nederlands"_entry, "S - Seeltersk"_entry,
};

}  // namespace

std::string_view LanguageScreenRow(Language language) {
  const std::size_t i = LanguageIndex(language);
  return i < kScreenRows.size() ? kScreenRows[i] : std::string_view{};
}

}  // namespace tw
