// The size of the window's pixels as the window system has them now, which
// is not always the size SDL believes: a fullscreen request that no window
// manager carries out leaves SDL believing the window has the screen's size,
// and a size change that never comes never corrects it.
#pragma once

#include <SDL_video.h>

#include <optional>

#include "platform/sdl/screen_geometry.h"

namespace tw {

// Asked of the window system itself where SDL runs on one that can say
// (X11); nothing elsewhere, where SDL's own size is all there is.
std::optional<WindowSize> WindowSystemSize(SDL_Window* window);

}  // namespace tw
