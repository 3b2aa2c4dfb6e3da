// The speaker's square wave: pitch, silence above hearing, the bell.
#include "platform/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

constexpr int kRate = 48000;

std::vector<float> Play(SquareWave& wave, std::size_t count) {
  std::vector<float> samples(count, 99.0f);
  wave.Fill(samples.data(), samples.size());
  return samples;
}

int SignChanges(const std::vector<float>& s) {
  int changes = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
  return changes;
}

bool AllSilent(const std::vector<float>& s) {
  for (float v : s)
    if (v != 0.0f) return false;
  return true;
}

TEST(SquareWave, SoundsThePitchAskedFor) {
  for (int hertz : {37, 440, 4186, 7902}) {
    SquareWave wave(kRate);
    wave.SetTone(hertz);
    const std::vector<float> second = Play(wave, kRate);
    EXPECT_NEAR(SignChanges(second), 2 * hertz, 2) << hertz;
    double sum = 0;
    for (float v : second) sum += v;
    EXPECT_NEAR(sum / kRate, 0.0, 0.01) << "a square wave spends half its time on each side";
  }
}

TEST(SquareWave, TonesAboveHearingAreSilence) {
  SquareWave wave(kRate);
  for (int hertz : {32000, 20001, 0, -5}) {
    wave.SetTone(hertz);
    EXPECT_TRUE(AllSilent(Play(wave, 4800))) << hertz;
    EXPECT_TRUE(wave.Silent());
  }
  // Half the sample rate and above cannot be made at all: silence, not an alias.
  SquareWave slow(22050);
  slow.SetTone(15000);
  EXPECT_TRUE(AllSilent(Play(slow, 2205)));
  EXPECT_EQ(slow.Audible(11025), 0);
  EXPECT_EQ(slow.Audible(11024), 11024);
}

TEST(SquareWave, SoundOffIsSilenceAtOnce) {
  SquareWave wave(kRate);
  wave.SetTone(440);
  EXPECT_FALSE(AllSilent(Play(wave, 480)));
  wave.SetTone(0);
  EXPECT_TRUE(AllSilent(Play(wave, 480)));
}

TEST(SquareWave, TheBellIsShortAndGivesTheToneBack) {
  SquareWave wave(kRate);
  wave.RingBell();
  EXPECT_FALSE(wave.Silent());
  const auto bellSamples = static_cast<std::size_t>(SquareWave::kBellSeconds * kRate);
  const std::vector<float> bell = Play(wave, bellSamples);
  EXPECT_NEAR(SignChanges(bell), 2 * SquareWave::kBellHertz * SquareWave::kBellSeconds, 2);
  EXPECT_TRUE(wave.Silent());
  EXPECT_TRUE(AllSilent(Play(wave, 4800)));

  wave.SetTone(440);
  wave.RingBell();
  Play(wave, bellSamples);
  EXPECT_NEAR(SignChanges(Play(wave, kRate)), 880, 2) << "the tone sounds on after the bell";
}

TEST(SquareWave, StaysWithinItsAmplitude) {
  SquareWave wave(kRate, 0.25f);
  wave.SetTone(7902);
  for (float v : Play(wave, kRate)) EXPECT_LE(std::fabs(v), 0.25f * 1.0001f);
}

}  // namespace
}  // namespace tw
