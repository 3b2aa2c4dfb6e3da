// The text of the shown page as a screen reader is given it: the 25 rows,
// each its full width and ended by a line feed, as UTF-8; the same text
// that the session runner dumps for a screen.
#pragma once

#include <string>

#include "platform/frame.h"

namespace tw {

// Empty when the frame holds no text.
std::string ScreenText(const Frame& frame);

}  // namespace tw
