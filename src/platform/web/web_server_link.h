// The server a web page came from, through the page script's
// Module.twServer: fetch for a read, and for a delivery a queue kept in the
// browser's storage. A request waits as the program's other waits do: the
// program's stack is put aside (Asyncify) until the answer comes.
#pragma once

#include <string>
#include <string_view>

#include "platform/server_link.h"

namespace tw {

class WebServerLink final : public ServerLink {
 public:
  ServerAnswer Get(std::string_view address) override;
  ServerAnswer Deliver(std::string_view address, std::string_view key, std::string_view json) override;
  int Waiting() override;
  std::string NewKey() override;
};

// Where the page keeps its records, as its script chose: the directory of
// the page's file system, whether a server keeps them (then the program
// records through a WebServerLink), and the address the player knows them
// by (empty for the browser's storage alone).
struct WebRecordsPlace {
  std::string directory;
  bool onServer = false;
  std::string address;
};
WebRecordsPlace PageRecordsPlace();

}  // namespace tw
