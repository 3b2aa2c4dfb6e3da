// The two records that every operation of the game reads and writes directly.
// Every number is a 32-bit float, flags, modes and colours included.
#pragma once

#include <array>
#include <string>

namespace tw {

// Chart columns of a run: StepX runs 40 … 600, one step each, 56 to a year.
inline constexpr int kFirstStepX = 40;
inline constexpr int kLastStepX = 600;
inline constexpr int kStepsPerYear = 56;
inline constexpr int kStepCount = kLastStepX - kFirstStepX + 1;  // 561

// A shift register of 57 cells; cells 1 … `Length` take part. A push sets
// cell 1 and moves the others one cell on, so cell 56 gives the value
// pushed 54 pushes earlier, or the start value before that.
struct DelayLine {
  std::array<float, 57> cell{};

  void Fill(float value) { cell.fill(value); }
  // length: 56 for the levers, 28 for the poverty history.
  void Push(float value, int length = 56) {
    cell[1] = value;
    for (int i = length; i >= 2; --i) cell[static_cast<std::size_t>(i)] = cell[static_cast<std::size_t>(i - 1)];
  }
  float Output() const { return cell[56]; }
};

inline constexpr int kPovertyHistoryLength = 28;

// Its defaults are the settings that every program start begins with: no
// trade agreement, no curve letters, beep and triumph, the default colours.
struct GameState {
  std::string Language;  // D, E, F, A, Y, N or S
  float Employment = 0;
  float Poverty = 0;
  std::string TradeAgreement;  // "y" when the agreed limits apply
  float MaxSubsidies = 0;
  float MinBenefits = 0;
  float LabelCurves = 0;
  float SoundMode = 2;
  float Period1Employment = 0;
  float Period1Poverty = 0;
  float Period1Failed = 0;
  float Period2Employment = 0;
  float Period2Poverty = 0;
  float Period2Failed = 0;
  float FinalEmployment = 0;
  float FinalPoverty = 0;
  float FinalOutcome = 0;
  float Score = 0;
  float AveragePoverty = 0;
  float ChartFg = 7;
  float ChartBg = 0;
  float TextFg = 15;
  float TextBg = 9;
  std::string ReviewKey;
};

struct RunState {
  float Level = 0;
  float ReplayMode = 0;
  float StepX = 0;
  float Years = 0;
  std::string StepKey;
  std::array<std::string, kLastStepX + 1> StepKeys{};
  float Subsidies = 0;
  float Benefits = 0;
  float DelayedSubsidies = 0;
  float DelayedBenefits = 0;
  float ForeignSubsidies = 0;
  float ForeignBenefits = 0;
  float TradeBalance = 0;
  float Productivity = 0;
  float Automatizability = 0;
  float BaseEmployment = 0;
  float Production = 0;
  float StartProduction = 0;
  float ScoreSum = 0;
  float PovertySum = 0;
  DelayLine SubsidiesDelay;
  DelayLine BenefitsDelay;
  DelayLine ForeignSubsidiesDelay;
  DelayLine ForeignBenefitsDelay;
  DelayLine PovertyHistory;
  float LabelSetA = 0;
  float LabelSetB = 0;
  float ChartPage = 0;
  float ShownPage = 0;
};

}  // namespace tw
