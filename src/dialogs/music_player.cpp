#include "dialogs/music_player.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "game/game.h"
#include "platform/speaker.h"
#include "text/ascii.h"

namespace tw {
namespace {

// Octave 6, C to B, in equal temperament with A of octave 2 at 440 Hz.
constexpr std::array<int, 12> kOctave6Hertz = {4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};

constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMaxOctave = 6;
constexpr int kMaxLength = 64;
// A number grows no further than this, so a long run of digits stays out of
// range instead of overflowing.
constexpr int kNumberCeiling = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// C D E F G A B as semitones above C.
std::optional<int> NoteSemitone(char lower) {
  switch (lower) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return std::nullopt;
  }
}

bool ValidLength(int n) { return n >= 1 && n <= kMaxLength; }

// The frequency of a note, `semitone` 0 (C) to 11 (B), taken from octave 6
// by halving, halves rounded up. Octave 7 doubles octave 6 and octave -1
// halves octave 0: a sharp B at the top, a flat C at the bottom.
int NoteHertz(int semitone, int octave) {
  const double hertz = std::ldexp(static_cast<double>(kOctave6Hertz[static_cast<std::size_t>(semitone)]), octave - 6);
  return static_cast<int>(std::floor(hertz + 0.5));
}

class MusicReader {
 public:
  MusicReader(Game& game, std::string_view text)
      : music_(game.music), speaker_(game.platform.speaker), text_(text) {}

  void PlayAll() {
    while (pos_ < text_.size()) Command(AsciiLower(text_[pos_++]));
  }

 private:
  void Command(char c) {
    if (const std::optional<int> semitone = NoteSemitone(c)) {
      Note(*semitone);
      return;
    }
    switch (c) {
      case 't':
        if (const std::optional<int> n = Number(); n && *n >= kMinTempo && *n <= kMaxTempo) music_.Tempo = *n;
        break;
      case 'o':
        if (const std::optional<int> n = Number(); n && *n <= kMaxOctave) music_.Octave = *n;
        break;
      case 'l':
        if (const std::optional<int> n = Number(); n && ValidLength(*n)) music_.Length = *n;
        break;
      case 'p': Pause(); break;
      case '>':
        if (music_.Octave < kMaxOctave) ++music_.Octave;
        break;
      case '<':
        if (music_.Octave > 0) --music_.Octave;
        break;
      case 'm': Mode(); break;
      default: break;  // blanks and anything else: skipped
    }
  }

  void Note(int semitone) {
    int octave = music_.Octave;
    if (Take('#') || Take('+')) {
      ++semitone;
    } else if (Take('-')) {
      --semitone;
    }
    if (semitone > 11) {
      semitone -= 12;
      ++octave;
    } else if (semitone < 0) {
      semitone += 12;
      --octave;
    }
    const std::optional<int> n = Number();
    if (n && !ValidLength(*n)) return;
    const double ticks = Ticks(n.value_or(music_.Length));
    speaker_.Tone(NoteHertz(semitone, octave), static_cast<float>(ticks * 7.0 / 8.0));
    speaker_.Rest(static_cast<float>(ticks / 8.0));
  }

  void Pause() {
    const std::optional<int> n = Number();
    if (!n || !ValidLength(*n)) return;
    speaker_.Rest(static_cast<float>(Ticks(*n)));
  }

  // MF plays in the foreground, which is the only way this player plays;
  // the other modes are read as one command so that their letter is not
  // taken for a note or a length.
  void Mode() {
    if (pos_ < text_.size()) {
      switch (AsciiLower(text_[pos_])) {
        case 'f':
        case 'b':
        case 'n':
        case 'l':
        case 's': ++pos_; break;
        default: break;
      }
    }
  }

  // Clock ticks of a note or pause of length 1/n at the current tempo.
  double Ticks(int n) const {
    return 240.0 / (static_cast<double>(music_.Tempo) * n) * kTicksPerSecond;
  }

  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // The digits that follow directly; none gives no number.
  std::optional<int> Number() {
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return std::nullopt;
    int value = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (value < kNumberCeiling) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }

  MusicState& music_;
  Speaker& speaker_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

void PlayMusic(Game& game, std::string_view music) { MusicReader(game, music).PlayAll(); }

}  // namespace tw
