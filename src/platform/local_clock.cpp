#include "platform/local_clock.h"

#include <cstdio>

namespace tw {
namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string FormatDate(const std::tm& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.tm_mon + 1, time.tm_mday, time.tm_year + 1900);
  return text;
}

std::string FormatTime(const std::tm& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::string LocalClock::Date() { return FormatDate(LocalNow()); }
std::string LocalClock::Time() { return FormatTime(LocalNow()); }

}  // namespace tw
