// The web build's files, served from one directory and nothing outside it:
// every path is resolved with its links and must still lie inside the
// directory as resolved at start-up; only regular files are served, and a
// directory is never listed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

struct SiteFile {
  std::string content;
  std::string type;      // the Content-Type of the file named, whatever copy is sent
  std::string encoding;  // the Content-Encoding of `content`: empty, "br" or "gzip"
  // Whether the site holds a compressed copy of the file: the answer then
  // differs by the browser's Accept-Encoding.
  bool hasCopies = false;
  // Whether the name carries its content's hash (talerwerk.0123456789abcdef.js):
  // a file that never changes under its name.
  bool hashedName = false;
  std::string etag;           // of the copy sent, quoted
  std::int64_t modified = 0;  // its modification time, seconds since 1970
};

class SiteFiles {
 public:
  // Throws when the directory is not there or holds no index.html.
  explicit SiteFiles(const std::string& directory);

  const std::string& root() const { return root_; }

  // The file at `path`, relative to the site ("" and a path ending in / mean
  // its index.html). Nothing for a name outside the site, a link that leads
  // out of it, anything but a regular file, or a file too large to be one of
  // the site's. Where the site's build left a brotli (FILE.br) or gzip
  // (FILE.gz) copy beside it that `acceptEncoding` (a request's
  // Accept-Encoding) takes, that copy is the content, brotli first.
  std::optional<SiteFile> Find(std::string_view path, std::string_view acceptEncoding = {}) const;

 private:
  std::string root_;  // resolved, without a trailing slash
};

// The Content-Type for a file name, by its extension.
std::string ContentTypeOf(std::string_view name);

// Whether an Accept-Encoding header takes the content coding `coding`
// ("br", "gzip"): named with a q above 0, or left to a "*" that is.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace tw::classroom
