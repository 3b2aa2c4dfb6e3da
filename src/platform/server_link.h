// The server that a program's page came from, where it keeps records for
// the program (a class's): requests to addresses relative to the page, and
// their answers as bytes. A request that must arrive is kept until it has:
// a page may be closed, or the network gone, between a request and its
// answer.
#pragma once

#include <string>
#include <string_view>

namespace tw {

struct ServerAnswer {
  // The HTTP status; 0 when no answer came (no network, the server down, or
  // no answer in time).
  int status = 0;
  std::string body;
};

class ServerLink {
 public:
  virtual ~ServerLink() = default;

  // Reads an address relative to the page ("api/score") and waits for the
  // answer.
  virtual ServerAnswer Get(std::string_view address) = 0;

  // POSTs `json` to the address as a request that must reach the server
  // once: it is stored under `key` before it is sent, and sent again with
  // the same key for as long as its answers leave it open (LeavesOpen: no
  // answer, a 5xx, a 429), until one settles it; the server takes a key it
  // has seen as the same request, so a request sent twice counts once.
  // Requests stored before it go first, in the order they were made. Waits
  // for this one's answer as far as it comes now: one that settles it, or
  // one that leaves it waiting to be sent again.
  virtual ServerAnswer Deliver(std::string_view address, std::string_view key, std::string_view json) = 0;

  // Requests stored that wait to be sent again.
  virtual int Waiting() = 0;

  // A key that no other request has: 128 random bits, in hex.
  virtual std::string NewKey() = 0;
};

// Whether an answer leaves a delivery open: no answer at all, the server's
// failure, or its asking to be asked later.
constexpr bool LeavesOpen(int status) { return status == 0 || status == 429 || status >= 500; }

}  // namespace tw
