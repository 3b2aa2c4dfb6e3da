#include "shell/contact_line.h"

#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "text/cp437.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCut = "...";

// Normal form without a trailing separator, so that "/home/ada/" and
// "/home/ada" compare as the same directory.
fs::path Normal(const fs::path& p) {
  fs::path normal = p.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::string DirectoryForPlayer(const fs::path& directory, const fs::path& home) {
  const fs::path dir = Normal(directory);
  const fs::path base = Normal(home);
  if (base.empty() || !base.is_absolute() || base == base.root_path() || !dir.is_absolute()) return dir.string();
  const auto [inDir, inBase] = std::mismatch(dir.begin(), dir.end(), base.begin(), base.end());
  if (inBase != base.end()) return dir.string();
  std::string shown = "~";
  for (auto part = inDir; part != dir.end(); ++part) shown += "/" + part->string();
  return shown;
}

std::string ContactLine(Language language, std::string_view directory, int columns) {
  const auto width = static_cast<std::size_t>(std::max(columns, 0));
  if (directory.empty())
    return std::string(MessageCatalogue::text(Message::RecordsInBrowserLine, language)).substr(0, width);
  const std::string words(MessageCatalogue::text(Message::RecordsDirectoryLine, language));
  std::string place = Utf8ToCp437(directory);
  const std::size_t room = width > words.size() ? width - words.size() : 0;
  if (place.size() > room) {
    const std::size_t kept = room > kCut.size() ? room - kCut.size() : 0;
    place = (std::string(kCut) + place.substr(place.size() - kept)).substr(0, room);
  }
  return (words + place).substr(0, width);
}

}  // namespace tw
