/*
 * Finds a file of the site for a request path and reads it whole into memory, with the headers'
 * values beside it. The constructor fixes the resolved root, and Find checks the path's segments,
 * resolves its links, tests that the result lies under the root, and opens it through OpenFile. It
 * then prefers a compressed copy that AcceptsEncoding allows and falls back to the plain file.
 * Nothing is cached, so each call sees the files as they are on disk.
 */
#include "app/class/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tw::classroom {
namespace {

// Larger than anything the web build holds (its program is a few megabytes).
constexpr off_t kLargestFile = 64 << 20;

std::optional<std::string> RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence the free. It fails for a
  // path that does not exist, so a missing file ends here as nothing.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

std::string ToHex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // The loop runs at least once, so that zero gives "0" and not an empty text.
  do {
    out.insert(out.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string ContentTypeOf(std::string_view name) {
  struct Type {
    std::string_view extension, type;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The comparison respects case: a name ending in .HTML falls through to the general type below.
  for (const Type& t : kTypes)
    if (EndsWith(name, t.extension)) return std::string(t.type);
  return "application/octet-stream";
}

SiteFiles::SiteFiles(const std::string& directory) {
  const auto resolved = RealPath(directory);
  struct stat st{};
  if (!resolved || ::stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error(directory + ": not a directory (the web build's site: bash scripts/web.sh --build-only)");
  // A root of "/" is kept as an empty text, so that root_ + "/" is a single slash both when paths
  // are joined and when their prefix is tested.
  root_ = *resolved == "/" ? std::string() : *resolved;
  // Find reads root_, so this check can only come after it is set.
  if (!Find("index.html")) throw std::runtime_error(directory + ": holds no index.html, so it is not the web build's site");
}

namespace {

// A file of the site, open, and what fstat says of it.
class OpenFile {
 public:
  // The path is already resolved, so a link as its last part means that it changed since, and
  // O_NOFOLLOW makes the open fail. O_NONBLOCK keeps a named pipe from holding up the open until a
  // writer comes. The checks then use fstat on the open descriptor, so they judge the very file
  // that will be read.
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)) {
    if (fd_ >= 0 && (::fstat(fd_, &stat_) != 0 || !S_ISREG(stat_.st_mode) || stat_.st_size > kLargestFile)) {
      ::close(fd_);
      // Marks the file as not open, so that the destructor does not close the descriptor a second
      // time.
      fd_ = -1;
    }
  }
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  const struct stat& stat() const { return stat_; }

  std::optional<std::string> ReadAll() const {
    std::string content(static_cast<std::size_t>(stat_.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::pread(fd_, content.data() + got, content.size() - got, static_cast<off_t>(got));
      // A read may give fewer bytes than asked, so the loop goes on. Zero before the expected size
      // means that the file has shrunk since fstat, and then no content is returned rather than a
      // part of it.
      if (n <= 0) return std::nullopt;
      got += static_cast<std::size_t>(n);
    }
    return content;
  }

 private:
  int fd_ = -1;
  struct stat stat_{};
};

// The validator of one copy of a file: its size and modification time, and
// the coding, so that the copies of one file never share one.
std::string EtagOf(const struct stat& st, std::string_view encoding) {
  // A file of 255 bytes modified at 1.5 seconds gives "ff-5dc", quotes included, as 1500
  // milliseconds are 5dc in hex; its brotli copy, with the same size and time, would give
  // "ff-5dc-br".
  std::string tag = "\"" + ToHex(static_cast<std::uint64_t>(st.st_size)) + "-" +
                    ToHex(static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000 +
                          static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 1000000);
  if (!encoding.empty()) tag += "-" + std::string(encoding);
  return tag + "\"";
}

bool IsHashedName(std::string_view path) {
  // NAME.0123456789abcdef.EXT: sixteen hex digits before the extension.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t ext = name.rfind('.');
  // In a.0123456789abcdef.js the last dot is at 18 and the other at 18 - 17 = 1, with the digits
  // from 2 to 17. The test for ext < 17 comes first because the subtraction would otherwise wrap
  // around.
  if (ext == std::string_view::npos || ext < 17 || ext + 1 == name.size() || name[ext - 17] != '.') return false;
  for (std::size_t i = ext - 16; i < ext; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  return true;
}

}  // namespace

bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
  // Kept apart because a coding's own entry outranks "*" wherever either stands: "gzip;q=0, *"
  // refuses gzip and takes br.
  std::optional<bool> named, any;
  std::size_t start = 0;
  while (start <= acceptEncoding.size()) {
    // Without a further comma, find gives npos and min turns it into the end of the header; start
    // then passes the end and the loop stops.
    const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
    std::string part(acceptEncoding.substr(start, end - start));
    start = end + 1;
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
    part.erase(std::remove(part.begin(), part.end(), '\t'), part.end());
    const std::size_t semicolon = part.find(';');
    const std::string name = part.substr(0, semicolon);
    bool takes = true;
    if (semicolon != std::string::npos) {
      const std::string parameter = part.substr(semicolon + 1);
      if (parameter.rfind("q=", 0) == 0) {
        const std::string q = parameter.substr(2);
        // q=0, q=0.0, q=0.000: refused; anything else above it.
        takes = q.find_first_not_of("0.") != std::string::npos;
      }
    }
    if (name == coding) named = takes;
    if (name == "*") any = takes;
  }
  return named.value_or(any.value_or(false));
}

std::optional<SiteFile> SiteFiles::Find(std::string_view path, std::string_view acceptEncoding) const {
  // realpath takes a C string and would stop at the zero byte, so the name checked would not be
  // the name opened.
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string relative(path);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  // Names the site may hold: no segment that climbs or hides, so that a
  // name means one thing before the links are resolved too.
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view segment = std::string_view(relative).substr(start, end - start);
    // An empty segment also covers a leading slash and a doubled one, as in "a//b".
    if (segment.empty() || segment.front() == '.' || segment.find('\\') != std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
  const auto inside = [this](const std::string& name) -> std::optional<std::string> {
    const auto resolved = RealPath(root_ + "/" + name);
    // The slash after the root matters: without it, a root of /srv/site would also match
    // /srv/site2.
    if (!resolved || resolved->rfind(root_ + "/", 0) != 0) return std::nullopt;
    return resolved;
  };
  const auto resolved = inside(relative);
  if (!resolved) return std::nullopt;
  // The plain file must open even when a copy will be sent, so a compressed copy standing alone is
  // not served.
  const OpenFile named(*resolved);
  if (!named) return std::nullopt;

  SiteFile file;
  // The type follows the file that the links lead to, while the hash is looked for in the name
  // that was asked for.
  file.type = ContentTypeOf(*resolved);
  file.hashedName = IsHashedName(relative);
  // The copies, in the order they are preferred: the smaller first.
  static constexpr std::string_view kCopies[][2] = {{"br", ".br"}, {"gzip", ".gz"}};
  for (const auto& [coding, suffix] : kCopies) {
    const auto copyPath = inside(relative + std::string(suffix));
    if (!copyPath) continue;
    const OpenFile copy(*copyPath);
    if (!copy) continue;
    // Set before the browser's wishes are looked at, so it is true even when the plain file is
    // sent in the end.
    file.hasCopies = true;
    // With "gzip, br" the brotli copy is taken first, and the gzip one is then passed over because
    // the encoding is already set.
    if (!file.encoding.empty() || !AcceptsEncoding(acceptEncoding, coding)) continue;
    auto content = copy.ReadAll();
    // A copy that cannot be read leaves the encoding empty, so the next copy or the plain file
    // takes its place.
    if (!content) continue;
    file.content = std::move(*content);
    file.encoding = std::string(coding);
    file.etag = EtagOf(copy.stat(), coding);
    file.modified = static_cast<std::int64_t>(copy.stat().st_mtim.tv_sec);
  }
  if (file.encoding.empty()) {
    auto content = named.ReadAll();
    if (!content) return std::nullopt;
    file.content = std::move(*content);
    file.etag = EtagOf(named.stat(), {});
    file.modified = static_cast<std::int64_t>(named.stat().st_mtim.tv_sec);
  }
  return file;
}

}  // namespace tw::classroom
