// One whole chart per level, fixed part and curves, kept as its text and a
// hash of its pixels: any change to what the player sees shows here. On a
// difference the picture is written out to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/virtual/picture.h"
#include "tests/chart/chart_fixture.h"

namespace tw::testing {
namespace {

struct Golden {
  const char* name;
  float level;
  const char* language;
  bool labels;
  bool redraw;
  bool agreement;
  float minBenefits, maxSubsidies;
  std::initializer_list<std::pair<std::pair<int, int>, const char*>> keys;  // (first, last StepX) → key
  const char* text;
  std::uint64_t hash;
};

class ChartGoldenTest : public ChartTest {
 protected:
  void Check(const Golden& g) {
    SetUpChart(g.level, g.language, g.labels);
    if (g.agreement) Agreement(g.minBenefits, g.maxSubsidies);
    if (g.redraw) Redraw("Plot 31", 164);
    for (const auto& [steps, key] : g.keys)
      for (int x = steps.first; x <= steps.second; ++x) game.run.StepKeys[static_cast<std::size_t>(x)] = key;
    Chart();
    Curves();
    EXPECT_EQ(Text(), g.text) << g.name;
    const std::uint64_t hash = PageHash();
    EXPECT_EQ(hash, g.hash) << g.name;
    if (Text() != g.text || hash != g.hash) {
      const std::string path = ::testing::TempDir() + "chart-" + g.name;
      WritePng(screen.CurrentFrame(), path + ".png");
      std::ofstream(path + ".txt", std::ios::binary) << Text();
      ADD_FAILURE() << g.name << ": the chart as drawn now is in " << path << ".png and .txt (hash 0x" << std::hex
                    << hash << ")";
    }
  }
};

const char* const kLevel1Text = &R"chart(
       productivity     automatizability      employment [%]     production
                        subventions ↑S↓D      benefits ↑B↓N      poverty [%]
  100

   90                                                       TALERWERK
     e    e                                                  LEVEL 1
   80c    c    e    c
                    e    c    c                             SCORE
 M 70                    e         c    c    c
 A                            e                   c    c    c    c
 G 60                              e                                  c    c
 N                                      e                             v    v
 I 50                                        e              v    v
 T                                                v    v
 U 40                                        v              e    e
 D                                 v    v                             e  a e
 E 30                         v                                a    a
                         v                           a    a
   20               v                 a    a    a                          p
               v            a    a    a p    p    p    p    p    p    p
   10v  a v  a p  a p  a p    p    p
     s  b s  b s  b s  b s  b s  b s  b s  b s  b s  b s  b s  b s  b s  b s
    0
     0      1      2      3      4      5      6      7      8      9      10
 Q = quit   F = fast      OP      Y  E  A  R  S       R = restart  L = Scorelist
)chart"[1];  // without the first line end

TEST_F(ChartGoldenTest, LevelOne) {
  Check({"level-1", 1, "E", true, false, false, 0, 0, {},
         kLevel1Text, 0x5f361999893877cdull});
}

const char* const kLevel2Text = &R"chart(
     Produktivität    Automatisierbarkeit    Beschäftigung[%] c= Produktion
                      s=Subventionen↑S↓D  b= Unterstützung↑B↓N v= Armut [%]
  100
                                    ARCHIV 31
   90                                                       TALERWERK
     e    e                                                  STUFE 2
   80c    c
               c    c    c                                  STAND 125
   70          e              c    c    c
 G                  e                        c    c
   60                    e                             c    c    c    v    v
 R                            e                             v    v
   50                              e    e         v    v
 Ö                                           v
   40                              v    v         e    e                 a
 ß                            v    v                        e    e  a    a
   30                    v                                a    a      e    e
 E             v    v                           a    a
   20          v                 a    a    a                               p
          s    s    s  a s  a s  a s    s    s    s    s    s    s    s    s
   10v  a v  b p  b p  b p  b p  b p
     s  b                             b    b    b    b    b    b    b    b
    0
     0      1      2      3      4      5      6      7      8      9      10
 Q = halt                         J  A  H  R  E                        L = Liste
)chart"[1];  // without the first line end

TEST_F(ChartGoldenTest, LevelTwo) {
  Check({"level-2", 2, "D", true, true, false, 0, 0,
         {{{60, 69}, "s"}, {{100, 104}, "b"}, {{200, 200}, "P"}, {{300, 303}, "n"}, {{400, 400}, "o"}},
         kLevel2Text, 0xf641b4a11ecd3785ull});
}

const char* const kLevel3Text = &R"chart(
    Produktiviteit    Automatiseerbaarheid    Werkgelegenheid c= Produktie
 m= Invoer x= Uitvoer     Subsidies↑S↓D    b= Uitkeringen↑B↓N v= Armoede [%]
  100

   90     e                                                 TALERWERK
     e    c                                                 NIVEAU  3
   80c
 G             c    c    c    c    c                        STAND
   70          c                        c
 R             e    e                        c    c         c    c    c
   60          e         e    e                   c    v                   c
 O                            e    e              v    c                   v
   50                                   e         v              v    v
 O                                           v    v         v
   40                                        e    e         e
 T                                      v         e              e  a e  a e
   30          v         v    v    v              e       a    a    a
 T             v    v    v                 a    a    a e  a
   20          v              s  a s  a s  a s    s                        pmax
 E        s  b s  b s  b s  b s  b      p    p    p    p    p    p    p
   10v  b x  a p  a p    p    p    p  b    b    b s  b m  b s  b s  b s  b smin
     s    v    m                                  m
    0          m              x    x    x         m
     0      1      2      3      4      5      6      7      8      9      10
 Q = stop    F = snel     OP      J  A  R  E  N         R = opnieuw    L = lijst
)chart"[1];  // without the first line end

TEST_F(ChartGoldenTest, LevelThree) {
  Check({"level-3", 3, "N", true, false, true, 12, 20,
         {{{61, 70}, "s"}, {{101, 106}, "b"}, {{241, 252}, "S"}, {{301, 304}, "n"}, {{401, 410}, "d"}},
         kLevel3Text, 0xb662cb329eee9b86ull});
}

const char* const kLevel4Text = &R"chart(
       productivité     automatisabilité      emploi [%]         production
    importn.  exportn.  subventions ↑S↓D      prestation↑B↓N     pauvreté [%]
  100
        Avec des traiteés de commerce HIVES 31
   90                                                       TALERWERK
                                                            NIVEAU  4
   80
                                                            TOTAL 290
   70
 G
 R 60                                                                       max
 A
 N 50
 D
 E 40
 U
 R 30                                                                       min

   20

   10

    0
     0      1      2      3      4      5      6      7      8      9      10
 Q = quitter                         A  N  S                            L = rôle
)chart"[1];  // without the first line end

TEST_F(ChartGoldenTest, LevelFour) {
  Check({"level-4", 4, "F", false, true, true, 30, 60,
         {{{45, 54}, "s"}, {{150, 150}, "p"}, {{151, 151}, "O"}, {{250, 260}, "B"}, {{350, 370}, "d"}},
         kLevel4Text, 0xfa4014c2bd2431b7ull});
}

}  // namespace
}  // namespace tw::testing
