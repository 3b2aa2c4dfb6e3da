#include "platform/virtual/virtual_host.h"

#include <algorithm>

namespace tw {

void VirtualHost::PushKey(std::string key) { script_.push_back({Entry::Kind::Key, std::move(key), std::nullopt, 0, {}}); }

void VirtualHost::PushKeys(std::string_view cp437) {
  for (const char c : cp437) PushKey(std::string(1, c));
}

void VirtualHost::PushKeyAt(double tick, std::string key) {
  script_.push_back({Entry::Kind::Key, std::move(key), tick, 0, {}});
}

void VirtualHost::PushClose() { script_.push_back({Entry::Kind::Close, {}, std::nullopt, 0, {}}); }

void VirtualHost::PushNone(long count) {
  if (count > 0) script_.push_back({Entry::Kind::None, {}, std::nullopt, count, {}});
}

void VirtualHost::PushIdle() { script_.push_back({Entry::Kind::Idle, {}, std::nullopt, 0, {}}); }

void VirtualHost::PushMark(std::function<bool()> mark) {
  script_.push_back({Entry::Kind::Mark, {}, std::nullopt, 0, std::move(mark)});
}

void VirtualHost::SetIdleLimit(double ticks, std::size_t polls) {
  idleTicks_ = ticks;
  idlePollLimit_ = polls;
}

void VirtualHost::Deliver(std::vector<InputEvent>& events) {
  Entry entry = std::move(script_.front());
  script_.pop_front();
  lastKeyAt_ = now_;
  idlePolls_ = 0;
  if (entry.kind == Entry::Kind::Close) {
    closed_ = true;
    throw WindowClosed();
  }
  events.push_back({std::move(entry.key)});
}

void VirtualHost::CheckIdle(bool clockStands) {
  // The script has run out: a program that only polls or pauses now would
  // run for ever.
  idlePolls_ = clockStands ? idlePolls_ + 1 : 0;
  if (idlePolls_ > idlePollLimit_ || now_ - lastKeyAt_ > idleTicks_) throw ScriptEnded();
}

void VirtualHost::Pass(const WaitRequest& request) {
  if (request.until) now_ = std::max(now_, *request.until);
}

void VirtualHost::Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) {
  if (closed_) throw WindowClosed();
  const std::optional<double>& until = request.until;
  if (watch_) watch_(frame, until);
  if (!lastVersion_ || *lastVersion_ != frame.version) {
    lastVersion_ = frame.version;
    ++framesShown_;
  }
  const bool waits = !until || *until > now_;

  // The entries that are no key: marks run, nones and idles use the read point up.
  for (;;) {
    if (script_.empty()) {
      if (!until || endWithTheScript_) throw ScriptEnded();
      CheckIdle(!waits);
      Pass(request);
      return;
    }
    Entry& next = script_.front();
    if (next.kind == Entry::Kind::Mark) {
      const std::function<bool()> mark = std::move(next.mark);
      script_.pop_front();
      if (!mark()) {
        script_.clear();
        throw ScriptEnded();
      }
      continue;
    }
    if (next.kind == Entry::Kind::None) {
      if (--next.count <= 0) script_.pop_front();
      Pass(request);
      return;
    }
    if (next.kind == Entry::Kind::Idle) {
      if (!request.forPlayer) {
        Pass(request);
        return;
      }
      script_.pop_front();
      continue;
    }
    break;
  }

  const Entry& next = script_.front();
  if (!next.at) {
    if (offerAtEveryReadPoint_) {
      if (request.keysBuffered == 0) {
        Deliver(events);
      } else {
        Pass(request);
      }
      return;
    }
    if (waits) Deliver(events);
    return;
  }
  if (*next.at > now_ && until && *next.at > *until) {
    now_ = std::max(now_, *until);
    return;
  }
  now_ = std::max(now_, *next.at);
  while (!script_.empty() && script_.front().at && *script_.front().at <= now_) Deliver(events);
}

void VirtualHost::SoundOn(int hertz) { sounding_ = hertz; }

void VirtualHost::SoundOff() { sounding_ = 0; }

void VirtualHost::Bell() { sounds_.push_back({SoundEvent::Kind::Bell, 0, 0, now_}); }

void VirtualHost::ToneAsked(int hertz, float ticks) {
  sounds_.push_back({SoundEvent::Kind::Tone, hertz, ticks, now_});
}

void VirtualHost::RestAsked(float ticks) { sounds_.push_back({SoundEvent::Kind::Rest, 0, ticks, now_}); }

}  // namespace tw
