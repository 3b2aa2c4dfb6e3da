#include "chart/draw_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/message_catalogue.h"
#include "chart/chart_layout.h"
#include "chart/chart_scale.h"
#include "game/game.h"
#include "game/screen_settings.h"
#include "platform/display.h"

namespace tw {
namespace {

namespace layout = chart_layout;

constexpr int kLeft = 40;
constexpr int kRight = 600;
constexpr int kBottom = 317;
constexpr int kTop = 37;
constexpr int kGridStep = 28;
constexpr int kYearWidth = 56;
constexpr int kColumns = 80;
constexpr int kRows = 25;

// The title box: the 90 % line and the last three year lines leave it free.
constexpr int kBoxLeft = 473;
constexpr int kBoxRight = 553;
constexpr int kBoxTop = 52;
constexpr int kBoxBottom = 84;

// Draws in the order of the fixed part; each step is one member so that the
// order of DrawChart reads as the order on the screen.
class ChartPainter {
 public:
  explicit ChartPainter(Game& game)
      : game_(game),
        display_(game.platform.display),
        language_(GameLanguage(game)),
        lang_(LanguageIndex(language_)),
        redraw_(game.run.ReplayMode == 1),
        labels_(game.state.LabelCurves == 1) {}

  void Frame() {
    display_.DrawLine(kLeft, kBottom, kLeft, kTop, std::nullopt, false);
    display_.DrawLine(kRight, kBottom, kRight, kTop, std::nullopt, false);
    display_.DrawLine(kLeft, kBottom, kRight, kBottom, std::nullopt, false);
    display_.DrawLine(kLeft, kTop, kRight, kTop, std::nullopt, false);
  }

  void HorizontalGrid() {
    for (int y = kBottom; y >= 93; y -= kGridStep) Dotted(kLeft, y, kRight, y);
    Dotted(kLeft, 65, kBoxLeft, 65);
    Dotted(kBoxRight, 65, kRight, 65);
  }

  void ScaleNumbers() {
    // Each number ends in column 5, beside the frame, on the row of its value.
    for (int percent = 0; percent <= 100; percent += 10) {
      const std::string number = std::to_string(percent);
      Text(23 - percent / 5, 6 - static_cast<int>(number.size()), number, true);
    }
  }

  void AxisWord() {
    const layout::AxisPlacement place = layout::kAxisWord[lang_];
    int row = place.firstRow;
    for (std::string_view letter : MessageCatalogue::lines(MessageLines::AxisWord, language_)) {
      Text(row, layout::kAxisColumn, letter, true);
      row += place.rowStep;
    }
  }

  void YearGrid() {
    for (int year = 0; year <= 10; ++year) {
      const int x = kLeft + kYearWidth * year;
      if (x < kBoxLeft) {
        Dotted(x, kBottom, x, kTop);
      } else {
        Dotted(x, kBottom, x, kBoxBottom);
        Dotted(x, kBoxTop, x, kTop);
      }
    }
  }

  void YearScale() {
    Text(24, 6, "0      1      2      3      4      5      6      7      8      9      10", false);
  }

  void KeyLine() { Text(25, 2, MessageCatalogue::text(Message::KeyLegend, language_), false); }

  // The colour keys stand alone in the gap that every key line leaves at columns 27 and 28.
  void ColourKeys() {
    display_.MoveCursor(25, 27);
    display_.SetColours(10, std::nullopt);
    display_.WriteText("O", false);
    display_.SetColours(12, std::nullopt);
    display_.WriteText("P", false);
    ChartColours();
  }

  // A redraw offers neither fast, nor colours, nor restart.
  void RedrawBlanks() {
    if (!redraw_) return;
    Text(25, 13, std::string(18, ' '), false);
    Text(25, 52, std::string(16, ' '), false);
  }

  void Title() { Text(5, 61, "TALERWERK", true); }

  void ArchiveTitle() {
    if (!redraw_) return;
    display_.SetColours(10, 0);
    const int column = layout::kArchiveColumn[lang_];
    const std::string_view word = MessageCatalogue::text(Message::ChartArchiveWord, language_);
    const std::string_view name = game_.ArchiveFileName;
    const std::string_view number = name.size() > 4 ? name.substr(4) : std::string_view{};
    // The number is the player's; a long one is cut at the row's end rather
    // than run on over the chart.
    const int room = std::max(0, kColumns + 1 - column - static_cast<int>(word.size()));
    display_.MoveCursor(layout::kArchiveRow, column);
    display_.WriteText(word, false);
    display_.WriteText(number.substr(0, static_cast<std::size_t>(room)), true);
    ChartColours();
  }

  void LevelName() {
    const float level = game_.run.Level;
    if (level != 1 && level != 2 && level != 3 && level != 4) return;
    Text(6, 61, MessageCatalogue::text(kLevelNames[static_cast<std::size_t>(level) - 1], language_), true);
  }

  // Pixel by pixel, as the game sets it.
  void TitleBox() {
    const int colour = ColourNumber(game_.state.ChartFg);
    for (int x = kBoxLeft; x <= kBoxRight; ++x) {
      display_.PlotPixel(x, kBoxTop, colour);
      display_.PlotPixel(x, kBoxBottom, colour);
    }
    for (int y = kBoxTop; y <= kBoxBottom; ++y) {
      display_.PlotPixel(kBoxLeft, y, colour);
      display_.PlotPixel(kBoxRight, y, colour);
    }
  }

  void ScoreWord() {
    Text(8, 61, MessageCatalogue::text(Message::ChartScoreWord, language_), true);
    if (redraw_) {
      display_.MoveCursor(8, 66);
      display_.WriteNumber(game_.state.Score, true);
    }
    ChartColours();
  }

  void Legend() {
    for (const layout::LegendCurve& curve : layout::kLegend) {
      const layout::LegendPlace place = curve.place[lang_];
      const int y = layout::SampleY(curve.row);
      for (int i = 0; i < layout::kSampleLength; ++i) display_.PlotPixel(place.sampleX + i, y, curve.colour);
      display_.MoveCursor(curve.row, place.column);
      display_.WriteText(MessageCatalogue::text(curve.name, language_), curve.keySuffix.empty());
      if (!curve.keySuffix.empty()) display_.WriteText(curve.keySuffix, true);
    }
  }

  void CurveMarks() {
    if (!labels_) return;
    display_.SetColours(15, std::nullopt);
    for (const layout::LegendCurve& curve : layout::kLegend) {
      const layout::MarkPlace mark = curve.mark[lang_];
      Text(curve.row, mark.column, mark.text, false);
    }
    ChartColours();
  }

  void TradeLegend() {
    if (game_.run.Level != 3 && game_.run.Level != 4) return;
    for (const layout::TradeCurve& curve : layout::kTradeLegend)
      Text(layout::kTradeRow, curve.column, MessageCatalogue::text(curve.name, language_), true);
    if (labels_) {
      for (const layout::TradeCurve& curve : layout::kTradeLegend) {
        display_.SetColours(15, std::nullopt);
        const layout::MarkPlace mark = curve.mark[lang_];
        Text(layout::kTradeRow, mark.column, mark.text, false);
      }
      ChartColours();
    }
    // Every fourth pixel first, then every other one: the two samples are
    // set side by side, import first, and the odd pixels below 12 stay as
    // the names and marks left them.
    const int y = layout::SampleY(layout::kTradeRow);
    const auto pair = [&](int i, bool first) {
      for (const layout::TradeCurve& curve : layout::kTradeLegend)
        display_.PlotPixel(curve.sampleX + i, y, first ? curve.firstColour : curve.secondColour);
    };
    for (int i = 0; i <= 12; i += 2) pair(i, i % 4 == 0);
    for (int i = 12; i <= 20; ++i) pair(i, i % 2 == 0);
  }

  // The limits the player promised: poverty in white, employment in light
  // red, at the ends of the two periods of office. The rows are fixed, one
  // pixel below the scale where the percentage is not a whole pixel.
  void LimitMarks() {
    struct Mark {
      int x, y, colour;
    };
    constexpr Mark kMarks[] = {{254, 270, 15}, {254, 121, 12}, {478, 259, 15}, {478, 164, 12}};
    for (const Mark& mark : kMarks)
      for (int i = 0; i < layout::kSampleLength; ++i) display_.PlotPixel(mark.x + i, mark.y, mark.colour);
  }

  void TradeAgreement() {
    if (game_.state.TradeAgreement != "y" || !(game_.run.Level > 2)) return;
    display_.SetColours(9, std::nullopt);
    Text(4, 8, MessageCatalogue::text(Message::ChartTradeAgreementTitle, language_), true);

    const float lo = game_.state.MinBenefits;
    const float rowLo = PercentToRow(lo);
    Dotted(kLeft, PercentToY(lo), kRight, PercentToY(lo), 9);
    Label(rowLo, "min");

    display_.SetColours(11, std::nullopt);
    const float hi = game_.state.MaxSubsidies;
    float rowHi = PercentToRow(hi);
    // Two labels on one row would hide one: "max" moves off, above as a
    // rule, below when the minimum is the higher line.
    if (rowHi == rowLo) {
      rowHi = static_cast<float>(static_cast<double>(rowLo) - 1);
      if (game_.state.MinBenefits > game_.state.MaxSubsidies) rowHi = static_cast<float>(static_cast<double>(rowLo) + 1);
    }
    Dotted(kLeft, PercentToY(hi), kRight, PercentToY(hi), 11);
    Label(rowHi, "max");
    ChartColours();
  }

  void ChartColours() { SetChartColours(game_); }

 private:
  void Text(int row, int column, std::string_view text, bool endLine) { WriteAt(display_, row, column, text, endLine); }

  void Dotted(double x1, double y1, double x2, double y2, std::optional<int> colour = std::nullopt) {
    display_.DrawLine(x1, y1, x2, y2, colour, true);
  }

  // A limit label keeps the line, so even on the last row nothing scrolls;
  // a limit far outside 0–100 puts its label on the nearest row of the grid,
  // and one that is not a number has no row at all.
  void Label(float row, std::string_view text) {
    if (std::isnan(row)) return;
    const int clamped = static_cast<int>(std::clamp(row, 1.0f, static_cast<float>(kRows)));
    Text(clamped, 77, text, false);
  }

  Game& game_;
  Display& display_;
  Language language_;
  std::size_t lang_;
  bool redraw_;
  bool labels_;
};

}  // namespace

void DrawChart(Game& game) {
  game.run.ChartPage = 1;
  ChartPainter chart(game);
  chart.ChartColours();
  chart.Frame();
  chart.HorizontalGrid();
  chart.ScaleNumbers();
  chart.AxisWord();
  chart.YearGrid();
  chart.YearScale();
  chart.KeyLine();
  chart.ColourKeys();
  chart.RedrawBlanks();
  chart.Title();
  chart.ArchiveTitle();
  chart.LevelName();
  chart.TitleBox();
  chart.ScoreWord();
  chart.Legend();
  chart.CurveMarks();
  chart.TradeLegend();
  chart.LimitMarks();
  chart.TradeAgreement();
}

}  // namespace tw
