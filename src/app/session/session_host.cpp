#include "app/session/session_host.h"

#include <set>
#include <utility>

namespace tw {

SessionHost::SessionHost(const std::vector<ScriptStep>& script, std::function<bool(const std::string&)> dump) {
  OfferAtEveryReadPoint();
  EndWithTheScript();
  for (const ScriptStep& step : script) {
    switch (step.kind) {
      case ScriptStep::Kind::Key:
        PushKey(step.key);
        break;
      case ScriptStep::Kind::None:
        if (step.count <= 0) continue;
        PushNone(step.count);
        break;
      case ScriptStep::Kind::Idle:
        PushIdle();
        break;
      case ScriptStep::Kind::Dump:
        PushMark([this, dump, name = step.name] {
          if (dump(name)) return true;
          dumpFailed_ = true;
          return false;
        });
        break;
    }
    lines_.push_back(step.line);
  }
}

std::size_t SessionHost::linesLeft() const {
  const std::size_t left = keysLeft();
  std::set<int> lines(lines_.end() - static_cast<std::ptrdiff_t>(left), lines_.end());
  return lines.size();
}

}  // namespace tw
