// The web build's files, served from one directory and nothing outside it:
// every path is resolved with its links and must still lie inside the
// directory as resolved at start-up; only regular files are served, and a
// directory is never listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

struct SiteFile {
  std::string content;
  std::string type;  // the Content-Type
};

class SiteFiles {
 public:
  // Throws when the directory is not there or holds no index.html.
  explicit SiteFiles(const std::string& directory);

  const std::string& root() const { return root_; }

  // The file at `path`, relative to the site ("" and a path ending in / mean
  // its index.html). Nothing for a name outside the site, a link that leads
  // out of it, anything but a regular file, or a file too large to be one of
  // the site's.
  std::optional<SiteFile> Find(std::string_view path) const;

 private:
  std::string root_;  // resolved, without a trailing slash
};

// The Content-Type for a file name, by its extension.
std::string ContentTypeOf(std::string_view name);

}  // namespace tw::classroom
