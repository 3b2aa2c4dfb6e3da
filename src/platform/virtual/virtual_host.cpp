#include "platform/virtual/virtual_host.h"

#include <algorithm>

namespace tw {

void VirtualHost::PushKey(std::string key) { script_.push_back({std::move(key), std::nullopt}); }

void VirtualHost::PushKeys(std::string_view cp437) {
  for (const char c : cp437) PushKey(std::string(1, c));
}

void VirtualHost::PushKeyAt(double tick, std::string key) { script_.push_back({std::move(key), tick}); }

void VirtualHost::PushClose() { script_.push_back({{}, std::nullopt, true}); }

void VirtualHost::SetIdleLimit(double ticks, std::size_t polls) {
  idleTicks_ = ticks;
  idlePollLimit_ = polls;
}

void VirtualHost::Deliver(std::vector<InputEvent>& events) {
  Entry entry = std::move(script_.front());
  script_.pop_front();
  lastKeyAt_ = now_;
  idlePolls_ = 0;
  if (entry.close) {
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

void VirtualHost::Wait(const Frame& frame, std::optional<double> until,
                       std::vector<InputEvent>& events) {
  if (closed_) throw WindowClosed();
  if (watch_) watch_(frame, until);
  if (!lastVersion_ || *lastVersion_ != frame.version) {
    lastVersion_ = frame.version;
    ++framesShown_;
  }
  const bool waits = !until || *until > now_;

  if (script_.empty()) {
    if (!until) throw ScriptEnded();
    CheckIdle(!waits);
    now_ = std::max(now_, *until);
    return;
  }

  const Entry& next = script_.front();
  if (!next.at) {
    if (waiting_) {
      if (waiting_() == 0) {
        Deliver(events);
      } else if (until) {
        now_ = std::max(now_, *until);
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
