// A recorded run's chart and curves, drawn by the game's own redraw: the
// same pixels as the game's redraw and talerwerk-replay --png (in a PNG with
// a palette, which is made several times faster), the same rows as
// talerwerk-replay --csv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

// `archive` is the stored archive of run `number`, titled "Plot <number>"
// as the game titles a redraw; `language` one of D E F A Y N S.
std::optional<std::string> ChartPng(std::string_view archive, std::int64_t number, char language, bool labels);
std::optional<std::string> CurvesCsv(std::string_view archive, std::int64_t number);

}  // namespace tw::classroom
