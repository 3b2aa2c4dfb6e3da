// The pager's words in the player's language. The pager belongs to the
// platform, which knows no language: every screen that pages a file hands
// these down with it.
#pragma once

#include <string>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "platform/pager.h"

namespace tw {

inline PagerWords PagerWordsIn(Language language) {
  return PagerWords{std::string(MessageCatalogue::text(Message::PagerMore, language)),
                    std::string(MessageCatalogue::text(Message::PagerFileNotFound, language)),
                    std::string(MessageCatalogue::text(Message::PagerFileUnreadable, language))};
}

}  // namespace tw
