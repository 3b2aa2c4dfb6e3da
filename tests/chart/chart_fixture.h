// A Game with its chart page open, the steps of a run drawn as the run loop
// draws them, and a display that remembers where each text was written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_curves.h"
#include "chart/colour_cycling.h"
#include "chart/draw_chart.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "tests/support/game_fixture.h"

namespace tw::testing {

// One WriteText: the cell where it began, the text and the colour it had.
struct TextWrite {
  int row = 0;
  int column = 0;
  std::string text;
  bool endLine = false;
  int colour = 0;
};

// The screen model with a log of the texts written to it.
class RecordingDisplay final : public Display {
 public:
  explicit RecordingDisplay(ScreenModel& screen) : screen_(screen) {}

  std::vector<TextWrite> writes;

  void ShowPage(int page) override { screen_.ShowPage(page); }
  void SetTextColumns(int columns) override { screen_.SetTextColumns(columns); }
  void SetColours(std::optional<int> fg, std::optional<int> bg) override { screen_.SetColours(fg, bg); }
  void ClearScreen() override { screen_.ClearScreen(); }
  void MoveCursor(std::optional<int> row, std::optional<int> column) override {
    screen_.MoveCursor(row, column);
  }
  void WriteText(std::string_view cp437, bool endLine) override {
    writes.push_back({screen_.cursorRow(), screen_.cursorColumn(), std::string(cp437), endLine,
                      screen_.foreground()});
    screen_.WriteText(cp437, endLine);
  }
  void WriteNumber(float value, bool endLine) override {
    writes.push_back({screen_.cursorRow(), screen_.cursorColumn(), "#number", endLine, screen_.foreground()});
    screen_.WriteNumber(value, endLine);
  }
  void SetChartViewport() override { screen_.SetChartViewport(); }
  void DrawLine(double x1, double y1, double x2, double y2, std::optional<int> colour, bool dotted) override {
    screen_.DrawLine(x1, y1, x2, y2, colour, dotted);
  }
  void PlotPixel(double x, double y, int colour) override { screen_.PlotPixel(x, y, colour); }
  void SetCursorShape(bool visible, int first, int last) override {
    screen_.SetCursorShape(visible, first, last);
  }

 private:
  ScreenModel& screen_;
};

class ChartTest : public GameTest {
 protected:
  // What a run start does before the chart: page 1 of the wide layout in the
  // chart's colours, with the viewport set.
  void OpenChartPage() {
    screen.ShowPage(1);
    screen.SetColours(static_cast<int>(game.state.ChartFg), static_cast<int>(game.state.ChartBg));
    screen.SetChartViewport();
  }

  void SetUpChart(float level, std::string_view language, bool labels = false) {
    game.run.Level = level;
    game.state.Language = std::string(language);
    game.state.LabelCurves = labels ? 1.0f : 0.0f;
  }

  void Agreement(float minBenefits, float maxSubsidies) {
    game.state.TradeAgreement = "y";
    game.state.MinBenefits = minBenefits;
    game.state.MaxSubsidies = maxSubsidies;
  }

  void Redraw(std::string archiveFileName, float score) {
    game.run.ReplayMode = 1;
    game.ArchiveFileName = std::move(archiveFileName);
    game.state.Score = score;
  }

  void Chart() {
    OpenChartPage();
    DrawChart(game);
  }

  // One step of the run as the run loop draws it; the key's colour change
  // first, as the loop does.
  void Step(int stepX, CurveSink& curves) {
    SetStep(game.run, stepX);
    game.run.StepKey = game.run.StepKeys[static_cast<std::size_t>(stepX)];
    SetLabelSets(game);
    const std::string& key = game.run.StepKey;
    if (key == "P" || key == "p") {
      NextChartForeground(game);
      DrawChart(game);
    } else if (key == "O" || key == "o") {
      NextChartBackground(game);
    }
    ModelStep(game.state, game.run, curves);
  }

  // Every step of a run from the level's start values, with the keys in StepKeys.
  void Curves(int lastStepX = kLastStepX) {
    game.run.ScoreSum = 0;
    InitRunState(game.state, game.run);
    ChartCurves curves(game);
    for (int x = kFirstStepX; x <= lastStepX; ++x) Step(x, curves);
  }

  // A chart point's colour: the viewport puts it one pixel right and down.
  int At(int x, int y) const { return screen.Pixel(x + 1, y + 1); }
  // The character of a text cell.
  char Cell(int row, int column) const { return screen.TextRow(row)[static_cast<std::size_t>(column - 1)]; }
  // The text of a row from `column` on, `length` characters.
  std::string Cells(int row, int column, std::size_t length) const {
    return screen.TextRow(row).substr(static_cast<std::size_t>(column - 1), length);
  }
  // How many pixels of a text cell have `colour`.
  int CellPixels(int row, int column, int colour) const {
    int n = 0;
    for (int y = 14 * (row - 1); y < 14 * row; ++y)
      for (int x = 8 * (column - 1); x < 8 * column; ++x) n += screen.Pixel(x, y) == colour;
    return n;
  }
  // How many pixels of chart row y, from x1 to x2, have `colour`.
  int RunPixels(int x1, int x2, int y, int colour) const {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    return n;
  }
  // FNV-1a over the colour numbers of the shown page.
  std::uint64_t PageHash() const {
    std::uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        h ^= static_cast<std::uint64_t>(screen.Pixel(x, y));
        h *= 1099511628211ull;
      }
    return h;
  }
};

}  // namespace tw::testing
