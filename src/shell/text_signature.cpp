#include "shell/text_signature.h"

#include <cmath>
#include <cstddef>

namespace tw {
namespace {

struct TextFile {
  std::string_view name;
  std::string_view signature;
};

using namespace std::string_view_literals;

// One row per language in the order D, E, F, A, Y, N, S. The signatures are
// computed from the files in data/ by tools/textsig, and a test computes
// them again, so that an edited text cannot ship with a stale signature.
constexpr std::array<TextFile, kLanguageCount> kHelpFiles = {{
    {"talhelpd.dos", "R i  mTnz"sv},
    {"talhelpe.dos", "roTa1do%g"sv},
    {"talhelpf.dos", "he\x82 r aeg"sv},
    {"talhelfa.dos", "el i%t\x84" "d\x22"sv},
    {"talhelfy.dos", "re h  n% "sv},
    {"talhelpn.dos", "al\x0asawoae"sv},
    {"talhelps.dos", "n i em n "sv},
}};

constexpr std::array<TextFile, kLanguageCount> kBackgroundFiles = {{
    {"talbackd.dos", "ru bHafk\x0d"sv},
    {"talbacke.dos", "ih \x0asueey"sv},
    {"talbackf.dos", "pnb  inlS"sv},
    {"talbacfa.dos", "O dn\x81 )tn"sv},
    {"talbacfy.dos", "Asanr\x0d" "e \x0a"sv},
    {"talbackn.dos", "Ogsir\x0a mn"sv},
    {"talbacks.dos", "wst tna A"sv},
}};

const TextFile& File(TextKind kind, Language language) {
  const auto& files = kind == TextKind::Help ? kHelpFiles : kBackgroundFiles;
  return files[LanguageIndex(language)];
}

}  // namespace

std::string_view TextFileName(TextKind kind, Language language) { return File(kind, language).name; }

std::string_view TextSignature(TextKind kind, Language language) { return File(kind, language).signature; }

std::optional<std::string> TextSample(std::string_view content, double divisor) {
  const std::size_t length = content.size();
  if (length == 0) return std::nullopt;
  // The last byte takes no part: samples come from the first length − 1 bytes.
  const std::string_view text = content.substr(0, length - 1);
  std::string sample;
  for (int i = 1; i <= kSampleLength; ++i) {
    const double position = std::floor(static_cast<double>(i) * static_cast<double>(length) / divisor);
    if (!(position >= 1 && position <= static_cast<double>(text.size()))) return std::nullopt;
    sample += text[static_cast<std::size_t>(position) - 1];
  }
  return sample;
}

bool PassesSignatureCheck(Files& files, std::string_view name, std::string_view signature) {
  const auto found = files.FindIgnoringCase(name);
  if (!found) return false;
  const auto content = files.Read(*found);
  if (!content) return false;
  const auto sample = TextSample(*content);
  return sample && *sample == signature;
}

}  // namespace tw
