// The screen, keyboard and speaker models over one backend: the keyboard and
// the speaker share the type-ahead buffer, and every wait shows the screen.
#pragma once

#include "platform/host.h"
#include "platform/keyboard_model.h"
#include "platform/screen_model.h"
#include "platform/speaker_model.h"

namespace tw {

class PlatformModels {
 public:
  explicit PlatformModels(Host& host, SpeakerObserver* observer = nullptr)
      : keyboard(host, screen), speaker(host, keyboard, observer) {}
  PlatformModels(const PlatformModels&) = delete;
  PlatformModels& operator=(const PlatformModels&) = delete;

  ScreenModel screen;
  KeyboardModel keyboard;
  SpeakerModel speaker;
};

}  // namespace tw
