// talerwerk in a web page: the game on the browser backend. The records
// (Score, NR, "Plot N") live in the browser's storage, stored after every
// write, or, on a class's page, with the class's server, which the browser
// keeps a copy of; the help and background texts are packed into the
// program and read from there when the records hold none of their own.
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "app/game_files.h"
#include "game/game.h"
#include "platform/local_clock.h"
#include "platform/pager.h"
#include "platform/platform_models.h"
#include "platform/web/synced_files.h"
#include "platform/web/web_host.h"
#include "platform/web/web_records.h"
#include "platform/web/web_server_link.h"
#include "records/archive_file.h"
#include "records/class_records.h"
#include "shell/program.h"

#ifndef TALERWERK_WEB_TEXTS
#define TALERWERK_WEB_TEXTS "/texts"
#endif

// The page learns that the program has ended (ESC at the language screen,
// or the menu's end), so that it can say so.
EM_JS(void, tw_web_game_ended, (), {
  if (Module.onGameEnded) Module.onGameEnded();
});

// For the page, which loads an archive that the player picks into the
// records: what is wrong with it, written into `fault` (empty when it reads
// as an archive).
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_archive_fault(const char* content, int size, const char* name,
                                                          char* fault, int faultSize) {
  if (faultSize <= 0) return;
  const auto parsed = tw::ParseArchive(std::string_view(content, static_cast<std::size_t>(size)), name);
  const std::string why = std::holds_alternative<tw::ArchiveError>(parsed) ? std::get<tw::ArchiveError>(parsed).message : "";
  const std::size_t n = std::min(why.size(), static_cast<std::size_t>(faultSize - 1));
  why.copy(fault, n);
  fault[n] = '\0';
}

int main() {
  const tw::WebRecordsPlace place = tw::PageRecordsPlace();
  tw::GameFiles records(place.directory, std::filesystem::path(TALERWERK_WEB_TEXTS));
  tw::WebRecordsStorage storage;
  tw::SyncedFiles files(records, place.directory, storage);
  tw::WebHost host;
  tw::PlatformModels models(host);
  tw::LocalClock clock;
  tw::FilePager pager(files, models.screen, models.keyboard);
  tw::Game game{tw::Platform{models.screen, models.keyboard, models.speaker, clock, files, pager}};
  // The records live in the browser's storage, which has no directory to
  // name; a class's live at the class's address, which the player knows.
  game.RecordsDirectory = place.address;
  tw::WebServerLink server;
  tw::ClassRecords classRecords(server);
  if (place.onServer) game.records = &classRecords;
  tw::RunProgram(game);
  tw_web_game_ended();
  return 0;
}
