// A run of a level from its start to the after-run keys: the steps with their
// keys, pace, judgements and review, then the recording and the loop in which
// the finished chart stays on screen. The same loop redraws an archived run.
#pragma once

namespace tw {

struct Game;

enum class RunOutcome { RunQuit, RunFinished };

// Level (1–4) and ReplayMode must be set. Returns RunQuit when the player
// leaves with Q, RunFinished after the step at StepX 600.
RunOutcome StartRun(Game& game);

// StartRun, then the score-list request of the review, the recording, and the
// after-run key loop. Returns when the program goes back to the main-menu entry.
void PlayRun(Game& game);

}  // namespace tw
