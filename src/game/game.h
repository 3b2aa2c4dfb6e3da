// The one context of a program run: the two records, the shell's few
// variables, and the platform services every operation reaches through it.
#pragma once

#include <functional>
#include <string>

#include "model/game_state.h"

namespace tw {

class Display;
class Keyboard;
class Speaker;
class Clock;
class Files;
class Pager;
class RunRecords;

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Files& files;
  Pager& pager;
};

// What the music-string player keeps from one string to the next: the
// tempo in quarter notes a minute, the octave, and the note length as the
// n of 1/n. Every program start begins at tempo 120, octave 4, quarters.
struct MusicState {
  int Tempo = 120;
  int Octave = 4;
  int Length = 4;
};

struct Game {
  explicit Game(Platform p) : platform(p) {}

  GameState state;
  RunState run;
  std::string PlayerName;
  std::string ArchiveFileName;
  float ArchiveNumber = 0;
  std::string MenuKey;
  // Where the records are, as the player may look for them; the line under
  // the background text names it. Each program sets it to the directory it
  // chose, home written as ~ (UTF-8). Empty where the records live in the
  // browser's storage, which has no directory to name.
  std::string RecordsDirectory;
  MusicState music;
  Platform platform;
  // Where runs are recorded, if not in the records directory alone (a
  // class's server); the program that makes it owns it.
  RunRecords* records = nullptr;
  // Called after every step of a run, once its curves are drawn: the replay
  // tool takes the curve values here from the very run that draws the chart.
  std::function<void()> afterStep;
};

}  // namespace tw
