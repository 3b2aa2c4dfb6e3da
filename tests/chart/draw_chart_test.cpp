// The fixed part of the chart: what stands where, in which colour, and in
// which order the overlapping items are drawn.
#include "chart/draw_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/language.h"
#include "chart/chart_curves.h"
#include "chart/chart_scale.h"
#include "chart/colour_cycling.h"
#include "tests/chart/chart_fixture.h"
#include "text/cp437.h"
#include "text/number_forms.h"

namespace tw::testing {
namespace {

// Texts placed on an empty row, as a text row reads without its trailing blanks.
std::string Placed(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string row;
  for (const auto& [column, text] : texts) {
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    row += text;
  }
  return row;
}

const std::string kEnglishRow1 =
    Placed({{8, "productivity"}, {25, "automatizability"}, {47, "employment [%]"}, {66, "production"}});
const std::string kEnglishRow2 =
    Placed({{25, "subventions \x18S\x19" "D"}, {47, "benefits \x18" "B\x19N"}, {66, "poverty [%]"}});

// The seven samples of the English legend: start, chart y, colour.
struct Sample {
  int x, y, colour;
};
constexpr Sample kEnglishSamples[] = {{31, 7, 14},  {167, 7, 10},  {341, 7, 12}, {494, 7, 13},
                                      {167, 20, 11}, {341, 20, 9}, {494, 20, 15}};

class DrawChartTest : public ChartTest {};

TEST_F(DrawChartTest, LevelOneInEnglishWithoutLetters) {
  SetUpChart(1, "E");
  game.run.ChartPage = 0;
  Chart();
  EXPECT_EQ(game.run.ChartPage, 1);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);

  // The frame is solid, the grid dotted every fourth pixel from its start.
  for (int y = 37; y <= 317; ++y) {
    EXPECT_EQ(At(40, y), 7) << y;
    EXPECT_EQ(At(600, y), 7) << y;
  }
  EXPECT_EQ(RunPixels(40, 600, 317, 7), 561);
  EXPECT_EQ(RunPixels(40, 600, 37, 7), 561);
  // The 70 % line loses five dots under the employment limit mark.
  for (int y = 289; y >= 93; y -= 28) EXPECT_EQ(RunPixels(41, 599, y, 7), y == 121 ? 134 : 139) << y;
  EXPECT_EQ(At(96, 313), 7);
  EXPECT_EQ(At(96, 314), 0);
  // The 90 % line and the last three year lines leave the title box free.
  EXPECT_EQ(At(472, 65), 7);
  EXPECT_EQ(At(476, 65), 0);
  EXPECT_EQ(At(557, 65), 7);
  for (const int x : {488, 544}) {
    EXPECT_EQ(At(x, 85), 7) << x;
    EXPECT_EQ(At(x, 53), 0) << x;
    EXPECT_EQ(At(x, 48), 7) << x;
  }
  EXPECT_EQ(At(432, 69), 7);  // a year line left of the box runs through

  // Scales, axis word, year numbers and key line.
  EXPECT_EQ(Row(3), "  100");
  EXPECT_EQ(Row(13), " I 50");
  EXPECT_EQ(Row(23), "    0");
  EXPECT_EQ(Row(9), " M 70");
  EXPECT_EQ(Row(17), " E 30");
  EXPECT_EQ(Row(24), "     0      1      2      3      4      5      6      7      8      9      10");
  EXPECT_EQ(Row(25), " Q = quit   F = fast      OP      Y  E  A  R  S       R = restart  L = Scorelist");
  EXPECT_GT(CellPixels(25, 27, 10), 0);
  EXPECT_EQ(CellPixels(25, 27, 7), 0);
  EXPECT_GT(CellPixels(25, 28, 12), 0);
  EXPECT_EQ(CellPixels(25, 28, 7), 0);

  // Title box, score word, legend, limit marks.
  EXPECT_EQ(Row(5), Placed({{4, "90"}, {61, "TALERWERK"}}));
  EXPECT_EQ(Row(6), Placed({{61, " LEVEL 1"}}));
  EXPECT_EQ(Row(8), Placed({{61, "SCORE"}}));
  EXPECT_EQ(RunPixels(473, 553, 52, 7), 81);
  EXPECT_EQ(RunPixels(473, 553, 84, 7), 81);
  for (int y = 52; y <= 84; ++y) EXPECT_TRUE(At(473, y) == 7 && At(553, y) == 7) << y;
  EXPECT_EQ(Row(1), kEnglishRow1);
  EXPECT_EQ(Row(2), kEnglishRow2);
  for (const Sample& s : kEnglishSamples) {
    EXPECT_EQ(RunPixels(s.x, s.x + 20, s.y, s.colour), 21) << s.x << ", " << s.y;
    EXPECT_NE(At(s.x - 1, s.y), s.colour);
    EXPECT_NE(At(s.x + 21, s.y), s.colour);
  }
  EXPECT_EQ(RunPixels(254, 274, 270, 15), 21);
  EXPECT_EQ(RunPixels(254, 274, 121, 12), 21);
  EXPECT_EQ(RunPixels(478, 498, 259, 15), 21);
  EXPECT_EQ(RunPixels(478, 498, 164, 12), 21);
  EXPECT_NE(At(253, 270), 15);
  EXPECT_NE(At(275, 270), 15);

  // No import or export, no archive title, no score, no limit lines.
  EXPECT_EQ(RunPixels(6, 26, 20, 0), 21);
  EXPECT_EQ(RunPixels(86, 106, 20, 0), 21);
  EXPECT_EQ(Row(4), "");
  int limitPixels = 0;
  for (int y = 30; y <= 330; ++y) limitPixels += RunPixels(0, 630, y, 9) + RunPixels(0, 630, y, 11);
  EXPECT_EQ(limitPixels, 0);
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(Cells(row, 77, 3), "   ") << row;
}

// Each line of the axis word stands in column 2 on the rows of its language.
TEST_F(DrawChartTest, AxisWordRowsByLanguage) {
  struct Case {
    const char* language;
    const char* columnTwo;  // rows 1 to 24, a dot where the column is blank
  };
  const Case kCases[] = {
      {"D", ".........G.R.Ö.ß.E......"}, {"E", "........MAGNITUDE......."},
      {"F", ".........GRANDEUR......."}, {"A", ".........GRUTELSE......."},
      {"Y", ".......G.R.U.T.T.E......"}, {"N", ".......G.R.O.O.T.T.E...."},
      {"S", ".......G.R.Ö.Ö.T.E......"},
  };
  for (const Case& c : kCases) {
    SetUpChart(1, c.language);
    Chart();
    std::string column;
    for (int row = 1; row <= 24; ++row) {
      const char cell = Cell(row, 2);
      column += cell == ' ' ? std::string(".") : Cp437ToUtf8(std::string(1, cell));
    }
    EXPECT_EQ(column, c.columnTwo) << c.language;
  }
}

// The legend of every language: names and marks (levels 3 and 4 add import
// and export), and the colour samples as runs of colour@start+length.
TEST_F(DrawChartTest, LegendByLanguage) {
  struct Case {
    const char* language;
    const char* row1;
    const char* row2;
    const char* samples;
  };
  const Case kCases[] = {
      {"D", "     Produktivität    Automatisierbarkeit    Beschäftigung[%] c= Produktion",
       "  m=Einfuhr x=Ausfuhr s=Subventionen↑S↓D  b= Unterstützung↑B↓N v= Armut [%]",
       "14@16+21 10@152+21 12@336+21 13@494+21 | 11@170+21 9@336+21 15@504+21"},
      {"E", "       productivity     automatizability      employment [%]     production",
       "    import    export    subventions ↑S↓D      benefits ↑B↓N      poverty [%]",
       "14@31+21 10@167+21 12@341+21 13@494+21 | 11@167+21 9@341+21 15@494+21"},
      {"F", "       productivité     automatisabilité      emploi [%]         production",
       "    importn.  exportn.  subventions ↑S↓D   b= prestation↑B↓N     pauvreté [%]",
       "14@31+21 10@167+21 12@341+21 13@494+21 | 11@167+21 9@341+21 15@494+21"},
      {"A", "    produktivität     automatisiirboorhädj    beschäftiging   c= produktion",
       " m= infuur x= ütfuur     subventione↑S↓D   b= stipe↑B↓N       v= eermödj [%]",
       "14@6+21 10@150+21 12@341+21 13@494+21 | 11@174+21 9@341+21 15@494+21"},
      {"Y", "    Produktiviteit    Automatisearberens      Wurkgelegenheid c= Produksje",
       " m= Ynfier x= Utfier      Subsydzjes↑S↓D   b= Utkearings↑B↓N  v= Earmoed [%]",
       "14@6+21 10@150+21 12@341+21 13@494+21 | 11@174+21 9@341+21 15@494+21"},
      {"N", "    Produktiviteit    Automatiseerbaarheid    Werkgelegenheid c= Produktie",
       " m= Invoer x= Uitvoer     Subsidies↑S↓D    b= Uitkeringen↑B↓N v= Armoede [%]",
       "14@6+21 10@150+21 12@341+21 13@494+21 | 11@181+21 9@341+21 15@494+21"},
      {"S", "    Produktivität     Automatisierboarhaid    Beschäftigenge  c= Produktion",
       " m= Ienfuur x=Utfuur    Subventione↑S↓D b= Unnerstutsenge↑B↓N v= Äärmoud [%]",
       "14@6+21 10@150+21 12@341+21 13@494+21 | 11@167+21 9@319+21 15@494+21"},
  };
  for (const Case& c : kCases) {
    SetUpChart(3, c.language, true);
    Chart();
    const std::string text = Text();
    const std::size_t end1 = text.find('\n');
    EXPECT_EQ(text.substr(0, end1), c.row1) << c.language;
    EXPECT_EQ(text.substr(end1 + 1, text.find('\n', end1 + 1) - end1 - 1), c.row2) << c.language;

    SetUpChart(1, c.language);
    Chart();
    std::string samples;
    for (const int y : {7, 20}) {
      if (y == 20) samples += " |";
      for (int x = 0; x < 630;) {
        const int colour = At(x, y);
        if (colour == 0 || colour == 7) {
          ++x;
          continue;
        }
        const int start = x;
        while (At(x, y) == colour) ++x;
        samples += (samples.empty() ? "" : " ") + std::to_string(colour) + "@" + std::to_string(start) + "+" +
                   std::to_string(x - start);
      }
    }
    EXPECT_EQ(samples, c.samples) << c.language;
  }
}

// German has no c, s, b or v in those names: the marks stand in front and
// replace the colour samples under their cells.
TEST_F(DrawChartTest, GermanMarksReplaceTheSamplesUnderThem) {
  SetUpChart(1, "D", true);
  Chart();
  EXPECT_EQ(Cells(1, 63, 2), "c=");
  EXPECT_EQ(Cells(2, 23, 2), "s=");
  EXPECT_EQ(Cells(2, 43, 2), "b=");
  EXPECT_EQ(Cells(2, 64, 2), "v=");
  EXPECT_EQ(Cells(1, 6, 1), "P");
  struct Case {
    int row, column, sampleX, sampleY, colour, pixelsLeft;
  };
  // What remains of each sample lies outside the two cells of its mark.
  constexpr Case kCases[] = {
      {1, 63, 494, 7, 13, 5},
      {2, 23, 170, 20, 11, 5},
      {2, 43, 336, 20, 9, 6},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CellPixels(c.row, c.column, c.colour) + CellPixels(c.row, c.column + 1, c.colour), 0) << c.column;
    EXPECT_GT(CellPixels(c.row, c.column, 15), 0) << c.column;
    EXPECT_EQ(RunPixels(c.sampleX, c.sampleX + 20, c.sampleY, c.colour), c.pixelsLeft) << c.column;
  }
  // The poverty sample is white like its mark: the part beyond the mark is whole.
  EXPECT_EQ(RunPixels(519, 524, 20, 15), 6);
  // The other marks fall on the initials of the names and touch no sample.
  EXPECT_EQ(RunPixels(16, 36, 7, 14), 21);
  EXPECT_EQ(RunPixels(152, 172, 7, 10), 21);
  EXPECT_EQ(RunPixels(336, 356, 7, 12), 21);
}

TEST_F(DrawChartTest, EnglishMarksWhitenLettersOfTheNames) {
  SetUpChart(1, "E", true);
  Chart();
  EXPECT_EQ(Row(1), kEnglishRow1);
  EXPECT_EQ(Row(2), kEnglishRow2);
  struct Mark {
    int row, column;
  };
  constexpr Mark kMarks[] = {{1, 8}, {1, 25}, {1, 47}, {1, 71}, {2, 25}, {2, 47}, {2, 68}};
  for (const Mark& m : kMarks) {
    EXPECT_GT(CellPixels(m.row, m.column, 15), 0) << m.row << ", " << m.column;
    EXPECT_EQ(CellPixels(m.row, m.column, 7), 0) << m.row << ", " << m.column;
  }
  EXPECT_EQ(CellPixels(1, 70, 15), 0);  // the letter beside a mark keeps the chart's colour
  for (const Sample& s : kEnglishSamples) EXPECT_EQ(RunPixels(s.x, s.x + 20, s.y, s.colour), 21) << s.x;
}

// The import and export samples: pixels 0, 4, 8, 12, 14 … 20 in the first
// colour, 2, 6, 10, 13 … 19 in the second, the odd ones below 12 untouched.
void ExpectTradeSample(const ScreenModel& screen, int startX, int first, int second, const std::string& what) {
  for (int i = 0; i <= 20; ++i) {
    const int pixel = screen.Pixel(startX + i + 1, 21);
    if (i % 2 == 1 && i < 12) {
      EXPECT_NE(pixel, first) << what << " pixel " << i;
      EXPECT_NE(pixel, second) << what << " pixel " << i;
    } else {
      EXPECT_EQ(pixel, (i % 4 == 0 || (i >= 12 && i % 2 == 0)) ? first : second) << what << " pixel " << i;
    }
  }
}

TEST_F(DrawChartTest, ImportAndExportInLevelsThreeAndFour) {
  for (const float level : {3.0f, 4.0f}) {
    SetUpChart(level, "E");
    Chart();
    EXPECT_EQ(Row(2).substr(0, 20), Placed({{5, "import"}, {15, "export"}})) << level;
    ExpectTradeSample(screen, 6, 9, 7, "import");
    ExpectTradeSample(screen, 86, 13, 14, "export");
  }
}

// Where the mark "m=" stands in front of the import name, the sample is
// drawn after it and crosses it on its pixel row.
TEST_F(DrawChartTest, ImportSampleCrossesItsMark) {
  for (const char* language : {"A", "Y", "N", "S"}) {
    for (const float level : {3.0f, 4.0f}) {
      SetUpChart(level, language, true);
      Chart();
      const std::string what = std::string(language) + " level " + std::to_string(static_cast<int>(level));
      EXPECT_EQ(Cells(2, 2, 2), "m=") << what;
      EXPECT_GT(CellPixels(2, 2, 15), 0) << what;
      // Chart x 8 and 10 lie in the cell of the "m".
      EXPECT_EQ(At(8, 20), 7) << what;
      EXPECT_EQ(At(10, 20), 9) << what;
      ExpectTradeSample(screen, 6, 9, 7, what + " import");
      ExpectTradeSample(screen, 86, 13, 14, what + " export");
    }
  }
}

TEST_F(DrawChartTest, NoAgreementLinesBelowLevelThree) {
  SetUpChart(2, "E");
  Agreement(30, 60);
  Chart();
  EXPECT_EQ(Row(4), "");
  int limitPixels = 0;
  for (int y = 30; y <= 330; ++y) limitPixels += RunPixels(0, 630, y, 9) + RunPixels(0, 630, y, 11);
  EXPECT_EQ(limitPixels, 0);
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(Cells(row, 77, 3), "   ") << row;
}

TEST_F(DrawChartTest, AgreementTitleByLanguage) {
  struct Case {
    const char* language;
    std::string title;
  };
  const Case kCases[] = {
      {"D", " Mit Handelsvertr\x84ge "},           {"E", " With Trade Agreements "},
      {"F", " Avec des traite\x82s de commerce "}, {"A", ""},
      {"Y", ""},                                   {"N", ""},
      {"S", " M\x84" "d Honnelsferdraage "},
  };
  for (const Case& c : kCases) {
    SetUpChart(3, c.language);
    Agreement(30, 60);
    Chart();
    std::string row = screen.TextRow(4);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    const std::string expected = c.title.empty() ? "" : std::string(7, ' ') + c.title;
    std::string trimmed = expected;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_EQ(row, trimmed) << c.language;
    if (!c.title.empty()) {
      EXPECT_GT(CellPixels(4, 9, 9), 0) << c.language;
      EXPECT_EQ(CellPixels(4, 9, 7), 0) << c.language;
    }
  }
}

// The lines of the agreed limits and their labels in column 77.
TEST_F(DrawChartTest, AgreedLimitLinesAndLabels) {
  struct Case {
    float minBenefits, maxSubsidies;
    int minRow, maxRow;  // 0: no label
  };
  const Case kCases[] = {
      {50, 50, 13, 12},  // one line over the other; "max" moves up
      {22, 21, 19, 20},  // one row; the minimum is higher, so "max" moves down
      {21, 22, 19, 18},
      {0, 100, 23, 3},  // on the frame's edges
      {30, 60, 17, 11},
      {60, 30, 11, 17},
      {-30, 130, 25, 1},  // rows beyond the grid go to its nearest row
      {NAN, 40, 0, 15},   // a limit that is not a number has neither line nor label
      {1e30f, -1e30f, 1, 25},
  };
  for (const Case& c : kCases) {
    SetUpChart(3, "E");
    Agreement(c.minBenefits, c.maxSubsidies);
    Chart();
    const std::string what = std::to_string(c.minBenefits) + " / " + std::to_string(c.maxSubsidies);
    for (int row = 1; row <= 25; ++row) {
      const std::string label = Cells(row, 77, 3);
      if (row == c.minRow) {
        EXPECT_EQ(label, "min") << what;
        EXPECT_GT(CellPixels(row, 77, 9), 0) << what;
      } else if (row == c.maxRow) {
        EXPECT_EQ(label, "max") << what;
        EXPECT_GT(CellPixels(row, 77, 11), 0) << what;
      } else if (row < 24) {
        EXPECT_EQ(label, "   ") << what << " row " << row;
      }
    }
    const double yLo = std::nearbyint(PercentToY(c.minBenefits));
    const double yHi = std::nearbyint(PercentToY(c.maxSubsidies));
    const auto expectLine = [&](double y, int colour) {
      if (std::isnan(y) || y < 0 || y > 347) return;
      const int row = static_cast<int>(y);
      EXPECT_EQ(At(300, row), colour) << what << " at y " << row;
      EXPECT_EQ(At(40, row), colour) << what << " at y " << row;
      EXPECT_NE(At(301, row), colour) << what << " dotted at y " << row;
    };
    expectLine(yLo, yLo == yHi ? 11 : 9);
    expectLine(yHi, 11);
  }
}

TEST_F(DrawChartTest, LimitLinesFallOnTheScale) {
  SetUpChart(4, "E");
  Agreement(50, 50);
  Chart();
  EXPECT_EQ(At(300, 177), 11);
  EXPECT_EQ(At(300, 176), 0);
  EXPECT_EQ(At(300, 178), 0);
  Agreement(0, 100);
  Chart();
  EXPECT_EQ(At(300, 317), 9);
  EXPECT_EQ(At(301, 317), 7);
  EXPECT_EQ(At(300, 37), 11);
  EXPECT_EQ(screen.foreground(), 7);
}

TEST_F(DrawChartTest, RedrawTitleScoreAndKeyLine) {
  struct Case {
    const char* language;
    std::string row4;
    std::string row25;
  };
  const Case kCases[] = {
      {"E", Placed({{34, "REDRAW Plot 5"}}), Placed({{2, "Q = quit"}, {35, "Y  E  A  R  S"}, {68, "L = Scorelist"}})},
      {"D", Placed({{36, " ARCHIV 5"}}), Placed({{2, "Q = halt"}, {35, "J  A  H  R  E"}, {72, "L = Liste"}})},
      {"Y", Placed({{36, " ARGYF  5"}}), Placed({{2, "Q = stop"}, {32, "J  I  E  R  R  E  N"}, {73, "L = list"}})},
  };
  for (const Case& c : kCases) {
    SetUpChart(1, c.language);
    Redraw("Plot 5", 127);
    game.state.ChartBg = 3;
    Chart();
    EXPECT_EQ(Row(4), c.row4) << c.language;
    EXPECT_EQ(Row(25), c.row25) << c.language;
    const std::string scoreWord = c.language == std::string("E") ? "SCORE" : c.language == std::string("D") ? "STAND" : "STAN";
    EXPECT_EQ(Cells(8, 61, scoreWord.size()), scoreWord) << c.language;
    EXPECT_EQ(Cells(8, 66, 5), " 127 ") << c.language;
    const int first = static_cast<int>(c.row4.find_first_not_of(' ')) + 1;
    for (int column = first; column <= static_cast<int>(c.row4.size()); ++column) {
      if (Cell(4, column) == ' ') continue;
      EXPECT_GT(CellPixels(4, column, 10), 0) << c.language << " column " << column;
      EXPECT_EQ(CellPixels(4, column, 7), 0) << c.language << " column " << column;
    }
    // Only the title changed colour: the background and the colours for later are the chart's.
    EXPECT_EQ(screen.background(), 3);
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_GT(CellPixels(8, 67, 7), 0);
  }
}

TEST_F(DrawChartTest, RedrawTitleOfOddArchiveNames) {
  SetUpChart(1, "E");
  Redraw("Plot", 0);
  Chart();
  EXPECT_EQ(Row(4), Placed({{34, "REDRAW Plot"}}));
  // A name too long for the row is cut at its end and covers nothing below.
  Redraw("Plot " + std::string(60, '7'), 0);
  Chart();
  EXPECT_EQ(Row(4), Placed({{34, "REDRAW Plot " + std::string(35, '7')}}));
  EXPECT_EQ(Row(5), Placed({{4, "90"}, {61, "TALERWERK"}}));
}

// P in a run: the fixed part again in the new colour, over the curves.
TEST_F(DrawChartTest, RepaintOverTheCurves) {
  SetUpChart(1, "E", true);
  Chart();
  Curves(300);
  // A letter of a curve over the first letter of the title, and a point
  // in the title's second cell from a step without letters.
  ChartCurves curves(game);
  SetStep(game.run, 480);
  SetLabelSets(game);
  curves.Plot(Curve::Employment, 90);
  SetStep(game.run, 488);
  SetLabelSets(game);
  curves.Plot(Curve::Employment, 90);
  ASSERT_EQ(Cell(5, 61), 'e');
  ASSERT_EQ(Cell(5, 62), 'A');
  ASSERT_EQ(At(488, 65), 12);
  // A point of the productivity curve away from every text, in a column without letters.
  int productivityY = 0;
  for (int y = 37; y <= 317; ++y)
    if (At(210, y) == 14) productivityY = y;
  ASSERT_GT(productivityY, 0);
  int letterRow = 0;
  for (int row = 3; row <= 23; ++row)
    if (Cell(row, 31) != ' ') letterRow = row;
  ASSERT_GT(letterRow, 0);
  const char letter = Cell(letterRow, 31);

  game.run.ChartPage = 0;
  NextChartForeground(game);
  DrawChart(game);
  EXPECT_EQ(game.run.ChartPage, 1);
  EXPECT_EQ(Cell(5, 61), 'T');
  EXPECT_EQ(CellPixels(5, 61, 7), 0);
  EXPECT_GT(CellPixels(5, 61, 8), 0);
  EXPECT_EQ(CellPixels(5, 62, 12), 0);
  EXPECT_EQ(At(40, 200), 8);
  EXPECT_EQ(At(300, 317), 8);
  EXPECT_EQ(CellPixels(25, 2, 7), 0);
  EXPECT_GT(CellPixels(25, 2, 8), 0);
  EXPECT_EQ(At(210, productivityY), 14);
  EXPECT_EQ(Cell(letterRow, 31), letter);
  EXPECT_GT(CellPixels(letterRow, 31, 7), 0);  // the letters keep the colour they were written in
}

// Every text of the chart ends in column 80 at the latest, and none ends
// its line on the rows where that would scroll the chart.
TEST_F(DrawChartTest, NoTextRunsPastTheLastColumn) {
  RecordingDisplay recorder(screen);
  Game recorded{Platform{recorder, keyboard, platform.models.speaker, platform.clock, files, pager}};
  for (const Language language : kLanguages) {
    for (const float level : {1.0f, 2.0f, 3.0f, 4.0f}) {
      recorder.writes.clear();
      recorded.state.Language = LanguageCode(language);
      recorded.state.LabelCurves = 1;
      recorded.run.Level = level;
      recorded.run.ReplayMode = 1;
      recorded.ArchiveFileName = "Plot 123456";
      recorded.state.Score = -1234567;
      recorded.state.TradeAgreement = "y";
      recorded.state.MinBenefits = 0;
      recorded.state.MaxSubsidies = 0;
      OpenChartPage();
      DrawChart(recorded);
      ASSERT_FALSE(recorder.writes.empty());
      for (const TextWrite& w : recorder.writes) {
        const int length = w.text == "#number" ? static_cast<int>(DisplayForm(recorded.state.Score).size())
                                               : static_cast<int>(w.text.size());
        EXPECT_LE(w.column + length - 1, 80) << LanguageLetter(language) << " level " << level << " row " << w.row
                                             << ": " << Cp437ToUtf8(w.text);
        EXPECT_FALSE(w.endLine && w.row >= 24) << LanguageLetter(language) << ": " << Cp437ToUtf8(w.text);
      }
    }
  }
}

}  // namespace
}  // namespace tw::testing
