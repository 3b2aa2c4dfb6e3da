// The SDL backend's budgets, measured in a real window (run it on a desktop
// or under Xvfb): start to the first picture, resident memory, composing and
// showing a frame, and the CPU that a waiting and a polling game cost.
//
//   xvfb-run -s "-screen 0 1280x1024x24" build/bench/sdl/sdl_budget_bench [seconds]
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_models.h"
#include "platform/sdl/sdl_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string StatusLine(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return line;
  return std::string(key) + " ?";
}

long Threads() {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Milliseconds from the process's start (exec) to now, at 10 ms resolution.
double MsSinceExec() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double startTicks = std::stod(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Stats {
  double mean = 0, median = 0, p95 = 0;
};

Stats Summary(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  return {sum / static_cast<double>(ms.size()), ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

// A key pushed from another thread after `seconds`: ends a wait without a deadline.
std::thread KeyAfter(double seconds) {
  return std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.text[0] = 'x';
    SDL_PushEvent(&e);
  });
}

void DrawMenu(tw::ScreenModel& screen, int variant) {
  for (int row = 1; row <= 24; ++row) {
    screen.MoveCursor(row, 1);
    std::string text =
        "Row " + std::to_string(row) + ": TALERWERK \xdb\xb2\xb1\xb0 variant " + std::to_string(variant);
    text.resize(70, '.');
    screen.WriteText(text, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point mainStart = Clock::now();
  const double execToMain = MsSinceExec();
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;

  tw::SdlHost host;
  const double windowOpen = MsSince(mainStart);
  tw::PlatformModels models(host);
  tw::ScreenModel& screen = models.screen;
  screen.ShowPage(0);
  screen.SetColours(15, 9);
  screen.ClearScreen();
  DrawMenu(screen, 0);
  host.Present(screen.CurrentFrame());
  const double firstPicture = MsSince(mainStart);
  std::vector<tw::InputEvent> events;
  host.Wait(screen.CurrentFrame(), tw::WaitRequest{host.Now(), false, 0}, events);  // asks for the sound device
  const double firstWait = MsSince(mainStart);
  int w = 0, h = 0;
  SDL_GetWindowSize(host.window(), &w, &h);
  std::printf("video driver %s, audio %s, window %d x %d\n", SDL_GetCurrentVideoDriver(),
              host.audio().silent() ? "none (dummy driver)" : SDL_GetCurrentAudioDriver(), w, h);
  std::printf(
      "start to first picture: %.1f ms from main (window open after %.1f ms; %.0f ms from exec to main); "
      "sound device asked for by %.1f ms\n",
      firstPicture, windowOpen, execToMain, firstWait);

  // Composing and showing: a frame with one changed text row, and a whole
  // new picture. The same frames composed into memory of the window's size
  // tell how much of a frame the window system takes.
  std::vector<std::uint32_t> memory(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const tw::PixelTarget inMemory{memory.data(), w, h, w, tw::ChannelShifts{}};
  tw::FrameComposer composer;
  composer.Compose(screen.CurrentFrame(), inMemory, true);
  const auto timeFrames = [&](const char* what, auto change) {
    const int n = 200;
    const std::uint64_t shown = host.presents();
    std::vector<double> shows, composes;
    for (int i = 0; i < n; ++i) {
      change(i);
      Clock::time_point t = Clock::now();
      host.Present(screen.CurrentFrame());
      shows.push_back(MsSince(t));
      t = Clock::now();
      composer.Compose(screen.CurrentFrame(), inMemory, false);
      composes.push_back(MsSince(t));
    }
    const Stats show = Summary(shows), compose = Summary(composes);
    std::printf(
        "compose and show, %s: %.3f ms a frame, median %.3f, 95th percentile %.3f (%llu shown); "
        "composing alone %.3f, median %.3f, 95th percentile %.3f\n",
        what, show.mean, show.median, show.p95, static_cast<unsigned long long>(host.presents() - shown),
        compose.mean, compose.median, compose.p95);
  };
  timeFrames("one text row changed", [&](int i) {
    screen.MoveCursor(25, 1);
    screen.WriteText("Score " + std::to_string(i), false);
  });
  timeFrames("whole picture (background colour)",
             [&](int i) { screen.SetColours(std::nullopt, i % 2 ? 1 : 9); });
  timeFrames("whole picture (layout switch)", [&](int i) {
    if (i % 2) {
      screen.ShowPage(0);
      screen.SetTextColumns(40);
    } else {
      screen.ShowPage(1);
    }
    DrawMenu(screen, i);
  });
  {
    // The window system alone: the whole window sent as it is.
    std::vector<double> sends;
    for (int i = 0; i < 200; ++i) {
      const Clock::time_point t = Clock::now();
      SDL_UpdateWindowSurface(host.window());
      sends.push_back(MsSince(t));
    }
    const Stats send = Summary(sends);
    std::printf("showing the whole window alone: %.3f ms, median %.3f, 95th percentile %.3f\n", send.mean,
                send.median, send.p95);
  }
  std::printf("resident memory: %s, peak %s, threads %ld\n", StatusLine("VmRSS:").c_str() + 6,
              StatusLine("VmHWM:").c_str() + 6, Threads());

  // A game that waits for a key with nothing happening.
  {
    std::thread key = KeyAfter(seconds);
    const double cpu = CpuSeconds();
    const Clock::time_point t = Clock::now();
    host.Wait(screen.CurrentFrame(), tw::WaitRequest{std::nullopt, true, 0}, events);
    key.join();
    std::printf("waiting for a key: %.2f %% of a core over %.1f s\n",
                100 * (CpuSeconds() - cpu) / (MsSince(t) / 1000), MsSince(t) / 1000);
  }
  // A game that only polls the host, drawing nothing between polls.
  {
    const double cpu = CpuSeconds();
    const Clock::time_point t = Clock::now();
    long polls = 0;
    const tw::Frame frame = screen.CurrentFrame();
    while (MsSince(t) < seconds * 1000) {
      host.Wait(frame, tw::WaitRequest{host.Now(), false, 0}, events);
      ++polls;
    }
    std::printf("empty polls of the host: %.2f %% of a core, %ld polls in %.1f s\n",
                100 * (CpuSeconds() - cpu) / (MsSince(t) / 1000), polls, MsSince(t) / 1000);
  }
  // The same through the keyboard model, as the game polls after a run:
  // from the second poll on it waits for the key.
  {
    std::thread key = KeyAfter(seconds);
    const double cpu = CpuSeconds();
    const Clock::time_point t = Clock::now();
    long polls = 0;
    while (models.keyboard.PollKey().empty()) ++polls;
    key.join();
    std::printf("PollKey without drawing: %.2f %% of a core, %ld empty polls in %.1f s\n",
                100 * (CpuSeconds() - cpu) / (MsSince(t) / 1000), polls, MsSince(t) / 1000);
  }
  // A one-second pause per step, as a run paces itself.
  {
    const double cpu = CpuSeconds();
    const Clock::time_point t = Clock::now();
    while (MsSince(t) < seconds * 1000) models.keyboard.PauseOrKey(1);
    std::printf("PauseOrKey(1) over and over: %.2f %% of a core\n",
                100 * (CpuSeconds() - cpu) / (MsSince(t) / 1000));
  }
  return 0;
}
