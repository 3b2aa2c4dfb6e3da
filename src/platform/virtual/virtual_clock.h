// A calendar that says what it is told: the score list gets the same date and
// time on every run.
#pragma once

#include <string>
#include <utility>

#include "platform/clock.h"

namespace tw {

class VirtualClock final : public Clock {
 public:
  // date as mm-dd-yyyy, time as hh:mm:ss
  void Set(std::string date, std::string time) {
    date_ = std::move(date);
    time_ = std::move(time);
  }
  std::string Date() override { return date_; }
  std::string Time() override { return time_; }

 private:
  std::string date_ = "01-01-1990";
  std::string time_ = "12:00:00";
};

}  // namespace tw
