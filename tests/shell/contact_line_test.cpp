// The line under the background text: where the records are, as a player
// would look for them, within one row in every language.
#include "shell/contact_line.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "text/cp437.h"

namespace tw {
namespace {

TEST(ContactLineTest, HomeIsWrittenAsTilde) {
  struct Case {
    const char* directory;
    const char* home;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/ada/.local/share/talerwerk", "/home/ada", "~/.local/share/talerwerk"},
      {"/home/ada/.local/share/talerwerk", "/home/ada/", "~/.local/share/talerwerk"},
      {"/home/ada/games/../play/", "/home/ada", "~/play"},
      {"/home/ada", "/home/ada", "~"},
      // A directory whose name only begins like the home directory's is not in it.
      {"/home/adam/play", "/home/ada", "/home/adam/play"},
      {"/srv/class/talerwerk", "/home/ada", "/srv/class/talerwerk"},
      {"/home/ada/play", "", "/home/ada/play"},
      {"/home/ada/play", "ada", "/home/ada/play"},
      {"/home/ada/play", "/", "/home/ada/play"},
      {"play", "/home/ada", "play"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectoryForPlayer(c.directory, c.home), c.shown) << c.directory << " with home " << c.home;
}

TEST(ContactLineTest, NamesTheDirectoryOrTheBrowser) {
  EXPECT_EQ(ContactLine(Language::English, "~/play", 80), "Your files Score, NR and Plot * are in ~/play");
  EXPECT_EQ(ContactLine(Language::English, "", 80), "Your files Score, NR and Plot * are kept in this browser.");
  EXPECT_EQ(ContactLine(Language::German, "~/play", 80),
            Utf8ToCp437("Ihre Dateien Score, NR und Plot * liegen in ~/play"));
  // The directory's name goes to the screen in code page 437, as far as it can.
  EXPECT_EQ(ContactLine(Language::English, "/home/jörg/π", 80),
            "Your files Score, NR and Plot * are in /home/j\x94rg/\xe3");
  EXPECT_EQ(ContactLine(Language::English, "/home/ゆき", 80), "Your files Score, NR and Plot * are in /home/??");
}

TEST(ContactLineTest, ALongDirectoryKeepsItsEndWithinTheRow) {
  const std::string deep = "/srv/classes/2024/economics/group-b/shared/games/talerwerk/records";
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageLetter(language));
    const std::string words(MessageCatalogue::text(Message::RecordsDirectoryLine, language));
    const std::string line = ContactLine(language, deep, 80);
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, words.size()), words);
    EXPECT_EQ(line.substr(words.size(), 3), "...");
    EXPECT_EQ(line.substr(line.size() - 17), "talerwerk/records");
    EXPECT_LE(ContactLine(language, "", 80).size(), 80u);
  }
  // A row narrower than the words keeps what fits.
  EXPECT_EQ(ContactLine(Language::English, deep, 10), "Your files");
  EXPECT_EQ(ContactLine(Language::English, deep, 42), "Your files Score, NR and Plot * are in ...");
}

}  // namespace
}  // namespace tw
