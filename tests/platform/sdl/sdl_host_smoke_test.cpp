// The SDL backend end to end on SDL's dummy video and audio drivers: the
// window, a picture, keys pushed as SDL events, a tone and the close.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/sdl/sdl_host.h"
#include "platform/window_closed.h"

namespace tw {
namespace {

class SdlHostSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without them SDL would quietly take whatever display and sound it finds.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host_ = std::make_unique<SdlHost>();
    frame_.width = 640;
    frame_.height = 350;
    frame_.cellHeight = 14;
    frame_.pixels = pixels_.data();
    frame_.palette[0] = {0x00, 0x00, 0xAA};
    frame_.palette[15] = {0xFF, 0xFF, 0xFF};
    frame_.version = 1;
  }

  // Text in colour 15 at a text cell, from the compiled-in glyphs.
  void Write(int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::uint8_t* glyph = Glyph8x14(static_cast<unsigned char>(text[i]));
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
          const int px = (column - 1 + static_cast<int>(i)) * 8 + x, py = (row - 1) * 14 + y;
          pixels_[static_cast<std::size_t>(py * 640 + px)] = (glyph[y] & (0x80 >> x)) ? 15 : 0;
        }
    }
    ++frame_.version;
  }

  static void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  std::vector<std::string> WaitForKeys() {
    std::vector<InputEvent> events;
    host_->Wait(frame_, WaitRequest{std::nullopt, true, 0}, events);
    std::vector<std::string> keys;
    for (const InputEvent& e : events) keys.push_back(e.key);
    return keys;
  }

  std::unique_ptr<SdlHost> host_;
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(640 * 350, 0);
  Frame frame_;
};

TEST_F(SdlHostSmoke, ShowsTheFrameScaledAndOnlyWhenItChanged) {
  EXPECT_STREQ(SDL_GetWindowTitle(host_->window()), "TALERWERK");
  EXPECT_TRUE(SDL_GetWindowFlags(host_->window()) & SDL_WINDOW_RESIZABLE);
  Write(1, 1, "\xdb TALERWERK");  // a full block in the first cell
  std::vector<InputEvent> events;
  host_->Wait(frame_, WaitRequest{host_->Now(), false, 0}, events);
  EXPECT_EQ(host_->presents(), 1u);
  // The window's own first events may ask for the picture once more.
  host_->Wait(frame_, WaitRequest{host_->Now(), false, 0}, events);
  EXPECT_TRUE(events.empty());
  const std::uint64_t shown = host_->presents();

  SDL_Surface* surface = SDL_GetWindowSurface(host_->window());
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  const auto pixel = [&](int x, int y) {
    Uint8 r, g, b;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  };
  const ScreenRect rect = DestinationRect(surface->w, surface->h);
  // The block's middle is white; the middle of the picture is the background.
  EXPECT_EQ(pixel(rect.x + rect.w * 4 / 640, rect.y + rect.h * 7 / 350), 0xFFFFFF);
  EXPECT_EQ(pixel(rect.x + rect.w / 2, rect.y + rect.h / 2), 0x0000AA);

  host_->Wait(frame_, WaitRequest{host_->Now(), false, 0}, events);
  host_->Wait(frame_, WaitRequest{host_->Now() + 0.01, false, 0}, events);
  EXPECT_EQ(host_->presents(), shown) << "an unchanged frame is not shown again";
  Write(2, 1, "!");
  host_->Wait(frame_, WaitRequest{host_->Now() + 0.01, false, 0}, events);
  EXPECT_EQ(host_->presents(), shown + 1);
  frame_.cursorVisible = true;
  host_->Wait(frame_, WaitRequest{host_->Now() + 0.01, false, 0}, events);
  EXPECT_EQ(host_->presents(), shown + 2) << "a cursor that appears is a change";
}

TEST_F(SdlHostSmoke, KeysArriveAsThePcDeliveredThem) {
  PushText("ü");
  EXPECT_EQ(WaitForKeys(), std::vector<std::string>{"\x81"});
  PushKey(SDLK_F1);
  EXPECT_EQ(WaitForKeys(), std::vector<std::string>{std::string("\0;", 2)});
  // A letter comes once, as its text; the key-down of a typing key adds nothing.
  PushKey(SDLK_f);
  PushText("f");
  EXPECT_EQ(WaitForKeys(), std::vector<std::string>{"f"});
  // Alt alone ends a pause and enters nothing; what is typed while it is held is no key.
  PushKey(SDLK_LALT, KMOD_LALT);
  PushText("f");
  EXPECT_EQ(WaitForKeys(), std::vector<std::string>{""});
  PushKey(SDLK_LALT, KMOD_NONE, SDL_KEYUP);
  PushText("x");
  EXPECT_EQ(WaitForKeys(), std::vector<std::string>{"x"});
  PushKey(SDLK_RETURN);
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(WaitForKeys(), (std::vector<std::string>{"\r", "\x1b"}));
}

TEST_F(SdlHostSmoke, ATimedWaitLastsUntilItsDeadline) {
  std::vector<InputEvent> events;
  host_->SoundOn(440);
  EXPECT_TRUE(host_->audio().open());
  EXPECT_FALSE(host_->audio().silent()) << "the dummy driver was asked for, so there is no complaint";
  const double start = host_->Now();
  host_->Wait(frame_, WaitRequest{start + 0.5, false, 0}, events);  // 27 ms
  EXPECT_GE(host_->Now(), start + 0.5);
  EXPECT_TRUE(events.empty());
  host_->SoundOff();
  host_->Bell();
  host_->SoundOn(32000);
  host_->SoundOff();
}

TEST_F(SdlHostSmoke, ClosingTheWindowEndsEveryWait) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  PushText("a");
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  std::vector<InputEvent> events;
  EXPECT_THROW(host_->Wait(frame_, WaitRequest{std::nullopt, true, 0}, events), WindowClosed);
  EXPECT_THROW(host_->Wait(frame_, WaitRequest{host_->Now(), false, 0}, events), WindowClosed);
}

TEST(SdlAudio, ASilentDeviceClosesAndTheNextSoundOpensItAgain) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio(0);  // closes as soon as it is silent
  EXPECT_FALSE(audio.open());
  audio.SetTone(32000);
  EXPECT_FALSE(audio.open()) << "a tone above hearing needs no device";
  audio.SetTone(440);
  ASSERT_TRUE(audio.open());
  EXPECT_EQ(audio.MsUntilSilentClose(), -1) << "never while a tone sounds";
  audio.CloseWhenSilent();
  EXPECT_TRUE(audio.open());
  audio.SetTone(0);
  EXPECT_EQ(audio.MsUntilSilentClose(), 0);
  audio.CloseWhenSilent();
  EXPECT_FALSE(audio.open());
  audio.RingBell();
  EXPECT_TRUE(audio.open());
  EXPECT_GT(audio.MsUntilSilentClose(), 0) << "the bell sounds on for a while";
  audio.SetTone(0);
  EXPECT_TRUE(audio.open());
  EXPECT_FALSE(audio.silent());
}

}  // namespace
}  // namespace tw
