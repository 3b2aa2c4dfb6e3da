#include "app/class/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tw::classroom {
namespace {

// Larger than anything the web build holds (its program is a few megabytes).
constexpr off_t kLargestFile = 64 << 20;

std::optional<std::string> RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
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
  for (const Type& t : kTypes)
    if (EndsWith(name, t.extension)) return std::string(t.type);
  return "application/octet-stream";
}

SiteFiles::SiteFiles(const std::string& directory) {
  const auto resolved = RealPath(directory);
  struct stat st{};
  if (!resolved || ::stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error(directory + ": not a directory (the web build's site: bash scripts/web.sh --build-only)");
  root_ = *resolved == "/" ? std::string() : *resolved;
  if (!Find("index.html")) throw std::runtime_error(directory + ": holds no index.html, so it is not the web build's site");
}

std::optional<SiteFile> SiteFiles::Find(std::string_view path) const {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string relative(path);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  // Names the site may hold: no segment that climbs or hides, so that a
  // name means one thing before the links are resolved too.
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view segment = std::string_view(relative).substr(start, end - start);
    if (segment.empty() || segment.front() == '.' || segment.find('\\') != std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
  const auto resolved = RealPath(root_ + "/" + relative);
  if (!resolved || resolved->rfind(root_ + "/", 0) != 0) return std::nullopt;
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  std::optional<SiteFile> file;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestFile) {
    SiteFile f{std::string(static_cast<std::size_t>(st.st_size), '\0'), ContentTypeOf(*resolved)};
    std::size_t got = 0;
    while (got < f.content.size()) {
      const ssize_t n = ::read(fd, f.content.data() + got, f.content.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == f.content.size()) file = std::move(f);
  }
  ::close(fd);
  return file;
}

}  // namespace tw::classroom
