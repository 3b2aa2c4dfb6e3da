// Composing a frame into window pixels, without a window: the whole picture
// and the typical change of one text row, at the default window sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/screen_model.h"
#include "platform/sdl/frame_composer.h"

namespace {

struct Setup {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 350, 0);
  tw::Frame frame;
  std::vector<std::uint32_t> window;
  tw::PixelTarget target;
  explicit Setup(int width) : window(static_cast<std::size_t>(width * width * 3 / 4)) {
    frame.width = 640;
    frame.height = 350;
    frame.cellHeight = 14;
    frame.pixels = pixels.data();
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = static_cast<std::uint8_t>(i % 16);
    target = {window.data(), width, width * 3 / 4, width, tw::ChannelShifts{}};
  }
};

void BM_ComposeWholePicture(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  tw::FrameComposer composer;
  for (auto _ : state) benchmark::DoNotOptimize(composer.Compose(s.frame, s.target, true));
}
BENCHMARK(BM_ComposeWholePicture)->Arg(960)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

void BM_ComposeOneTextRow(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  tw::FrameComposer composer;
  composer.Compose(s.frame, s.target, true);
  std::uint8_t colour = 0;
  for (auto _ : state) {
    colour = static_cast<std::uint8_t>((colour + 1) & 15);
    for (int y = 336; y < 350; ++y)
      for (int x = 0; x < 80; ++x) s.pixels[static_cast<std::size_t>(y * 640 + x)] = colour;
    ++s.frame.version;
    benchmark::DoNotOptimize(composer.Compose(s.frame, s.target, false));
  }
}
BENCHMARK(BM_ComposeOneTextRow)->Arg(960)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

// A full text screen of the wide layout whose background colour changes:
// every pixel of colour 0 changes its colour, so the whole picture is redone.
void BM_ComposeTextScreenNewBackground(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  tw::ScreenModel screen;
  screen.ShowPage(0);
  screen.SetColours(15, 9);
  for (int row = 1; row <= 24; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(
        "Row " + std::to_string(row) + ": the quick brown fox jumps over the lazy dog 0123456789", false);
  }
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width * width * 3 / 4));
  const tw::PixelTarget target{window.data(), width, width * 3 / 4, width, tw::ChannelShifts{}};
  tw::FrameComposer composer;
  int background = 0;
  for (auto _ : state) {
    screen.SetColours(std::nullopt, background++ % 2 ? 1 : 9);
    benchmark::DoNotOptimize(composer.Compose(screen.CurrentFrame(), target, false));
  }
}
BENCHMARK(BM_ComposeTextScreenNewBackground)->Arg(960)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
