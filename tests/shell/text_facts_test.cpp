// The numbers the background texts quote come from the model: each is
// computed here from runs of the model, and every text that quotes it must
// hold it, written as its language writes numbers. A change of the model or
// of a text that lets the two drift apart fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/language.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "platform/directory_files.h"
#include "shell/text_signature.h"
#include "tests/model/model_fixture.h"

namespace tw::testing {
namespace {

// `count` presses of `key`, one a step from the first step on.
std::map<int, std::string> Presses(const char* key, int count) {
  std::map<int, std::string> keys;
  for (int i = 0; i < count; ++i) keys[kFirstStepX + i] = key;
  return keys;
}

float FirstStepEmploymentFactor(float benefits) {
  GameState state;
  RunState run;
  run.Level = 1;
  InitRunState(state, run);
  run.Benefits = benefits;
  SetStep(run, kFirstStepX);
  NoCurves sink;
  ModelStep(state, run, sink);
  // In the first step production is its own start value, so employment is
  // the jobs on offer times the benefits factor alone.
  return state.Employment / run.BaseEmployment;
}

// How much a run's value at StepX 600 exceeds the run left alone.
float YearTenGain(const std::vector<StepValues>& run, const std::vector<StepValues>& alone,
                  float StepValues::*value) {
  return run.back().*value - alone.back().*value;
}

struct Quote {
  const char* what;
  double model;     // as the model computes it
  int decimals;     // how the texts round it
  const char* languages;  // the letters of the texts that quote it
};

// The number as a language writes it: a decimal comma but in English.
std::string Written(double value, int decimals, Language language) {
  const double scale = std::pow(10.0, decimals);
  std::string text = std::to_string(static_cast<long long>(std::llround(std::abs(value) * scale)));
  if (decimals > 0) {
    while (text.size() <= static_cast<std::size_t>(decimals)) text.insert(0, "0");
    text.insert(text.size() - static_cast<std::size_t>(decimals), language == Language::English ? "." : ",");
  }
  return text;
}

bool Quotes(const std::string& text, const std::string& number) {
  // The number as a whole: no digit, and no decimal mark with a digit, on either side.
  const std::regex whole("(^|[^0-9.,]|[.,](?![0-9]))" + std::regex_replace(number, std::regex("[.]"), "\\.") +
                         "(?![0-9]|[.,][0-9])");
  return std::regex_search(text, whole);
}

TEST(TextFactsTest, TheBackgroundTextsQuoteTheModel) {
  const auto alone = RunLevel(1);
  const auto moreSubsidies = RunLevel(1, Presses("s", 10));  // 16 % instead of 6 %
  float employmentLossLeast = 100, employmentLossMost = 0;
  for (int x = kFirstStepX + 10; x <= kLastStepX; ++x) {
    const float loss = 100 * (1 - AtStepX(moreSubsidies, x).employment / AtStepX(alone, x).employment);
    employmentLossLeast = std::min(employmentLossLeast, loss);
    employmentLossMost = std::max(employmentLossMost, loss);
  }
  const auto level4 = RunLevel(4, {}, "y", 30, 100);
  float level4Employment = 100;
  for (int x = kFirstStepX; x < kFirstStepX + 54; ++x) {
    ASSERT_EQ(AtStepX(level4, x).tradeBalance, AtStepX(level4, kFirstStepX).tradeBalance) << x;
    level4Employment = std::min(level4Employment, AtStepX(level4, x).employment);
  }
  const float firstJobs = alone.front().baseEmployment;

  const Quote quotes[] = {
      {"automatizability in the first step, with 6 % subsidies", alone.front().automatizability, 1, "DEFAYNS"},
      {"automatizability at year 10, with 6 % subsidies", alone.back().automatizability, 1, "DEFAYNS"},
      {"employment at the start, left alone", alone.front().employment, 0, "DEFAYNS"},
      {"employment at year 10, left alone", alone.back().employment, 0, "DEFAYNS"},
      {"poverty at the start, left alone", alone.front().poverty, 0, "DEFAYNS"},
      {"poverty at year 10, left alone", alone.back().poverty, 0, "DEFAYNS"},
      {"jobs on offer lost to ten points more subsidies, %",
       100 * (1 - AtStepX(moreSubsidies, 100).baseEmployment / AtStepX(alone, 100).baseEmployment), 0, "DEFYN"},
      {"employment lost to them, at least, %", std::floor(employmentLossLeast), 0, "DEFAYNS"},
      {"employment lost to them, at most, %", std::ceil(employmentLossMost), 0, "DEFAYNS"},
      {"benefits below which their cost outweighs their spending, at the start", 100 / (100 - firstJobs), 0,
       "DEFYN"},
      {"production gained by 30 % benefits at year 10", YearTenGain(RunLevel(1, Presses("b", 22)), alone,
                                                                    &StepValues::production), 0, "DEFAYNS"},
      {"production gained by 48 % benefits at year 10", YearTenGain(RunLevel(1, Presses("b", 40)), alone,
                                                                    &StepValues::production), 0, "DEFAYNS"},
      {"production gained by 68 % benefits at year 10", YearTenGain(RunLevel(1, Presses("b", 60)), alone,
                                                                    &StepValues::production), 0, "DEFAYNS"},
      {"level-4 export under a 30 % minimum of benefits, first 54 steps", level4.front().tradeBalance, 0, "DEFAYNS"},
      {"level-4 employment then", level4Employment, 0, "DEFAYNS"},
      {"employment lost to the benefits factor at 70 %", 100 * (1 - FirstStepEmploymentFactor(70)), 0, "DEFAYNS"},
  };
  // Less than 1 % of employment is lost up to 35 % benefits, and half at 100 %.
  EXPECT_LT(1 - FirstStepEmploymentFactor(35), 0.01);
  EXPECT_NEAR(FirstStepEmploymentFactor(100), 0.5, 0.01);

  DirectoryFiles data(TALERWERK_DATA_DIR);
  for (const Language language : kLanguages) {
    const std::string name(TextFileName(TextKind::Background, language));
    SCOPED_TRACE(name);
    std::string error;
    const auto text = data.Read(name, &error);
    ASSERT_TRUE(text) << error;
    for (const Quote& q : quotes) {
      if (std::string_view(q.languages).find(LanguageLetter(language)) == std::string_view::npos) continue;
      const std::string number = Written(q.model, q.decimals, language);
      EXPECT_TRUE(Quotes(*text, number)) << q.what << ": " << number;
    }
  }
}

}  // namespace
}  // namespace tw::testing
