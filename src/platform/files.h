// The game's records: plain files in one directory (the working directory in
// play), opened, used and closed within one call. Several games may write
// into one directory at once (a class on a shared folder): a name is never
// written over by a file made under another name, and a recording locks the
// directory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The outcome of a write: ok, or a message a player can read.
struct FileStatus {
  bool ok = true;
  std::string message;
  // Create only: the name was taken already (by a file or anything else),
  // and nothing was written.
  bool taken = false;
  // Append only: what was written could not be taken back (another game's
  // line came after it): it may stand in the file.
  bool leftBehind = false;
  explicit operator bool() const { return ok; }
};

// An advisory lock of the whole directory, held until it is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockOutcome {
  Held,         // this game alone writes until the lock goes
  Busy,         // another game held it for longer than it is waited for
  Unsupported,  // the directory takes no lock: every game writes unlocked
};

struct Locking {
  LockOutcome outcome = LockOutcome::Held;
  std::unique_ptr<FileLock> lock;  // while Held
};

class Files {
 public:
  virtual ~Files() = default;

  // The whole content of the file, or nothing with `error` set.
  virtual std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) = 0;
  // Up to `size` bytes of the file from `offset` on, fewer at its end: a
  // file of any size read a piece at a time. Nothing, with `error` set, when
  // the file cannot be read.
  virtual std::optional<std::string> ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                              std::string* error = nullptr) = 0;
  // Appends to the file, creating it when missing, and flushes it to the
  // disk; an unfinished last line is ended first. A write that fails takes
  // back what it wrote, unless another game's line came after it.
  virtual FileStatus Append(std::string_view name, std::string_view bytes) = 0;
  // Replaces the whole file: written under a temporary name and renamed, so
  // a crash or a full disk never leaves half a file.
  virtual FileStatus Replace(std::string_view name, std::string_view bytes) = 0;
  // Makes a new file of that name, whole or not at all, and never over
  // anything there already: a name that is taken fails with `taken` set.
  virtual FileStatus Create(std::string_view name, std::string_view bytes) = 0;
  // Removes the file (a file only, never a directory or what a link leads to).
  virtual FileStatus Remove(std::string_view name) = 0;
  // Locks the directory against every other game that locks it, waiting a
  // while for one that holds it.
  virtual Locking Lock() = 0;
  // The name of an existing file that matches without regard to case:
  // the exact name first, otherwise the first match in byte order.
  virtual std::optional<std::string> FindIgnoringCase(std::string_view name) = 0;
  // Every name in the directory, of files and of anything else (a
  // directory, a link), in no particular order.
  virtual std::vector<std::string> Names() = 0;
};

}  // namespace tw
