// The headless backend of a scripted session: the virtual backend, its
// script the session's keys, nones, idles and dumps. The keys are offered
// one per read point while the keyboard buffer is empty, and the program
// ends at the first read point after the script's last line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/session/session_script.h"
#include "platform/virtual/virtual_host.h"

namespace tw {

class SessionHost final : public VirtualHost {
 public:
  // `dump` writes the shown screen under a name; false when it could not,
  // which ends the script there.
  SessionHost(const std::vector<ScriptStep>& script, std::function<bool(const std::string&)> dump);

  // Script lines not reached when the program ended.
  std::size_t linesLeft() const;
  bool dumpFailed() const { return dumpFailed_; }

 private:
  std::vector<int> lines_;  // the script line of each entry pushed, in order
  bool dumpFailed_ = false;
};

}  // namespace tw
