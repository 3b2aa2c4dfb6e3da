// A German locale for the length of a test, as a library or an embedding
// program may set one: the C library then writes and reads "1,5" for one
// and a half. Where the system has none compiled, one is compiled with
// localedef (from Debian's locales) into a folder of the test's own; without
// localedef the test is skipped.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace tw::testing {

class GermanLocale {
 public:
  GermanLocale() {
    if (Set()) return;
    folder_ = std::filesystem::temp_directory_path() / ("tw_locale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string target = (folder_ / kName).string();
    char* argv[] = {const_cast<char*>("localedef"), const_cast<char*>("-i"), const_cast<char*>("de_DE"),
                    const_cast<char*>("-f"), const_cast<char*>("UTF-8"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    // localedef may end with a warning status and still have compiled the
    // locale: whether it is there is what setlocale says.
    if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ) == 0) ::waitpid(pid, &status, 0);
    ::setenv("LOCPATH", folder_.c_str(), 1);
    Set();
  }
  ~GermanLocale() {
    std::setlocale(LC_ALL, "C");
    if (!folder_.empty()) {
      ::unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;

  // Whether the locale is in force and writes a decimal comma.
  bool active() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return active_ && std::string(text) == "1,5";
  }

 private:
  static constexpr const char* kName = "de_DE.UTF-8";
  bool Set() { return active_ = std::setlocale(LC_ALL, kName) != nullptr; }

  std::filesystem::path folder_;
  bool active_ = false;
};

// Skips the test when no German locale can be had.
#define TW_WITH_GERMAN_LOCALE(name)                                                  \
  ::tw::testing::GermanLocale name;                                                  \
  if (!name.active()) GTEST_SKIP() << "no German locale (localedef from locales)"

}  // namespace tw::testing
