#include "dialogs/sound_effects.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "dialogs/music_player.h"
#include "game/game.h"
#include "platform/speaker.h"

namespace tw {
namespace {

// The seven arpeggios of the step music, one for each part of an octave.
constexpr std::array<std::string_view, 7> kArpeggios = {"fc<a>c", "gd<b>d",  "aece",  "bfdf",
                                                        ">c<geg", ">d<afa", ">e<bgb"};

// The largest magnitude of the balance that the step music follows: the
// top of octave 6.
constexpr float kMusicBalanceLimit = 48;
// The lowest pitch of the step tone; a smaller balance warbles instead.
constexpr float kLowestStepHertz = 37;

// A frequency in whole hertz, to the nearest, ties to even. Far out of hearing
// it is held at the silent frequency, so that no value can overflow.
int Hertz(double value) {
  constexpr double kHighest = 32000;
  if (!(value < kHighest)) return static_cast<int>(kHighest);
  if (!(value > 0)) return 0;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void PlayStepMusic(Game& game) {
  const GameState& state = game.state;
  PlayMusic(game, "MF");
  PlayMusic(game, "L7");
  const float balance =
      static_cast<float>((static_cast<double>(state.Employment) - static_cast<double>(state.Poverty)) / 2.0);
  // A negative balance plays its phrase in quarter notes instead of sevenths.
  if (balance < 0) PlayMusic(game, "L4");
  float magnitude = 0;
  if (!(balance > -1 && balance < 1)) {
    magnitude = std::fabs(balance);
    if (!(magnitude <= kMusicBalanceLimit)) magnitude = kMusicBalanceLimit;
  }
  const int octave = static_cast<int>(std::floor(static_cast<double>(magnitude) / 7.0));
  PlayMusic(game, std::string("O") + static_cast<char>('0' + octave));
  const float arpeggio = static_cast<float>(static_cast<double>(magnitude) - 7.0 * octave + 1.0);
  const int n = static_cast<int>(std::nearbyint(arpeggio));
  // 8 (the last half of an octave's seventh part) plays nothing more.
  if (n >= 1 && n <= 7) PlayMusic(game, kArpeggios[static_cast<std::size_t>(n - 1)]);
}

void PlayStepTone(Game& game) {
  const GameState& state = game.state;
  Speaker& speaker = game.platform.speaker;
  float x = static_cast<float>((static_cast<double>(state.Employment) - static_cast<double>(state.Poverty)) * 32.0);
  const float unit = 0.1f;
  if (x >= kLowestStepHertz) {
    speaker.Tone(Hertz(x), static_cast<float>(static_cast<double>(unit) * kTicksPerSecond));
    return;
  }
  if (x > -kLowestStepHertz) x = -kLowestStepHertz;
  // A short warble between the tone and its octave.
  const float ticks = static_cast<float>(static_cast<double>(unit) * 0.9);
  for (int i = 1; i <= 10; ++i) {
    speaker.Tone(Hertz(-static_cast<double>(x)), ticks);
    speaker.Tone(Hertz(-2.0 * static_cast<double>(x)), ticks);
  }
}

void PlayYearMark(Game& game) {
  float ticks = 0;
  if (game.state.SoundMode == 3) {
    ticks = 1;
  } else if (game.state.SoundMode == 4) {
    ticks = 0.5f;
  } else {
    return;
  }
  game.platform.speaker.Tone(200, ticks);
  game.platform.speaker.Tone(2000, ticks);
}

void PlayUsurperFanfare(Game& game) {
  if (SoundEffectsOn(game.state)) PlayMusic(game, "T120O3l16eP32eP32eP16L2c");
}

void PlayHalvingFanfare(Game& game) {
  if (SoundEffectsOn(game.state)) PlayMusic(game, "T120O3L16bbbP32>L2c");
}

void PlayHonourFanfare(Game& game) {
  if (!SoundEffectsOn(game.state)) return;
  const std::string& language = game.state.Language;
  if (language == "E" || language == "F") {
    PlayMusic(game, "T120O3L16bbbP32>L2fP16<L16bbbP32>L2f");
  } else {
    PlayMusic(game, "T100O3L16bbbP32>L2fP16<L16bbbP32>L2f");
  }
}

}  // namespace tw
