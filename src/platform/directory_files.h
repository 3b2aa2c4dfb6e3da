// The game's files in one directory of the disk, safe to share: several
// games may record into one directory at once, on a local disk or on a
// network share.
//
// Everything is opened relative to the directory and nothing is written
// through a link or into anything but a regular file of the directory;
// reading follows a link only to another file of the directory. A replaced
// or created file is written under a unique temporary name, flushed and then
// renamed, and the directory is flushed after it, so that a crash, a kill or
// a power loss never leaves half a file. The lock is an advisory lock on a
// hidden file of the directory (".talerwerk-lock"); while it is held, no
// other game's temporary can be live, and those a killed game left behind
// are removed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/files.h"

namespace tw {

class DirectoryFiles final : public Files {
 public:
  // Long enough for any other game's recording, even on a slow share.
  static constexpr std::chrono::milliseconds kLockWait{10000};

  // `lockWait`: how long Lock waits for another game's lock before it says busy.
  explicit DirectoryFiles(std::filesystem::path directory, std::chrono::milliseconds lockWait = kLockWait);

  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) override;
  std::optional<std::string> ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                      std::string* error = nullptr) override;
  FileStatus Append(std::string_view name, std::string_view bytes) override;
  FileStatus Replace(std::string_view name, std::string_view bytes) override;
  FileStatus Create(std::string_view name, std::string_view bytes) override;
  FileStatus Remove(std::string_view name) override;
  Locking Lock() override;
  std::optional<std::string> FindIgnoringCase(std::string_view name) override;
  // The directory's own lock file and temporaries are not among them.
  std::vector<std::string> Names() override;

 private:
  // A name for a temporary of `name` that no file has yet, most likely.
  std::string TemporaryName(std::string_view name);
  // Writes and flushes a new temporary of `name`; its name, or nothing with
  // `why` set and nothing left behind.
  std::optional<std::string> WriteTemporary(int directory, std::string_view name, std::string_view bytes,
                                            std::string& why);
  void RemoveTemporaries(int directory);

  std::filesystem::path directory_;
  std::chrono::milliseconds lockWait_;
  std::uint64_t nameSeed_;
};

// A name is a plain file name in the directory: typed text must never reach
// another directory, so separators, "." and ".." and control codes are refused.
bool IsPlainFileName(std::string_view name);

}  // namespace tw
