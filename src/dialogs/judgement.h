// The judgements at the ends of the first and the second period of office.
#pragma once

#include "model/judgement_rules.h"

namespace tw {

struct Game;

// The screen of a verdict (JudgeStoredPeriod's): drawn on page 0 from the
// period's stored values, it beeps, waits up to 20 seconds for a key (left
// in the buffer for the run loop) and returns to the chart page, adding the
// observer label there when the limits were missed.
void ShowJudgement(Game& game, PeriodOfOffice period, const PeriodVerdict& verdict);

// Judge the period's stored values, store the verdict and show it.
void JudgeFirstPeriod(Game& game);   // sets Period1Failed
void JudgeSecondPeriod(Game& game);  // sets Period2Failed

}  // namespace tw
