// Records that must also be stored somewhere slower than the directory they
// are written to: in a web page, the page's file system lives in memory and
// only a sync stores it in the browser. Every write is followed by that
// sync; a write whose sync fails is taken back and reported, so that what
// the game holds is what a reload finds. The page writes into the records
// too (an archive it loads): every writer takes its turn in one queue, and
// a recording holds its turn from the choice of its number to the score line.
#pragma once

#include <filesystem>

#include "platform/files.h"

namespace tw {

class SyncedFiles final : public Files {
 public:
  // The storage behind the directory, and the queue of its writers.
  class Storage {
   public:
    virtual ~Storage() = default;
    // Stores everything written so far; ok, or a reason a player can read.
    virtual FileStatus Store() = 0;
    // Waits until every writer before is done; the turn lasts until Leave.
    virtual void Enter() = 0;
    virtual void Leave() = 0;
  };

  // `inner` writes into `directory`; `storage` stores it after each write.
  SyncedFiles(Files& inner, std::filesystem::path directory, Storage& storage);

  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) override;
  std::optional<std::string> ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                      std::string* error = nullptr) override;
  FileStatus Append(std::string_view name, std::string_view bytes) override;
  FileStatus Replace(std::string_view name, std::string_view bytes) override;
  FileStatus Create(std::string_view name, std::string_view bytes) override;
  FileStatus Remove(std::string_view name) override;
  // The queue's turn: the page writes nothing until the lock goes.
  Locking Lock() override;
  std::optional<std::string> FindIgnoringCase(std::string_view name) override;
  std::vector<std::string> Names() override;

 private:
  class Turn;
  // What a file was before a write, so that a write the storage did not
  // take can be taken back: missing, there with its content, or there but
  // unreadable (then it is left as the write made it, never deleted).
  struct Before {
    bool exists = false;
    std::optional<std::string> content;
    std::uintmax_t size = 0;
  };
  Before Look(std::string_view name, bool readContent);
  // Stores the write that `write` made (in a turn of its own unless one is
  // held); when that fails, `undo` puts back what the file was.
  template <typename Write, typename Undo>
  FileStatus Stored(std::string_view name, Write write, Undo undo);

  Files& inner_;
  std::filesystem::path directory_;
  Storage& storage_;
  int turns_ = 0;  // held by Lock
};

}  // namespace tw
