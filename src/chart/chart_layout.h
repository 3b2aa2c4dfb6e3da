// Where the chart's words stand in each language: the positions of the axis
// word, the legend with its colour samples, the curve marks and the archive
// title. Every table has one entry per language, in the order D E F A Y N S.
#pragma once

#include <array>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message.h"

namespace tw::chart_layout {

template <typename T>
using PerLanguage = std::array<T, kLanguageCount>;

// The axis word runs down column 2, one letter per row.
struct AxisPlacement {
  int firstRow;
  int rowStep;
};
inline constexpr int kAxisColumn = 2;
inline constexpr PerLanguage<AxisPlacement> kAxisWord = {{
    {10, 2}, {9, 1}, {10, 1}, {10, 1}, {8, 2}, {8, 2}, {8, 2},
}};

// A legend entry: its colour sample starts at chart x `sampleX`, its name at `column`.
struct LegendPlace {
  int sampleX;
  int column;
};

// A curve mark: the letter over the same letter of the name, or the letter
// and "=" in front of a name that lacks it.
struct MarkPlace {
  std::string_view text;
  int column;
};

// The seven curves every level shows, in the order they are drawn.
struct LegendCurve {
  Message name;
  int colour;
  int row;                     // 1 or 2
  std::string_view keySuffix;  // the keys that raise and lower the lever
  PerLanguage<LegendPlace> place;
  PerLanguage<MarkPlace> mark;
};

inline constexpr int kSampleLength = 21;
// The sample of a legend row runs through the middle of its text row.
constexpr int SampleY(int row) { return row == 1 ? 7 : 20; }

// ↑S↓D and ↑B↓N: the up and down arrows are codes 24 and 25.
inline constexpr std::string_view kSubsidiesKeys = "\x18S\x19" "D";
inline constexpr std::string_view kBenefitsKeys = "\x18" "B\x19N";

inline constexpr std::array<LegendCurve, 7> kLegend = {{
    {Message::CurveProductivity, 14, 1, {},
     {{{16, 6}, {31, 8}, {31, 8}, {6, 5}, {6, 5}, {6, 5}, {6, 5}}},
     {{{"P", 6}, {"p", 8}, {"p", 8}, {"p", 5}, {"P", 5}, {"P", 5}, {"P", 5}}}},
    {Message::CurveAutomatizability, 10, 1, {},
     {{{152, 23}, {167, 25}, {167, 25}, {150, 23}, {150, 23}, {150, 23}, {150, 23}}},
     {{{"A", 23}, {"a", 25}, {"a", 25}, {"a", 23}, {"A", 23}, {"A", 23}, {"A", 23}}}},
    {Message::CurveEmployment, 12, 1, {},
     {{{336, 46}, {341, 47}, {341, 47}, {341, 47}, {341, 47}, {341, 47}, {341, 47}}},
     {{{"e", 47}, {"e", 47}, {"e", 47}, {"e", 48}, {"e", 54}, {"e", 48}, {"e", 48}}}},
    {Message::CurveProduction, 13, 1, {},
     {{{494, 66}, {494, 66}, {494, 66}, {494, 66}, {494, 66}, {494, 66}, {494, 66}}},
     {{{"c=", 63}, {"c", 71}, {"c", 71}, {"c=", 63}, {"c=", 63}, {"c=", 63}, {"c=", 63}}}},
    {Message::CurveSubsidies, 11, 2, kSubsidiesKeys,
     {{{170, 25}, {167, 25}, {167, 25}, {174, 26}, {174, 27}, {181, 27}, {167, 25}}},
     {{{"s=", 23}, {"s", 25}, {"s", 25}, {"s", 26}, {"S", 27}, {"S", 27}, {"S", 25}}}},
    {Message::CurveBenefits, 9, 2, kBenefitsKeys,
     {{{336, 46}, {341, 47}, {341, 47}, {341, 47}, {341, 47}, {341, 47}, {319, 44}}},
     {{{"b=", 43}, {"b", 47}, {"b=", 44}, {"b=", 44}, {"b=", 44}, {"b=", 44}, {"b=", 41}}}},
    {Message::CurvePoverty, 15, 2, {},
     {{{504, 67}, {494, 66}, {494, 66}, {494, 66}, {494, 66}, {494, 66}, {494, 66}}},
     {{{"v=", 64}, {"v", 68}, {"v", 69}, {"v=", 63}, {"v=", 63}, {"v=", 63}, {"v=", 63}}}},
}};

// Import and export, levels 3 and 4 only: names on row 2 at fixed columns,
// marks by language, and samples of two alternating colours.
struct TradeCurve {
  Message name;
  int column;
  int sampleX;
  int firstColour;
  int secondColour;
  PerLanguage<MarkPlace> mark;
};
inline constexpr int kTradeRow = 2;
inline constexpr std::array<TradeCurve, 2> kTradeLegend = {{
    {Message::CurveImport, 5, 6, 9, 7,
     {{{"m=", 3}, {"m", 6}, {"m", 6}, {"m=", 2}, {"m=", 2}, {"m=", 2}, {"m=", 2}}}},
    {Message::CurveExport, 15, 86, 13, 14,
     {{{"x=", 13}, {"x", 16}, {"x", 16}, {"x=", 12}, {"x=", 12}, {"x=", 12}, {"x=", 13}}}},
}};

// The archive title of a redraw on row 4: English starts two columns further left.
inline constexpr int kArchiveRow = 4;
inline constexpr PerLanguage<int> kArchiveColumn = {{36, 34, 36, 36, 36, 36, 36}};

}  // namespace tw::chart_layout
