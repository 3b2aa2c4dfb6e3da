// Where the game keeps its records and finds its texts when it runs in a
// window: a play directory that holds the texts, or the player's data
// directory, with the installed texts behind it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/directory_files.h"

namespace tw {

// The working directory when all fourteen texts are there (a play
// directory); otherwise $XDG_DATA_HOME/talerwerk, by default
// ~/.local/share/talerwerk, made when missing. Never the home directory
// itself. Nothing, with `error` set, when there is no such place.
std::optional<std::filesystem::path> ChooseRecordsDirectory(
    const std::filesystem::path& workingDirectory, const std::function<const char*(const char*)>& environment,
    std::string* error);

// Whether the directory holds all fourteen help and background texts.
bool HoldsTheTexts(const std::filesystem::path& directory);

// Where the installed texts are: `fromPrograms` (the way from the installed
// programs' directory to the data directory) beside the running `program`,
// so that an install that was moved, or made under DESTDIR, reads its own
// texts; where no texts are there, the data directory the build was
// configured for.
std::filesystem::path InstalledTexts(const std::filesystem::path& program, const std::filesystem::path& fromPrograms,
                                     const std::filesystem::path& configured);

// The running program's file (what /proc/self/exe names, else `argv0`
// where it names a path); empty when it cannot be told.
std::filesystem::path RunningProgram(const char* argv0);

// The records directory, whose texts, when it has none, are read from the
// installed data directory. Everything written goes to the records.
class GameFiles final : public Files {
 public:
  GameFiles(std::filesystem::path records, std::optional<std::filesystem::path> texts);

  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) override;
  std::optional<std::string> ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                      std::string* error = nullptr) override;
  FileStatus Append(std::string_view name, std::string_view bytes) override;
  FileStatus Replace(std::string_view name, std::string_view bytes) override;
  FileStatus Create(std::string_view name, std::string_view bytes) override;
  FileStatus Remove(std::string_view name) override;
  Locking Lock() override;
  std::optional<std::string> FindIgnoringCase(std::string_view name) override;
  // The records' names: the installed texts are not records.
  std::vector<std::string> Names() override;

 private:
  // The installed texts, for a name that is one of them and is not in the records.
  Files* TextsFor(std::string_view name);

  DirectoryFiles records_;
  std::optional<DirectoryFiles> texts_;
};

}  // namespace tw
