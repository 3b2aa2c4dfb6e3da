// The calendar of the player's machine (or browser), in its local time, for
// the score list: the window's and the browser's clock.
#pragma once

#include <ctime>
#include <string>

#include "platform/clock.h"

namespace tw {

class LocalClock final : public Clock {
 public:
  std::string Date() override;  // mm-dd-yyyy
  std::string Time() override;  // hh:mm:ss
};

std::string FormatDate(const std::tm& time);
std::string FormatTime(const std::tm& time);

}  // namespace tw
