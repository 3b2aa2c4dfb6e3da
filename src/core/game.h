// The one context of a program run: the two records, the shell's few
// variables, and the platform services every operation reaches through it.
#pragma once

#include <string>

#include "core/game_state.h"

namespace tw {

class Display;
class Keyboard;
class Speaker;
class Clock;
class Files;
class CommandRunner;

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Files& files;
  CommandRunner& commands;
};

struct Game {
  explicit Game(Platform p) : platform(p) {}

  GameState state;
  RunState run;
  std::string PlayerName;
  std::string ArchiveFileName;
  float ArchiveNumber = 0;
  std::string MenuKey;
  Platform platform;
};

}  // namespace tw
