#include "model/model_step.h"

#include <cmath>

#include "model/model_powers.h"

namespace tw {
namespace {

// Every assignment evaluates in double from the stored floats and stores
// once. The constants are the 32-bit floats of their decimal values. The
// powers come from model_powers; the square roots, the floor and the
// rounding of the level are exact in IEEE arithmetic: no function here may
// differ in its last bit between libraries.
using D = double;
constexpr D kBenefitsFactor = static_cast<D>(0.0084f);
constexpr D kProductionDivisor = static_cast<D>(1.1f);
constexpr float kScoreDivisor[] = {100, 70, 50, 35};

float Store(D value) { return static_cast<float>(value); }

float Percent(float v) { return v < 0 ? 0.0f : v > 100 ? 100.0f : v; }

struct Mechanisms {
  bool delayed;      // levels 2 and 4: the levers act 54 steps late
  bool foreign;      // levels 3 and 4: a foreign country and trade
  bool conjuncture;  // level 4: poverty feeds back on production
};

Mechanisms MechanismsOf(int level) {
  return {level == 2 || level == 4, level == 3 || level == 4, level == 4};
}

// A lever key moves its lever by one point, in either case; the lever stays within 0–100.
float AfterLeverKey(float lever, const std::string& key, char raise, char lower) {
  const char c = key.size() == 1 ? key[0] : '\0';
  if (c == raise || c == raise - 'a' + 'A') lever = Store(D{lever} + 1);
  if (c == lower || c == lower - 'a' + 'A') lever = Store(D{lever} - 1);
  return Percent(lever);
}

// The lever acts after its delay line (levels 2 and 4), and the foreign
// country copies what acts 54 steps later (levels 3 and 4), within the
// agreed limit that `bound` applies.
template <class Bound>
void PassOn(float lever, float& delayed, DelayLine& delay, float& foreign, DelayLine& foreignDelay,
            const Mechanisms& on, Bound bound) {
  if (on.delayed) {
    delay.Push(lever);
    delayed = delay.Output();
  }
  if (on.foreign) {
    foreignDelay.Push(on.delayed ? delayed : lever);
    foreign = bound(foreignDelay.Output());
  }
}

int LevelOf(const RunState& run) {
  const float level = std::nearbyint(run.Level);
  return level >= 1 && level <= 4 ? static_cast<int>(level) : 1;
}

}  // namespace

float UsableMinBenefits(float minBenefits) {
  return std::isnan(minBenefits) ? 0.0f : Percent(minBenefits);
}

float UsableMaxSubsidies(float maxSubsidies) {
  return std::isnan(maxSubsidies) ? 100.0f : Percent(maxSubsidies);
}

void ModelStep(GameState& state, RunState& run, CurveSink& sink) {
  const int level = LevelOf(run);
  const Mechanisms on = MechanismsOf(level);
  const bool agreed = on.foreign && state.TradeAgreement == "y";
  const float minBenefits = UsableMinBenefits(state.MinBenefits);
  const float maxSubsidies = UsableMaxSubsidies(state.MaxSubsidies);
  const std::string& key = run.StepKey;
  const auto floorBenefits = [&](float v) { return agreed && v < minBenefits ? minBenefits : v; };
  const auto capSubsidies = [&](float v) { return agreed && v > maxSubsidies ? maxSubsidies : v; };

  // Lever values that act in the formulas: delayed in levels 2 and 4. They
  // are read at the moment of use, since the keys change the levers mid-step.
  const auto actingSubsidies = [&] { return D{on.delayed ? run.DelayedSubsidies : run.Subsidies}; };
  const auto actingBenefits = [&] { return D{on.delayed ? run.DelayedBenefits : run.Benefits}; };

  run.Productivity = Store(D{run.Years} + 10);
  sink.Plot(Curve::Productivity, run.Productivity);

  run.Automatizability = Store(YearsPower(run.Years) + 10);
  run.Automatizability = Store((actingSubsidies() / 100 + 1) * D{run.Automatizability});
  sink.Plot(Curve::Automatizability, run.Automatizability);

  run.BaseEmployment = Percent(Store((90 * D{run.Productivity}) / D{run.Automatizability}));

  run.Benefits = floorBenefits(AfterLeverKey(run.Benefits, key, 'b', 'n'));
  sink.Plot(Curve::Benefits, run.Benefits);
  PassOn(run.Benefits, run.DelayedBenefits, run.BenefitsDelay, run.ForeignBenefits, run.ForeignBenefitsDelay, on,
         floorBenefits);

  const D e = run.BaseEmployment;
  run.Production = Store(std::sqrt(e) * 10);
  run.Production = Store(((100 - e) * actingBenefits()) / 100 + D{run.Production});
  run.Production = Store(D{run.Production} - std::sqrt(((100 - e) * D{run.Benefits}) / 100));
  run.Production = Store(D{run.Production} - std::sqrt(((100 - e) * actingSubsidies()) / 100));
  if (run.Years == 0) run.StartProduction = run.Production;
  if (on.conjuncture) {
    run.Production =
        Store(D{run.Production} - (D{run.PovertyHistory.cell[1]} - D{run.PovertyHistory.cell[28]}) / 2);
  }
  run.Production = Store(D{run.Production} + D{run.TradeBalance});
  sink.Plot(Curve::Production, Store(D{run.Production} / kProductionDivisor));

  run.Subsidies = capSubsidies(AfterLeverKey(run.Subsidies, key, 's', 'd'));
  sink.Plot(Curve::Subsidies, run.Subsidies);
  PassOn(run.Subsidies, run.DelayedSubsidies, run.SubsidiesDelay, run.ForeignSubsidies, run.ForeignSubsidiesDelay,
         on, capSubsidies);
  if (on.foreign) {
    run.TradeBalance = Store((actingSubsidies() - D{run.ForeignSubsidies}) -
                             (actingBenefits() - D{run.ForeignBenefits}));
    if (run.TradeBalance > 0) sink.Plot(Curve::Export, run.TradeBalance);
    if (-run.TradeBalance > 0) sink.Plot(Curve::Import, -run.TradeBalance);
  }

  state.Employment = Store((D{run.BaseEmployment} * D{run.Production}) / D{run.StartProduction});
  state.Employment = Store((1 - FourthPower(kBenefitsFactor * D{run.Benefits})) * D{state.Employment});
  state.Employment = Store(D{state.Employment} + D{run.TradeBalance});
  state.Employment = Percent(state.Employment);
  sink.Plot(Curve::Employment, state.Employment);

  state.Poverty = Store(100 - D{state.Employment});
  state.Poverty = Store(((100 - actingBenefits()) * D{state.Poverty}) / 100);
  sink.Plot(Curve::Poverty, state.Poverty);

  run.PovertyHistory.Push(state.Poverty, kPovertyHistoryLength);

  run.ScoreSum = Store((D{state.Employment} - D{state.Poverty}) + D{run.ScoreSum});
  state.Score = Store(std::floor(D{run.ScoreSum} / D{kScoreDivisor[level - 1]}));
}

}  // namespace tw
