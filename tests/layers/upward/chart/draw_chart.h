// The chart header that the model must not include.
#pragma once

#include "model/game_state.h"
