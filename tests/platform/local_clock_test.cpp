// The score list's date and time forms.
#include "platform/local_clock.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(LocalClock, DateAndTimeForms) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 1;
  t.tm_mday = 9;
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ(FormatDate(t), "02-09-2024");
  EXPECT_EQ(FormatTime(t), "07:05:03");
  LocalClock clock;
  EXPECT_EQ(clock.Date().size(), 10u);
  EXPECT_EQ(clock.Time().size(), 8u);
  EXPECT_EQ(clock.Date()[2], '-');
  EXPECT_EQ(clock.Time()[5], ':');
}

}  // namespace
}  // namespace tw
