#include "platform/web/synced_files.h"

#include <system_error>
#include <utility>

#include "platform/directory_files.h"

namespace tw {

class SyncedFiles::Turn final : public FileLock {
 public:
  explicit Turn(SyncedFiles& files) : files_(files) {
    if (files_.turns_++ == 0) files_.storage_.Enter();
  }
  ~Turn() override {
    if (--files_.turns_ == 0) files_.storage_.Leave();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  SyncedFiles& files_;
};

SyncedFiles::SyncedFiles(Files& inner, std::filesystem::path directory, Storage& storage)
    : inner_(inner), directory_(std::move(directory)), storage_(storage) {}

std::optional<std::string> SyncedFiles::Read(std::string_view name, std::string* error) {
  return inner_.Read(name, error);
}

std::optional<std::string> SyncedFiles::ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                                 std::string* error) {
  return inner_.ReadPart(name, offset, size, error);
}

std::optional<std::string> SyncedFiles::FindIgnoringCase(std::string_view name) {
  return inner_.FindIgnoringCase(name);
}

std::vector<std::string> SyncedFiles::Names() { return inner_.Names(); }

Locking SyncedFiles::Lock() { return {LockOutcome::Held, std::make_unique<Turn>(*this)}; }

SyncedFiles::Before SyncedFiles::Look(std::string_view name, bool readContent) {
  Before before;
  if (!IsPlainFileName(name)) return before;
  const std::filesystem::path path = directory_ / std::string(name);
  std::error_code ec;
  before.exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  if (!before.exists) return before;
  before.size = std::filesystem::file_size(path, ec);
  if (ec) before.size = 0;
  if (readContent) before.content = inner_.Read(name);
  return before;
}

template <typename Write, typename Undo>
FileStatus SyncedFiles::Stored(std::string_view name, Write write, Undo undo) {
  const Turn turn(*this);
  FileStatus written = write();
  if (!written) return written;
  FileStatus stored = storage_.Store();
  if (stored) return stored;
  // What cannot be stored must not look stored until the next reload.
  undo();
  // A sync that failed may still have stored part of the change; the
  // next one makes the storage agree with the directory again.
  storage_.Store();
  return {false, std::string(name) + ": " + stored.message};
}

FileStatus SyncedFiles::Append(std::string_view name, std::string_view bytes) {
  const Before before = Look(name, false);
  return Stored(name, [&] { return inner_.Append(name, bytes); }, [&] {
    std::error_code ec;
    const std::filesystem::path path = directory_ / std::string(name);
    if (!before.exists) {
      std::filesystem::remove(path, ec);
    } else if (std::filesystem::file_size(path, ec) > before.size && !ec) {
      // Only the appended bytes go: the writers take turns, so they are the end.
      std::filesystem::resize_file(path, before.size, ec);
    }
  });
}

FileStatus SyncedFiles::Replace(std::string_view name, std::string_view bytes) {
  const Before before = Look(name, true);
  return Stored(name, [&] { return inner_.Replace(name, bytes); }, [&] {
    std::error_code ec;
    if (!before.exists) {
      std::filesystem::remove(directory_ / std::string(name), ec);
    } else if (before.content) {
      inner_.Replace(name, *before.content);
    }
    // A file that was there but could not be read keeps what was written.
  });
}

FileStatus SyncedFiles::Create(std::string_view name, std::string_view bytes) {
  return Stored(name, [&] { return inner_.Create(name, bytes); }, [&] { inner_.Remove(name); });
}

FileStatus SyncedFiles::Remove(std::string_view name) {
  // Only ever the undoing of a write: a removal the storage did not take
  // leaves the file there after a reload, which is no loss.
  return Stored(name, [&] { return inner_.Remove(name); }, [] {});
}

}  // namespace tw
