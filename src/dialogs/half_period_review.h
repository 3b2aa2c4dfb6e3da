// The review at the end of the last half period.
#pragma once

#include "model/judgement_rules.h"

namespace tw {

struct Game;

// The screen of a review (DecideReview's, already applied): the final values
// and the end of the run, its fanfare, and one key, stored in ReviewKey.
void ShowReview(Game& game, const ReviewDecision& decision);

// Decides the review on the records, applies it (FinalOutcome, and the
// score halved or seized) and shows it.
void ReviewHalfPeriod(Game& game);

}  // namespace tw
