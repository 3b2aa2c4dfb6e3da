#include "platform/sdl/window_system_size.h"

#if defined(TALERWERK_X11)
#include <SDL_syswm.h>
#endif

namespace tw {

std::optional<WindowSize> WindowSystemSize(SDL_Window* window) {
#if defined(TALERWERK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) ==
      0)
    return std::nullopt;
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace tw
