// Where the game in its window finds its installed texts: beside itself as
// the install lays them out, wherever the install was moved to.
#include "app/game_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/language.h"
#include "shell/text_signature.h"
#include "tests/support/temp_directory.h"

namespace tw::testing {
namespace {

void PutTheTexts(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  for (const TextKind kind : {TextKind::Help, TextKind::Background})
    for (const Language language : kLanguages) std::ofstream(directory / TextFileName(kind, language)) << "text";
}

TEST(GameFilesTest, TheInstalledTextsAreFoundBesideTheProgramWhereverTheInstallStands) {
  TempDirectory temp;
  const std::filesystem::path moved = temp.path() / "moved";
  PutTheTexts(moved / "share" / "talerwerk");
  std::filesystem::create_directories(moved / "bin");
  const std::filesystem::path configured = temp.path() / "configured" / "share" / "talerwerk";

  EXPECT_EQ(InstalledTexts(moved / "bin" / "talerwerk", "../share/talerwerk", configured),
            moved / "share" / "talerwerk");
  // Not an install (a program in its build tree), or an install without its
  // texts: the configured directory.
  EXPECT_EQ(InstalledTexts(temp.path() / "build" / "talerwerk", "../share/talerwerk", configured), configured);
  std::filesystem::remove(moved / "share" / "talerwerk" / TextFileName(TextKind::Help, Language::German));
  EXPECT_EQ(InstalledTexts(moved / "bin" / "talerwerk", "../share/talerwerk", configured), configured);
  EXPECT_EQ(InstalledTexts({}, "../share/talerwerk", configured), configured);
}

TEST(GameFilesTest, TheRunningProgramIsThisOne) {
  const std::filesystem::path program = RunningProgram("ignored");
  ASSERT_TRUE(program.is_absolute()) << program;
  EXPECT_EQ(program.filename(), "app_tests");
}

}  // namespace
}  // namespace tw::testing
