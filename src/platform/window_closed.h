#pragma once

#include <exception>

namespace tw {

// Thrown out of a wait once the player has closed the window: the program
// unwinds to its end from whatever screen it was on. Waits happen only
// between file operations, so no file is ever left half written.
struct WindowClosed : std::exception {
  const char* what() const noexcept override { return "window closed"; }
};

}  // namespace tw
