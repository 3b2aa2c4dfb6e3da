// The in-memory backend beneath the shared models: a virtual clock that every
// wait advances at once, a script of keys in place of a player, and a log of
// the sounds asked for. Tests, headless tools and the scripted sessions run
// on it; nothing waits in real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/speaker_model.h"
#include "platform/window_closed.h"

namespace tw {

// Thrown out of a wait that the script can no longer serve: one without a
// deadline when no key is left, or an idle program (polling, or pausing
// over and over) long after the last key. It is a WindowClosed, so the
// program unwinds to its end the way it does when the player closes the
// window.
struct ScriptEnded : WindowClosed {
  const char* what() const noexcept override { return "key script ended"; }
};

struct SoundEvent {
  enum class Kind { Tone, Rest, Bell };
  Kind kind = Kind::Tone;
  int hertz = 0;    // tones only
  float ticks = 0;  // tones and rests, as the game asked
  double at = 0;    // virtual clock when it began
  bool operator==(const SoundEvent&) const = default;
};

class VirtualHost : public Host, public SpeakerObserver {
 public:
  // After the last key, an hour of virtual time without one ends the script.
  static constexpr double kDefaultIdleTicks = 65536;
  // After the last key, this many polls in a row at a standing clock end it.
  static constexpr std::size_t kDefaultIdlePolls = 1'000'000;

  // A key pressed when the program next waits (a wait with a deadline still
  // ahead, or without one): one such key per wait, at the time of the wait.
  // An empty key is Shift, Ctrl or Alt alone.
  void PushKey(std::string key);
  // One key per byte, each as PushKey.
  void PushKeys(std::string_view cp437);
  // A key pressed at virtual tick `tick`: the first wait that reaches it
  // delivers it, together with every other timed key due by then.
  void PushKeyAt(double tick, std::string key);
  // The player closes the window at the next wait that waits.
  void PushClose();
  // The next `count` read points find no key; their time passes.
  void PushNone(long count);
  // No key until the program waits for the player; timed waits run out.
  void PushIdle();
  // `mark` runs at the next read point, before it is served; false from it
  // ends the script there.
  void PushMark(std::function<bool()> mark);
  // What the script still holds, in entries (a key, a close, a none, an idle, a mark).
  std::size_t keysLeft() const { return script_.size(); }

  void SetIdleLimit(double ticks, std::size_t polls);

  // From now on every read point (a poll, a pause, a wait for a key, a sound)
  // offers the next untimed key, but only while the keyboard buffer is empty:
  // the keys of a script then reach the program one per read that takes a
  // key, as for a typist who is never ahead by more than one key, and a run
  // reads exactly one script key per step.
  void OfferAtEveryReadPoint() { offerAtEveryReadPoint_ = true; }
  // From now on the program ends (ScriptEnded) at the first read point after
  // the script's last entry, whatever it waits for.
  void EndWithTheScript() { endWithTheScript_ = true; }

  // Called at the start of every wait with the frame it shows and the tick
  // it waits until (none: no limit): what a player would see, and for how long.
  void WatchWaits(std::function<void(const Frame&, std::optional<double>)> watch) { watch_ = std::move(watch); }

  double Now() override { return now_; }
  void Wait(const Frame& frame, const WaitRequest& request, std::vector<InputEvent>& events) override;
  void SoundOn(int hertz) override;
  void SoundOff() override;
  void Bell() override;

  void ToneAsked(int hertz, float ticks) override;
  void RestAsked(float ticks) override;

  const std::vector<SoundEvent>& sounds() const { return sounds_; }
  void ClearSounds() { sounds_.clear(); }
  // The frequency that sounds now; 0 in silence.
  int sounding() const { return sounding_; }
  // How many different frames the waits have shown.
  std::uint64_t framesShown() const { return framesShown_; }

 private:
  struct Entry {
    enum class Kind { Key, Close, None, Idle, Mark };
    Kind kind = Kind::Key;
    std::string key;
    std::optional<double> at;  // a timed key
    long count = 0;            // None: read points left
    std::function<bool()> mark;
  };

  void Deliver(std::vector<InputEvent>& events);
  void CheckIdle(bool clockStands);
  // The wait's time passes at once.
  void Pass(const WaitRequest& request);

  double now_ = 0;
  std::deque<Entry> script_;
  bool closed_ = false;
  double lastKeyAt_ = 0;
  std::size_t idlePolls_ = 0;
  double idleTicks_ = kDefaultIdleTicks;
  std::size_t idlePollLimit_ = kDefaultIdlePolls;
  std::vector<SoundEvent> sounds_;
  int sounding_ = 0;
  bool offerAtEveryReadPoint_ = false;
  bool endWithTheScript_ = false;
  std::function<void(const Frame&, std::optional<double>)> watch_;
  std::optional<std::uint64_t> lastVersion_;
  std::uint64_t framesShown_ = 0;
};

}  // namespace tw
