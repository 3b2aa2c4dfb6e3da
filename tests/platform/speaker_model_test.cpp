#include "tests/platform/platform_fixture.h"

namespace tw::testing {
namespace {

using SpeakerTest = PlatformTest;
using Kind = SoundEvent::Kind;

// Records what the backend is asked to sound, and when.
class SoundSpy final : public Host {
 public:
  explicit SoundSpy(VirtualHost& inner) : inner_(inner) {}
  std::vector<std::string> calls;

  double Now() override { return inner_.Now(); }
  void Wait(const Frame& f, const WaitRequest& request, std::vector<InputEvent>& e) override {
    inner_.Wait(f, request, e);
  }
  void SoundOn(int hertz) override { calls.push_back("on " + std::to_string(hertz) + " at " + At()); }
  void SoundOff() override { calls.push_back("off at " + At()); }
  void Bell() override { calls.push_back("bell at " + At()); }

 private:
  std::string At() { return std::to_string(static_cast<int>(inner_.Now())); }
  VirtualHost& inner_;
};

TEST_F(SpeakerTest, ToneSoundsForItsTicksAndRestIsSilence) {
  speaker.Tone(440, 9.1f);
  EXPECT_DOUBLE_EQ(host.Now(), static_cast<double>(9.1f));
  EXPECT_EQ(host.sounding(), 0);
  speaker.Rest(0.5f);
  speaker.Tone(32000, 2);
  speaker.Bell();
  const double t1 = static_cast<double>(9.1f), t2 = t1 + 0.5;
  EXPECT_EQ(host.sounds(), (std::vector<SoundEvent>{{Kind::Tone, 440, 9.1f, 0},
                                                    {Kind::Rest, 0, 0.5f, t1},
                                                    {Kind::Tone, 32000, 2, t2},
                                                    {Kind::Bell, 0, 0, t2 + 2}}));
}

TEST_F(SpeakerTest, TheBackendSoundsOnlyWhileTheToneLasts) {
  SoundSpy spy(host);
  PlatformModels models(spy);
  models.speaker.Tone(1047, 4);
  models.speaker.Rest(3);
  models.speaker.Tone(0, 2);  // no frequency: silence
  models.speaker.Bell();
  EXPECT_EQ(spy.calls, (std::vector<std::string>{"on 1047 at 0", "off at 4", "bell at 9"}));
}

TEST_F(SpeakerTest, KeysPressedDuringAToneWaitInTheBuffer) {
  host.PushKeyAt(2, "p");
  host.PushKeyAt(3, "o");
  speaker.Tone(262, 10);
  EXPECT_EQ(host.Now(), 10);
  EXPECT_EQ(keyboard.waiting(), 2u);
  EXPECT_EQ(keyboard.WaitKey(), "p");
  EXPECT_EQ(keyboard.WaitKey(), "o");
}

TEST_F(SpeakerTest, DurationsThatAreNotPositiveTakeNoTime) {
  for (const float ticks : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
    speaker.Tone(440, ticks);
    speaker.Rest(ticks);
  }
  EXPECT_EQ(host.Now(), 0);
  EXPECT_EQ(host.sounding(), 0);
  EXPECT_EQ(host.sounds().size(), 8u);
}

TEST_F(SpeakerTest, ClosingTheWindowDuringAToneSilencesIt) {
  host.PushClose();
  EXPECT_THROW(speaker.Tone(440, 18), WindowClosed);
  EXPECT_EQ(host.sounding(), 0);
}

}  // namespace
}  // namespace tw::testing
