// An archive file: the start parameters of a recorded run and the key of each
// of its 561 steps, from which its chart is drawn again.
//
// 562 lines, each ended by CR LF, in the data-file form:
//   line 1       Level,"TradeAgreement",MinBenefits,MaxSubsidies,Score   e.g. 3,"y",20,80,145
//   lines 2–562  "key" of StepX 40 … 600: "" for no key, one character, or
//                code 0 and the scan code for a key without a character.
//
// Quoted texts follow the comma-separated-values convention, so that every
// key reads back as it was recorded: a double quote inside is written twice
// (the key " is the line """"), and a line end inside stays inside its quotes
// (the ENTER key is a quote, CR, quote). Files of plain keys are unchanged by
// this. The reader, like the game's item reader, takes items separated by
// commas or line ends and skips blanks before an item.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/game_state.h"

namespace tw {

struct Archive {
  float Level = 1;
  std::string TradeAgreement;
  float MinBenefits = 0;
  float MaxSubsidies = 0;
  float Score = 0;
  std::array<std::string, kStepCount> Keys{};  // StepKeys[40 … 600]
};

// Why an archive could not be read: the file, the line and the fault.
struct ArchiveError {
  std::string message;
};

std::string FormatArchive(const Archive& archive);
// `fileName` names the file in the error message.
std::variant<Archive, ArchiveError> ParseArchive(std::string_view content, std::string_view fileName);

class Files;
struct FileStatus;

// Reads the named archive into the game records; on any fault the records
// are left exactly as they were and the fault is returned.
std::optional<ArchiveError> ReadArchiveFile(Files& files, std::string_view name, GameState& state, RunState& run);
// Writes the archive of the run as it stands (the file is replaced whole).
FileStatus WriteArchiveFile(Files& files, std::string_view name, const GameState& state, const RunState& run);

// Between the archive and the game records.
Archive ArchiveOfRun(const GameState& state, const RunState& run);
void ApplyArchive(const Archive& archive, GameState& state, RunState& run);

}  // namespace tw
