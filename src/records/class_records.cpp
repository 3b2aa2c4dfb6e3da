#include "records/class_records.h"

#include <nlohmann/json.hpp>

#include "catalogue/message_catalogue.h"
#include "game/game.h"
#include "game/screen_settings.h"
#include "platform/files.h"
#include "records/archive_counter.h"
#include "records/archive_file.h"
#include "records/record_screen.h"
#include "records/score_list.h"
#include "text/base64.h"
#include "text/cp437.h"
#include "text/number_forms.h"

namespace tw {
namespace {

// The server's addresses, relative to the class's page.
constexpr std::string_view kRunsAddress = "api/runs";
constexpr std::string_view kScoreAddress = "api/score";
constexpr std::string_view kPlotAddress = "api/plot/";

constexpr std::string_view kArchivePrefix = "Plot ";
// A refusal's code is a word of the server's; more than this is none.
constexpr std::size_t kLongestCode = 32;

bool Succeeded(int status) { return status >= 200 && status < 300; }

// The digits of an archive name as a recording gives it ("Plot 12"): no
// sign, no leading zero, no blank; nothing for any other name.
std::optional<std::string_view> RecordedDigits(std::string_view name) {
  if (name.substr(0, kArchivePrefix.size()) != kArchivePrefix) return std::nullopt;
  const std::string_view digits = name.substr(kArchivePrefix.size());
  if (digits.empty() || digits.size() > 7 || digits.front() == '0') return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return digits;
}

nlohmann::json Parsed(std::string_view answer) { return nlohmann::json::parse(answer, nullptr, false); }

}  // namespace

std::string RunRequest(std::string_view playerName, std::string_view key, std::string_view archive) {
  return nlohmann::json{{"name", Cp437ToUtf8(playerName)}, {"key", key}, {"archive", ToBase64(archive)}}.dump();
}

std::optional<float> RecordedNumber(std::string_view answer) {
  const nlohmann::json body = Parsed(answer);
  if (!body.is_object()) return std::nullopt;
  const auto number = body.find("number");
  if (number == body.end() || !number->is_number_integer()) return std::nullopt;
  const auto value = number->get<std::int64_t>();
  if (value < 1 || value > static_cast<std::int64_t>(kLargestArchiveNumber)) return std::nullopt;
  return static_cast<float>(value);
}

std::string RefusalCode(std::string_view answer) {
  const nlohmann::json body = Parsed(answer);
  if (!body.is_object()) return {};
  const auto error = body.find("error");
  if (error == body.end() || !error->is_string()) return {};
  const std::string code = error->get<std::string>();
  if (code.size() > kLongestCode) return {};
  for (const char c : code)
    if (c < '!' || c > '~') return {};
  return code;
}

void ClassRecords::Record(Game& game) {
  const std::string archive = FormatArchive(ArchiveOfRun(game.state, game.run));
  const std::string key = server_.NewKey();
  const ServerAnswer answer = server_.Deliver(kRunsAddress, key, RunRequest(game.PlayerName, key, archive));
  const Language language = GameLanguage(game);
  if (Succeeded(answer.status)) {
    if (const auto number = RecordedNumber(answer.body)) {
      game.ArchiveNumber = *number;
      game.ArchiveFileName = ArchiveFileNameOf(*number);
      // Kept for a redraw while the class cannot be reached. A copy that
      // cannot be written is only fetched again.
      game.platform.files.Replace(game.ArchiveFileName, archive);
    }
    FetchScoreList(game);
    return;
  }
  if (LeavesOpen(answer.status))
    return ShowMessageOverChart(game, std::string(MessageCatalogue::text(Message::RecordRunKept, language)));
  const std::string code = RefusalCode(answer.body);
  if (code == "closed")
    return ShowMessageOverChart(game, std::string(MessageCatalogue::text(Message::RecordClassClosed, language)));
  ShowMessageOverChart(game, std::string(MessageCatalogue::text(Message::RecordRunRefused, language)) +
                                 (code.empty() ? std::to_string(answer.status) : code));
}

bool ClassRecords::FetchScoreList(Game& game) {
  const ServerAnswer answer = server_.Get(kScoreAddress);
  if (answer.status != 200) return false;
  Files& files = game.platform.files;
  return static_cast<bool>(files.Replace(ScoreFileName(files), answer.body));
}

std::vector<std::string> ClassRecords::BeforeScoreList(Game& game) {
  const Language language = GameLanguage(game);
  std::vector<std::string> notes;
  if (!FetchScoreList(game)) notes.emplace_back(MessageCatalogue::text(Message::ScoreListOffline, language));
  if (const int waiting = server_.Waiting(); waiting > 0)
    notes.push_back(std::string(MessageCatalogue::text(Message::ScoreListWaiting, language)) +
                    DisplayForm(static_cast<float>(waiting)));
  return notes;
}

void ClassRecords::BeforeLoad(Game& game) {
  // Only a name that a recording gives names a run of the class; any other
  // is not found, as in any records.
  const auto digits = RecordedDigits(game.ArchiveFileName);
  if (!digits) return;
  const ServerAnswer answer = server_.Get(std::string(kPlotAddress) + std::string(*digits));
  Files& files = game.platform.files;
  if (answer.status == 200) {
    files.Replace(game.ArchiveFileName, answer.body);
  } else if (answer.status == 404) {
    // A run the class no longer has (the teacher removed it) is not
    // redrawn from a copy either.
    files.Remove(game.ArchiveFileName);
  }
  // No answer: the copy this browser has, if it has one.
}

}  // namespace tw
