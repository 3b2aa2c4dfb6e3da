// A model header that reaches up into the chart and into SDL: the include
// check must refuse both.
#pragma once

#include <SDL.h>

#include "chart/draw_chart.h"
#include "model/game_state.h"
