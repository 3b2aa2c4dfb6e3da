/* A preloaded shim (LD_PRELOAD) that fails one of the calls a program makes
 * to write into one directory, or kills the program there, so that a test
 * can see what a fault at each of them leaves behind.
 *
 * It counts, in order, the calls that change the directory TW_FAULT_DIR or a
 * file in it: an open for writing (relative to a descriptor of the
 * directory), write, fsync and fdatasync, close of a file opened for
 * writing, ftruncate, a lock of such a file, and renameat, renameat2,
 * linkat and unlinkat in the directory.
 *
 *   TW_FAULT_AT=N        the call that goes wrong (none when unset or 0)
 *   TW_FAULT_MATCH=TEXT  N counts only the calls whose kind and name (as
 *                        logged, "write Score") start with TEXT
 *   TW_FAULT_MODE=fail   it fails with an error and does nothing (default)
 *                 kill   the program is killed instead of making it
 *                 torn   a write puts half of its bytes, then the program is killed
 *   TW_FAULT_MEANWHILE   a shell command run just before the call goes
 *                        wrong, as another program would act meanwhile
 *   TW_FAULT_LOG=FILE    one line per counted call: its number, its kind
 *                        and the file's name
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMostDescriptors = 4096 };

static int initialised;
static char directory[PATH_MAX];
static long fault_at;
static const char* match;
static long matching;
static const char* mode = "fail";
static const char* meanwhile;
static int log_fd = -1;
static long calls;
static unsigned char is_directory[kMostDescriptors];
static char* written_name[kMostDescriptors]; /* set for a file open for writing */

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void start(void) {
  if (initialised) return;
  initialised = 1;
  const char* dir = getenv("TW_FAULT_DIR");
  if (!dir || !realpath(dir, directory)) directory[0] = '\0';
  const char* at = getenv("TW_FAULT_AT");
  fault_at = at ? strtol(at, NULL, 10) : 0;
  match = getenv("TW_FAULT_MATCH");
  if (getenv("TW_FAULT_MODE")) mode = getenv("TW_FAULT_MODE");
  meanwhile = getenv("TW_FAULT_MEANWHILE");
  const char* log = getenv("TW_FAULT_LOG");
  if (log) log_fd = REAL(open)(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

static int valid(int fd) { return fd >= 0 && fd < kMostDescriptors; }
static int in_directory(int fd) { return valid(fd) && is_directory[fd]; }
static int written(int fd) { return valid(fd) && written_name[fd] != NULL; }

/* Counts a call; true when it is the one to go wrong (and the mode lets it
 * return), after the program was killed otherwise. */
static int goes_wrong(const char* kind, const char* name) {
  ++calls;
  char call[PATH_MAX + 32];
  snprintf(call, sizeof call, "%s %s", kind, name ? name : "");
  if (log_fd >= 0) {
    char line[PATH_MAX + 64];
    const int n = snprintf(line, sizeof line, "%ld %s\n", calls, call);
    if (n > 0) REAL(write)(log_fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
  }
  if (match && strncmp(call, match, strlen(match)) != 0) return 0;
  if (++matching != fault_at) return 0;
  if (meanwhile) {
    unsetenv("LD_PRELOAD");
    if (system(meanwhile) != 0) {
      /* what the other program did is checked by the test */
    }
  }
  if (strcmp(mode, "kill") == 0) raise(SIGKILL);
  return 1;
}

static void forget(int fd) {
  if (!valid(fd)) return;
  is_directory[fd] = 0;
  free(written_name[fd]);
  written_name[fd] = NULL;
}

static int opened(int fd, int dirfd, const char* path, int flags) {
  if (!valid(fd)) return fd;
  forget(fd);
  char real[PATH_MAX];
  if ((flags & O_DIRECTORY) && directory[0] && dirfd == AT_FDCWD && realpath(path, real) && strcmp(real, directory) == 0)
    is_directory[fd] = 1;
  else if (in_directory(dirfd) && (flags & (O_WRONLY | O_RDWR | O_CREAT)))
    written_name[fd] = strdup(path);
  return fd;
}

static int do_openat(int dirfd, const char* path, int flags, mode_t permissions) {
  start();
  if (in_directory(dirfd) && (flags & (O_WRONLY | O_RDWR | O_CREAT)) && goes_wrong("open", path)) {
    errno = (flags & O_CREAT) ? ENOSPC : EACCES;
    return -1;
  }
  return opened(REAL(openat)(dirfd, path, flags, permissions), dirfd, path, flags);
}

static mode_t permissions_of(int flags, va_list ap) {
  return (flags & (O_CREAT | __O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t permissions = permissions_of(flags, ap);
  va_end(ap);
  start();
  return opened(REAL(open)(path, flags, permissions), AT_FDCWD, path, flags);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t permissions = permissions_of(flags, ap);
  va_end(ap);
  return do_openat(dirfd, path, flags, permissions);
}

/* The names of the same calls for large files. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

ssize_t write(int fd, const void* bytes, size_t size) {
  start();
  if (written(fd) && goes_wrong("write", written_name[fd])) {
    if (strcmp(mode, "torn") == 0) {
      REAL(write)(fd, bytes, size / 2);
      raise(SIGKILL);
    }
    errno = ENOSPC;
    return -1;
  }
  return REAL(write)(fd, bytes, size);
}

static int synced(int fd, int (*real)(int)) {
  start();
  if ((written(fd) || in_directory(fd)) && goes_wrong("fsync", written(fd) ? written_name[fd] : ".")) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int fsync(int fd) { return synced(fd, REAL(fsync)); }
int fdatasync(int fd) { return synced(fd, REAL(fdatasync)); }

int close(int fd) {
  start();
  if (written(fd) && goes_wrong("close", written_name[fd])) {
    /* The descriptor is gone all the same, as after a close that fails. */
    forget(fd);
    REAL(close)(fd);
    errno = EIO;
    return -1;
  }
  forget(fd);
  return REAL(close)(fd);
}

int ftruncate(int fd, off_t length) {
  start();
  if (written(fd) && goes_wrong("ftruncate", written_name[fd])) {
    errno = EIO;
    return -1;
  }
  return REAL(ftruncate)(fd, length);
}

static int locked(int fd, int command, void* argument, int (*real)(int, int, ...)) {
  start();
  const int lock = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
  if (lock && written(fd) && ((struct flock*)argument)->l_type != F_UNLCK && goes_wrong("lock", written_name[fd])) {
    errno = ENOLCK;
    return -1;
  }
  return real(fd, command, argument);
}

int fcntl(int fd, int command, ...) {
  va_list ap;
  va_start(ap, command);
  void* argument = va_arg(ap, void*);
  va_end(ap);
  return locked(fd, command, argument, REAL(fcntl));
}

int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  start();
  if ((in_directory(from_dir) || in_directory(to_dir)) && goes_wrong("rename", to)) {
    errno = EIO;
    return -1;
  }
  return REAL(renameat)(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  start();
  if ((in_directory(from_dir) || in_directory(to_dir)) && goes_wrong("rename", to)) {
    errno = EIO;
    return -1;
  }
  return REAL(renameat2)(from_dir, from, to_dir, to, flags);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  start();
  if ((in_directory(from_dir) || in_directory(to_dir)) && goes_wrong("link", to)) {
    errno = EIO;
    return -1;
  }
  return REAL(linkat)(from_dir, from, to_dir, to, flags);
}

int unlinkat(int dirfd, const char* name, int flags) {
  start();
  if (in_directory(dirfd) && goes_wrong("unlink", name)) {
    errno = EIO;
    return -1;
  }
  return REAL(unlinkat)(dirfd, name, flags);
}
