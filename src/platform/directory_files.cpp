#include "platform/directory_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <utility>

#include "text/ascii.h"

namespace tw {
namespace {

// Larger than any file the game reads whole; a bigger one is not ours.
constexpr std::uint64_t kLargestFile = 16u << 20;
// A link is followed to another file of the directory, through a few links at most.
constexpr int kMostLinks = 8;
constexpr const char* kLockName = ".talerwerk-lock";
// Temporaries are ".talerwerk-", eight hex digits, "-" and the name they stand for.
constexpr std::string_view kTemporaryPrefix = ".talerwerk-";
constexpr std::size_t kTemporaryDigits = 8;
// The umask decides who else may write: on a shared folder, the class.
constexpr mode_t kCreateMode = 0666;
constexpr std::chrono::milliseconds kLockRetry{10};

constexpr std::string_view kNotAFile = "not a file of the records directory (a link, a directory or a device)";
constexpr std::string_view kNoSuchFile = "no such file";

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // False when closing fails; the descriptor is gone either way.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

class DirectoryLock final : public FileLock {
 public:
  explicit DirectoryLock(Descriptor file) : file_(std::move(file)) {}

 private:
  Descriptor file_;  // closing it releases the lock
};

FileStatus Failure(std::string_view name, std::string_view what) {
  return {false, std::string(name) + ": " + std::string(what), false};
}

std::string ErrnoText(int error) { return std::strerror(error); }
std::string ErrnoText() { return ErrnoText(errno); }

bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporaryDigits || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
    return false;
  for (std::size_t i = 0; i < kTemporaryDigits; ++i) {
    const char c = name[kTemporaryPrefix.size() + i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return name[kTemporaryPrefix.size() + kTemporaryDigits] == '-';
}

bool IsOwnName(std::string_view name) { return name == kLockName || IsTemporaryName(name); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes the directory's names to the disk, so that a rename or a new file
// outlives a power loss. A file system that cannot flush a directory (some
// network shares) keeps its names by itself.
bool SyncDirectory(int directory) {
  if (::fsync(directory) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EROFS;
}

// The directory's entry `name` is the file open as `fd`.
bool IsSameFile(int directory, const char* name, int fd) {
  struct stat entry {}, open {};
  return ::fstatat(directory, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         entry.st_dev == open.st_dev && entry.st_ino == open.st_ino;
}

// Opens `name` for reading: a regular file of the directory, or a link that
// leads through links of the directory to one. Nothing, with `why` set, for
// anything else.
Descriptor OpenForReading(int directory, std::string_view name, std::string& why) {
  std::string current(name);
  for (int links = 0;; ++links) {
    Descriptor file(::openat(directory, current.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file && errno != ELOOP) {
      why = errno == ENOENT ? std::string(kNoSuchFile) : ErrnoText();
      return {};
    }
    if (file) {
      struct stat st {};
      if (::fstat(file.get(), &st) != 0) {
        why = ErrnoText();
        return {};
      }
      if (S_ISREG(st.st_mode)) return file;
      // Some file systems open the link itself.
      if (!S_ISLNK(st.st_mode)) {
        why = "not a file";
        return {};
      }
    }
    if (links == kMostLinks) {
      why = "too many links";
      return {};
    }
    char target[256];
    const ssize_t n = ::readlinkat(directory, current.c_str(), target, sizeof target);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof target) {
      why = n < 0 ? ErrnoText() : "a link out of the records directory";
      return {};
    }
    const std::string_view leadsTo(target, static_cast<std::size_t>(n));
    if (!IsPlainFileName(leadsTo)) {
      why = "a link out of the records directory";
      return {};
    }
    current = leadsTo;
  }
}

// The line end an append must write first: none after a whole last line
// (or into an empty file), LF after a lone CR, CR LF after anything else,
// so that the new line never glues onto a torn or hand-edited last one.
std::optional<std::string_view> LineEndFirst(int fd, off_t size) {
  if (size == 0) return "";
  char last = 0;
  if (::pread(fd, &last, 1, size - 1) != 1) return std::nullopt;
  if (last == '\n') return "";
  return last == '\r' ? "\n" : "\r\n";
}

// Takes back the `written` bytes that an append put at the file's end, as
// long as they still are its end: another game's line that came after them
// is never cut. False when they are left in the file.
bool TakeBackAppended(int fd, ssize_t written) {
  if (written <= 0) return true;
  // With O_APPEND the offset is the end of what this write put there.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat st {};
  if (end < written || ::fstat(fd, &st) != 0 || st.st_size != end) return false;
  if (::ftruncate(fd, end - written) != 0) return false;
  ::fsync(fd);
  return true;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

DirectoryFiles::DirectoryFiles(std::filesystem::path directory, std::chrono::milliseconds lockWait)
    : directory_(std::move(directory)), lockWait_(lockWait), nameSeed_(std::random_device{}()) {
  nameSeed_ = (nameSeed_ << 32) ^ static_cast<std::uint64_t>(::getpid());
}

namespace {

Descriptor OpenDirectory(const std::filesystem::path& directory) {
  return Descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

namespace {

// Opens `name` of `directory` for reading; nothing, with `why` set, when
// it cannot be.
Descriptor OpenToRead(const std::filesystem::path& directory, std::string_view name, std::string& why) {
  if (!IsPlainFileName(name)) {
    why = "not a plain file name";
    return {};
  }
  const Descriptor dir = OpenDirectory(directory);
  if (!dir) {
    why = errno == ENOENT ? std::string(kNoSuchFile) : ErrnoText();
    return {};
  }
  return OpenForReading(dir.get(), name, why);
}

}  // namespace

std::optional<std::string> DirectoryFiles::Read(std::string_view name, std::string* error) {
  std::string why;
  const auto fail = [&](std::string_view what) -> std::optional<std::string> {
    if (error) *error = std::string(name) + ": " + std::string(what);
    return std::nullopt;
  };
  const Descriptor file = OpenToRead(directory_, name, why);
  if (!file) return fail(why);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return fail(ErrnoText());
  if (static_cast<std::uint64_t>(st.st_size) > kLargestFile) return fail("too large");
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot be read");
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is not one of ours either.
    if (content.size() > kLargestFile) return fail("too large");
  }
  return content;
}

std::optional<std::string> DirectoryFiles::ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                                    std::string* error) {
  std::string why;
  const Descriptor file = OpenToRead(directory_, name, why);
  if (!file) {
    if (error) *error = std::string(name) + ": " + why;
    return std::nullopt;
  }
  std::string part(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(file.get(), part.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::string(name) + ": cannot be read";
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  part.resize(got);
  return part;
}

FileStatus DirectoryFiles::Append(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name)) return Failure(name, "not a plain file name");
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return Failure(name, ErrnoText());
  const std::string path(name);
  // Read as well as written: its last byte tells whether its last line is whole.
  constexpr int kFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool created = false;
  Descriptor file(::openat(directory.get(), path.c_str(), kFlags));
  if (!file && errno == ENOENT) {
    file = Descriptor(::openat(directory.get(), path.c_str(), kFlags | O_CREAT | O_EXCL, kCreateMode));
    created = static_cast<bool>(file);
  }
  if (!file) return Failure(name, errno == ELOOP ? std::string(kNotAFile) : ErrnoText());
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return Failure(name, ErrnoText());
  if (!S_ISREG(st.st_mode)) return Failure(name, kNotAFile);

  const auto lineEnd = LineEndFirst(file.get(), st.st_size);
  if (!lineEnd) return Failure(name, ErrnoText());
  const std::string line = std::string(*lineEnd) + std::string(bytes);
  // One write: the system puts it at the end as a whole, so that the lines
  // of two games that append at once never interleave.
  ssize_t written;
  do {
    written = ::write(file.get(), line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  int error = 0;
  if (written < 0) {
    error = errno;
  } else if (static_cast<std::size_t>(written) < line.size()) {
    error = ENOSPC;  // a short write to a file: the disk or a limit has no room left
  } else if (::fsync(file.get()) != 0 || (created && !SyncDirectory(directory.get()))) {
    error = errno;
  }
  if (error != 0) {
    // A full disk may have taken part of the line: take it back, so that
    // the file never ends in half a line.
    FileStatus failed = Failure(name, ErrnoText(error));
    failed.leftBehind = !TakeBackAppended(file.get(), written);
    if (created && IsSameFile(directory.get(), path.c_str(), file.get()) && ::fstat(file.get(), &st) == 0 &&
        st.st_size == 0)
      ::unlinkat(directory.get(), path.c_str(), 0);
    return failed;
  }
  // The line is on the disk already: a close that fails cannot take it
  // back, so it is no failure of the append.
  file.Close();
  return {};
}

std::string DirectoryFiles::TemporaryName(std::string_view name) {
  // splitmix64: a new, well spread number at each call.
  nameSeed_ += 0x9e3779b97f4a7c15u;
  std::uint64_t z = nameSeed_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  char digits[kTemporaryDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(z & 0xffffffffu));
  // Short enough for any file system's names, whatever `name` is.
  return std::string(kTemporaryPrefix) + digits + "-" + std::string(name.substr(0, 200));
}

std::optional<std::string> DirectoryFiles::WriteTemporary(int directory, std::string_view name, std::string_view bytes,
                                                          std::string& why) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryName(name);
    Descriptor file(::openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             kCreateMode));
    if (!file) {
      if (errno == EEXIST) continue;
      why = ErrnoText();
      return std::nullopt;
    }
    // A close that fails after the flush cannot lose what was flushed.
    if (WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0) return temporary;
    why = ErrnoText();
    file.Close();
    ::unlinkat(directory, temporary.c_str(), 0);
    return std::nullopt;
  }
  why = "no temporary name is free";
  return std::nullopt;
}

FileStatus DirectoryFiles::Replace(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name)) return Failure(name, "not a plain file name");
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return Failure(name, ErrnoText());
  const std::string path(name);
  struct stat st {};
  // A link or a directory in its place is not the file: leave it be.
  if (::fstatat(directory.get(), path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
    return Failure(name, kNotAFile);
  std::string why;
  const auto temporary = WriteTemporary(directory.get(), name, bytes, why);
  if (!temporary) return Failure(name, why);
  if (::renameat(directory.get(), temporary->c_str(), directory.get(), path.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(directory.get(), temporary->c_str(), 0);  // the old file stays as it was
    return Failure(name, error == EISDIR ? std::string(kNotAFile) : ErrnoText(error));
  }
  if (!SyncDirectory(directory.get())) return Failure(name, ErrnoText());
  return {};
}

FileStatus DirectoryFiles::Create(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name)) return Failure(name, "not a plain file name");
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return Failure(name, ErrnoText());
  const int dir = directory.get();
  const std::string path(name);
  std::string why;
  const auto temporary = WriteTemporary(dir, name, bytes, why);
  if (!temporary) return Failure(name, why);
  const char* from = temporary->c_str();
  const auto taken = [&] {
    ::unlinkat(dir, from, 0);
    return FileStatus{false, path + ": the name is taken", true};
  };
  const auto failed = [&](int error) {
    ::unlinkat(dir, from, 0);
    return Failure(name, ErrnoText(error));
  };

  // Never over an existing name, whichever way the file system allows it:
  // a rename that refuses to replace, a second link, or else the name
  // claimed by creating it exclusively and then renamed over.
  bool placed = false;
#ifdef RENAME_NOREPLACE
  if (::renameat2(dir, from, dir, path.c_str(), RENAME_NOREPLACE) == 0) {
    placed = true;
  } else if (errno == EEXIST) {
    return taken();
  } else if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
    return failed(errno);
  }
#endif
  if (!placed) {
    if (::linkat(dir, from, dir, path.c_str(), 0) == 0) {
      ::unlinkat(dir, from, 0);
      placed = true;
    } else if (errno == EEXIST) {
      return taken();
    }
  }
  if (!placed) {
    Descriptor claim(::openat(dir, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCreateMode));
    if (!claim) return errno == EEXIST ? taken() : failed(errno);
    claim.Close();
    if (::renameat(dir, from, dir, path.c_str()) != 0) {
      const int error = errno;
      ::unlinkat(dir, path.c_str(), 0);  // the empty claim is ours
      return failed(error);
    }
  }
  if (!SyncDirectory(dir)) {
    const int error = errno;
    ::unlinkat(dir, path.c_str(), 0);
    return Failure(name, ErrnoText(error));
  }
  return {};
}

FileStatus DirectoryFiles::Remove(std::string_view name) {
  if (!IsPlainFileName(name)) return Failure(name, "not a plain file name");
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return Failure(name, ErrnoText());
  const std::string path(name);
  struct stat st {};
  if (::fstatat(directory.get(), path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failure(name, ErrnoText());
  if (!S_ISREG(st.st_mode)) return Failure(name, kNotAFile);
  if (::unlinkat(directory.get(), path.c_str(), 0) != 0 || !SyncDirectory(directory.get()))
    return Failure(name, ErrnoText());
  return {};
}

Locking DirectoryFiles::Lock() {
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return {LockOutcome::Unsupported, nullptr};
  // A directory that cannot hold the lock file, or something else in its
  // place, leaves every game unlocked, as on a share without locks.
  Descriptor file(::openat(directory.get(), kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                           kCreateMode));
  struct stat st {};
  if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {LockOutcome::Unsupported, nullptr};

  // A lock of the open file, not of the process, where the system has
  // them: a second lock in the same program waits as another game's does.
#ifdef F_OFD_SETLK
  int command = F_OFD_SETLK;
#else
  int command = F_SETLK;
#endif
  const auto deadline = std::chrono::steady_clock::now() + lockWait_;
  for (;;) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(file.get(), command, &whole) == 0) break;
    if (errno == EINVAL && command != F_SETLK) {
      command = F_SETLK;  // a system without locks of open files
      continue;
    }
    if (errno != EACCES && errno != EAGAIN) return {LockOutcome::Unsupported, nullptr};
    if (std::chrono::steady_clock::now() >= deadline) return {LockOutcome::Busy, nullptr};
    std::this_thread::sleep_for(kLockRetry);
  }
  RemoveTemporaries(directory.get());
  return {LockOutcome::Held, std::make_unique<DirectoryLock>(std::move(file))};
}

void DirectoryFiles::RemoveTemporaries(int directory) {
  // Every game that writes here locks first, so with the lock held every
  // temporary there is was left by a game that was killed or lost its power.
  std::vector<std::string> left;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(directory_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsTemporaryName(name)) left.push_back(std::move(name));
  }
  bool removed = false;
  for (const std::string& name : left) removed |= ::unlinkat(directory, name.c_str(), 0) == 0;
  if (removed) SyncDirectory(directory);
}

std::optional<std::string> DirectoryFiles::FindIgnoringCase(std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  const Descriptor directory = OpenDirectory(directory_);
  if (!directory) return std::nullopt;
  const auto readable = [&](std::string_view candidate) {
    std::string why;
    return static_cast<bool>(OpenForReading(directory.get(), candidate, why));
  };
  if (readable(name)) return std::string(name);
  // The directory's own order changes from disk to disk; the smallest match
  // is the same one every time.
  std::optional<std::string> found;
  for (std::string& candidate : Names())
    if (SameIgnoringCase(candidate, name) && (!found || candidate < *found) && readable(candidate))
      found = std::move(candidate);
  return found;
}

std::vector<std::string> DirectoryFiles::Names() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(directory_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!IsOwnName(name)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tw
