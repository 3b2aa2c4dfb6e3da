// The curves of a redrawn run as comma-separated values, one row per step,
// for a spreadsheet or another program.
#pragma once

#include <string>
#include <string_view>

#include "model/game_state.h"

namespace tw {

inline constexpr std::string_view kCurveCsvHeader =
    "StepX,Years,Key,Productivity,Automatizability,Benefits,Production,Subsidies,TradeBalance,Employment,Poverty,"
    "Score";

// The row of the step just computed, ended by CR LF: StepX, Years, the key
// and the values of the header's order. Every number is written with nine
// significant digits, which read back as the same float.
std::string CurveCsvRow(const GameState& state, const RunState& run);

// A step key as the CSV shows it: printable ASCII as it is; a backslash as
// \\, code 0 as \0 (so Up, code 0 and scan code 72, is \0H), other control
// codes as \xHH, and codes 128–255 as the character they show in code page
// 437 (ü for 129), in UTF-8. A field with a comma or a double quote is then
// quoted, with the quote doubled.
std::string CsvKey(std::string_view key);

}  // namespace tw
