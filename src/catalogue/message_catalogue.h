// The message catalogue: the text of every entry in every language, as code
// page 437 bytes, and the answer letters that the dialogs accept.
#pragma once

#include <span>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message.h"

namespace tw {

class MessageCatalogue {
 public:
  // The text of an entry in a language. It is empty only where that language
  // shows nothing for the entry (the trade-agreement title of the chart in
  // North Frisian, West Frisian and Dutch; the French-only sentence after the
  // trade explanation).
  static std::string_view text(Message entry, Language language);

  // The lines of an entry in a language, in order; each one ends its row.
  // At least one line for every entry and language.
  static std::span<const std::string_view> lines(MessageLines entry, Language language);
};

// The answers of the dialogs are single characters; each test accepts exactly
// the two cases of its letter and nothing else (not a two-byte key, not an
// empty one).

// Settings dialog: yes to each of its questions (j, y in English, o in French).
bool IsSettingsYesAnswer(Language language, std::string_view key);
// Trade dialog: ask for negotiations (J, Y in English, O in French).
bool IsAskForNegotiationsAnswer(Language language, std::string_view key);
// Trade dialog: keep the former settings (R in every language).
bool IsKeepFormerSettingsAnswer(Language language, std::string_view key);

}  // namespace tw
