#include "text/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// RFC 4648's own examples, and bytes above 127 (an archive's keys in code
// page 437), which must not turn negative on the way.
TEST(Base64, WritesTheStandardFormWithItsPadding) {
  struct Case {
    std::string bytes, text;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                        Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}, Case{"\xff\xfe\xfd", "//79"},
                        Case{std::string("\0\x81", 2), "AIE="}, Case{"3,\"y\",20,80,145\r\n", "MywieSIsMjAsODAsMTQ1DQo="}})
    EXPECT_EQ(ToBase64(c.bytes), c.text) << c.text;
}

}  // namespace
}  // namespace tw
