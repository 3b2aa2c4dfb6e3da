// The PC speaker over a backend's square-wave tone. Keys pressed while a
// sound plays go into the keyboard's type-ahead buffer.
#pragma once

#include "platform/host.h"
#include "platform/keyboard_model.h"
#include "platform/speaker.h"

namespace tw {

// Hears every tone and rest as the game asks for it; the virtual backend
// keeps its log of sounds through this.
class SpeakerObserver {
 public:
  virtual ~SpeakerObserver() = default;
  virtual void ToneAsked(int hertz, float ticks) = 0;
  virtual void RestAsked(float ticks) = 0;
};

class SpeakerModel final : public Speaker {
 public:
  SpeakerModel(Host& host, KeyboardModel& keyboard, SpeakerObserver* observer = nullptr);

  void Tone(int hertz, float ticks) override;
  void Rest(float ticks) override;
  void Bell() override;

 private:
  // Lets `ticks` pass, collecting keys; a duration that is not a positive
  // number passes at once.
  void Pass(float ticks);

  Host& host_;
  KeyboardModel& keyboard_;
  SpeakerObserver* observer_;
};

}  // namespace tw
