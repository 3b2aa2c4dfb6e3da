// talerwerk: the game in its window.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/game_files.h"
#include "game/game.h"
#include "platform/local_clock.h"
#include "platform/pager.h"
#include "platform/platform_models.h"
#include "platform/sdl/sdl_host.h"
#include "platform/window_closed.h"
#include "shell/contact_line.h"
#include "shell/program.h"

#ifndef TALERWERK_DATA_DIR
#define TALERWERK_DATA_DIR "/usr/local/share/talerwerk"
#endif
// The way from the installed programs to the data directory.
#ifndef TALERWERK_DATA_FROM_PROGRAMS
#define TALERWERK_DATA_FROM_PROGRAMS "../share/talerwerk"
#endif
#ifndef TALERWERK_VERSION
#define TALERWERK_VERSION "0"
#endif

namespace {

std::string Usage(const std::filesystem::path& texts) {
  return "usage: talerwerk [--help | --version]\n"
         "\n"
         "A game about economic policy: govern a national economy for ten years with\n"
         "two levers, subsidies and benefits. The game takes no arguments.\n"
         "\n"
         "Records (the score list Score, the archive counter NR and the archives\n"
         "\"Plot N\") are kept in the working directory when it holds the game's\n"
         "fourteen help and background texts, and otherwise in\n"
         "$XDG_DATA_HOME/talerwerk (by default ~/.local/share/talerwerk). The texts\n"
         "are read from there or, when they are not there, from " +
         texts.string() +
         ".\n"
         "\n"
         "In the window: F11 or Alt+Enter switches between window and full screen.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path texts = tw::InstalledTexts(tw::RunningProgram(argc > 0 ? argv[0] : nullptr),
                                                         TALERWERK_DATA_FROM_PROGRAMS, TALERWERK_DATA_DIR);
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << Usage(texts);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "talerwerk " TALERWERK_VERSION "\n";
    return 0;
  }
  if (argc > 1) {
    std::cerr << "usage: talerwerk [--help | --version]\n";
    return 2;
  }

  std::error_code ec;
  const std::filesystem::path working = std::filesystem::current_path(ec);
  std::string error;
  const auto records = tw::ChooseRecordsDirectory(working, [](const char* name) { return std::getenv(name); }, &error);
  if (!records) {
    std::cerr << "talerwerk: " << error << "\n";
    return 1;
  }
  tw::GameFiles files(*records, texts);

  try {
    tw::SdlHost host;
    tw::PlatformModels models(host);
    tw::LocalClock clock;
    tw::FilePager pager(files, models.screen, models.keyboard);
    tw::Game game{tw::Platform{models.screen, models.keyboard, models.speaker, clock, files, pager}};
    const char* home = std::getenv("HOME");
    game.RecordsDirectory = tw::DirectoryForPlayer(*records, home ? home : "");
    try {
      tw::RunProgram(game);
    } catch (const tw::WindowClosed&) {
      // Closing the window ends the game at once; every record is already whole.
    }
  } catch (const std::runtime_error& e) {
    std::cerr << "talerwerk: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
