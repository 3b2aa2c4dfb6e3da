#include "app/replay_chart.h"

#include "records/curve_export.h"
#include "run/run_loop.h"

namespace tw {

HeadlessGame::HeadlessGame()
    : files_("."),
      pager_(files_, platform_.models.screen, platform_.models.keyboard),
      game(Platform{platform_.models.screen, platform_.models.keyboard, platform_.models.speaker, platform_.clock,
                    files_, pager_}) {}

void DrawArchivedChart(Game& game, const Archive& archive, std::string_view archiveFileName, std::string* csv) {
  ApplyArchive(archive, game.state, game.run);
  game.run.ReplayMode = 1;
  game.run.ChartPage = 0;
  game.ArchiveFileName = std::string(archiveFileName);
  if (csv) {
    *csv += kCurveCsvHeader;
    *csv += "\r\n";
    game.afterStep = [&game, csv] { *csv += CurveCsvRow(game.state, game.run); };
  }
  StartRun(game);
  game.afterStep = nullptr;
}

}  // namespace tw
