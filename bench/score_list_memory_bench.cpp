// The memory the score list takes, on lists of any size and of hostile
// content: shown as the player pages through its first screenfuls (and
// then closes the window), and read through whole when a run is recorded
// and its number chosen. The game's budget is 25 MB; the figures are
// printed, not checked:
//   build/bench/score_list_memory_bench [SCREENFULS]
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/keyboard.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/window_closed.h"
#include "records/plot_archive.h"
#include "records/score_list.h"

// Every allocation of the program is counted, so that the peak of what the
// heap holds can be told for each part.
namespace {
std::size_t heapNow = 0;
std::size_t heapPeak = 0;

void* Counted(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  heapNow += malloc_usable_size(p);
  if (heapNow > heapPeak) heapPeak = heapNow;
  return p;
}

void Uncounted(void* p) {
  if (p == nullptr) return;
  heapNow -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// A player who pages on through a number of screenfuls, then closes the
// window; the answer under the list is empty.
class PagingPlayer final : public tw::Keyboard {
 public:
  explicit PagingPlayer(long screenfuls) : left_(screenfuls) {}
  std::string WaitKey() override {
    if (left_-- <= 0) throw tw::WindowClosed();
    return " ";
  }
  std::string PollKey() override { return {}; }
  void PauseOrKey(int) override {}
  std::string ReadLine(std::string_view, bool) override { return {}; }

 private:
  long left_;
};

struct Figures {
  double megabytes;
  double milliseconds;
};

// The peak of the heap above what it held before, while `part` runs.
Figures Measure(const std::function<void()>& part) {
  const std::size_t before = heapNow;
  heapPeak = heapNow;
  const auto start = std::chrono::steady_clock::now();
  part();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {static_cast<double>(heapPeak - before) / 1e6, took.count()};
}

void WriteList(const std::filesystem::path& path, std::size_t bytes, const std::function<char(std::size_t)>& at) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string block(1 << 16, '\0');
  for (std::size_t done = 0; done < bytes;) {
    const std::size_t n = std::min(block.size(), bytes - done);
    for (std::size_t i = 0; i < n; ++i) block[i] = at(done + i);
    out.write(block.data(), static_cast<std::streamsize>(n));
    done += n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long screenfuls = argc > 1 ? std::atol(argv[1]) : 200;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("score_list_memory_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);

  const std::string line = "TEAM     06-15-1994 14:03  2    345  12 \r\n";
  struct List {
    const char* what;
    std::size_t bytes;
    std::function<char(std::size_t)> at;
  };
  const std::size_t mib = 1u << 20;
  const List lists[] = {
      {"score lines, 64 KiB", 64 * 1024, [&](std::size_t i) { return line[i % line.size()]; }},
      {"score lines, 64 MiB (over the read limit)", 64 * mib, [&](std::size_t i) { return line[i % line.size()]; }},
      {"CR bytes, 16 MiB", 16 * mib, [](std::size_t) { return '\r'; }},
      {"LF bytes, 16 MiB", 16 * mib, [](std::size_t) { return '\n'; }},
      {"tabs, 16 MiB", 16 * mib, [](std::size_t) { return '\t'; }},
      {"one line, 16 MiB", 16 * mib, [](std::size_t) { return 'x'; }},
      {"NUL bytes, 16 MiB", 16 * mib, [](std::size_t) { return '\0'; }},
  };
  std::printf("score list memory (peak heap above the game's own; the budget is 25 MB), %ld screenfuls shown\n",
              screenfuls);
  std::printf("%-45s %14s %14s\n", "Score file", "shown", "recorded into");
  for (const List& list : lists) {
    WriteList(dir / "Score", list.bytes, list.at);
    tw::VirtualPlatform platform;
    PagingPlayer player(screenfuls);
    tw::DirectoryFiles files(dir);
    tw::FilePager pager(files, platform.models.screen, player);
    tw::Game game{tw::Platform{platform.models.screen, player, platform.models.speaker, platform.clock, files, pager}};
    game.state.Language = "E";
    game.PlayerName = "TEAM";
    game.run.Level = 1;

    const Figures shown = Measure([&] {
      try {
        tw::ShowScoreList(game);
      } catch (const tw::WindowClosed&) {
      }
    });
    const Figures recorded = Measure([&] { tw::RecordRun(game); });
    std::printf("%-45s %6.2f MB %4.0f ms %6.2f MB %4.0f ms\n", list.what, shown.megabytes, shown.milliseconds,
                recorded.megabytes, recorded.milliseconds);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  }
  std::filesystem::remove_all(dir);
  return 0;
}
