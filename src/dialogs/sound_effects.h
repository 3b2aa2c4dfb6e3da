// The sounds of a run and of its dialogs, by the sound setting.
//
// Sound setting 1 is silence, 2 beep and triumph, 3 music, 4 tone. Any other
// value follows the same tests: an effect that asks for "not 1" plays, the
// step music asks for exactly 3, the step tone and its tick for exactly 4.
// So 0 sounds like 2, and 5 to 9 play beeps and fanfares but no step sound.
#pragma once

#include "model/game_state.h"

namespace tw {

struct Game;

// True in every sound setting but 1: the beeps, the bell before the review
// and the fanfares play.
inline bool SoundEffectsOn(const GameState& state) { return state.SoundMode != 1; }

// One phrase from the balance of employment and poverty. The run loop calls
// it in sound setting 3 in place of a step's wait; it plays whatever the
// setting.
void PlayStepMusic(Game& game);
// One tone or a warble from the same balance; the run loop calls it in sound
// setting 4. It plays whatever the setting.
void PlayStepTone(Game& game);
// The tick at a whole number of years: 200 Hz then 2000 Hz, a clock tick
// each in sound setting 3, half a tick each in 4; nothing in the others.
// The caller need not test the setting.
void PlayYearMark(Game& game);
// The fanfares of the half-period review. Each plays only when
// SoundEffectsOn, so the caller need not test the setting (testing it as
// well does no harm). The honour fanfare is slower, at tempo 100, in every
// language but English and French.
void PlayUsurperFanfare(Game& game);
void PlayHalvingFanfare(Game& game);
void PlayHonourFanfare(Game& game);

}  // namespace tw
