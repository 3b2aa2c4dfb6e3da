// The calendar, for the score list. Timed waits belong to Keyboard and Speaker.
#pragma once

#include <string>

namespace tw {

class Clock {
 public:
  virtual ~Clock() = default;

  virtual std::string Date() = 0;  // mm-dd-yyyy
  virtual std::string Time() = 0;  // hh:mm:ss
};

}  // namespace tw
