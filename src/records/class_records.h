// The records of a class, kept by its server (talerwerk-class, reached
// through the ServerLink of the page it served): a run recorded is sent
// there, and the server numbers it, appends its score line and stores its
// archive. The records directory holds the list as the server last gave it
// and the archives this browser has had, so that the screens read them as
// they read any records, and show what they had while the server cannot be
// reached. A run recorded then waits in the browser and is sent later.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server_link.h"
#include "records/run_records.h"

namespace tw {

class ClassRecords final : public RunRecords {
 public:
  explicit ClassRecords(ServerLink& server) : server_(server) {}

  void Record(Game& game) override;
  std::vector<std::string> BeforeScoreList(Game& game) override;
  void BeforeLoad(Game& game) override;

 private:
  // The list as the server has it now, into the directory; false when it
  // could not be had.
  bool FetchScoreList(Game& game);

  ServerLink& server_;
};

// The request that records a run: the player's name (code page 437, sent
// as the characters it draws), the run's key and its archive file.
std::string RunRequest(std::string_view playerName, std::string_view key, std::string_view archive);

// The archive number in a recording's answer, when it holds one the game
// can name a file by.
std::optional<float> RecordedNumber(std::string_view answer);

// The refusal's code in an answer ({"error": "score-differs", …}), in
// printable ASCII; empty when it has none.
std::string RefusalCode(std::string_view answer);

}  // namespace tw
