// The class server's budgets, measured on the server itself over loopback
// with SQLite (printed, not asserted): recorded runs a second with 200
// clients at once, each recording replayed (goal: 2 000 a second, p99 under
// 100 ms); the score list of a class of 10 000 runs (20 ms); a chart PNG
// (15 ms); and the server's memory at that load (50 MB).
//
//   class_load_bench SERVER [CLIENTS] [SECONDS] [SERVER OPTION...]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/class/played_runs.h"
#include "tests/class/run_body.h"
#include "tests/class/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using tw::testing::KeyPlan;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The server's resident memory now and at its peak, in MB.
std::pair<double, double> Memory(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  double rss = 0, peak = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
  }
  return {rss, peak};
}

struct Load {
  std::vector<double> latencies;
  int errors = 0;
  double seconds = 0;
};

// `clients` threads, each on its own kept-alive connection, recording for
// `seconds` (or `total` runs in all).
Load Record(int port, const std::string& classPath, const std::vector<std::string>& archives, int clients,
            double seconds, int total, const std::string& keyPrefix) {
  std::atomic<int> sent = 0;
  std::mutex lock;
  Load load;
  const auto start = Clock::now();
  const auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_read_timeout(30, 0);
      std::vector<double> mine;
      int errors = 0;
      for (int i = 0;; ++i) {
        if (total > 0 ? sent.fetch_add(1) >= total : Clock::now() >= until) break;
        const std::string body = tw::testing::RunBody("Student " + std::to_string(c),
                                                      keyPrefix + std::to_string(c) + "-" + std::to_string(i),
                                                      archives[static_cast<std::size_t>(c + i) % archives.size()]);
        const auto t0 = Clock::now();
        const auto r = client.Post((classPath + "/api/runs").c_str(), body, "application/json");
        const auto t1 = Clock::now();
        if (!r || r->status != 201) {
          ++errors;
          continue;
        }
        mine.push_back(Ms(t1 - t0));
      }
      std::lock_guard g(lock);
      load.latencies.insert(load.latencies.end(), mine.begin(), mine.end());
      load.errors += errors;
    });
  }
  for (auto& t : threads) t.join();
  load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return load;
}

std::vector<double> Timed(httplib::Client& client, const std::string& path, const httplib::Headers& headers, int times,
                          std::size_t* bytes) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    const auto t0 = Clock::now();
    const auto r = client.Get(path.c_str(), headers);
    const auto t1 = Clock::now();
    if (!r || r->status != 200) {
      std::fprintf(stderr, "GET %s failed\n", path.c_str());
      return ms;
    }
    if (bytes) *bytes = r->body.size();
    ms.push_back(Ms(t1 - t0));
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: class_load_bench SERVER [CLIENTS] [SECONDS] [SERVER OPTION...]\n");
    return 2;
  }
  const std::string server = argv[1];
  const int clients = argc > 2 ? std::stoi(argv[2]) : 200;
  const double seconds = argc > 3 ? std::stod(argv[3]) : 10;
  std::vector<std::string> serverOptions(argv + std::min(argc, 4), argv + argc);

  const auto dir = std::filesystem::temp_directory_path() / ("tw_class_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "site");
  std::ofstream(dir / "site" / "index.html") << "<!DOCTYPE html>";
  const std::string db = (dir / "bench.sqlite").string();
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--db", db});
    return tw::testing::RunProgram(server, tw::testing::AsThisUser(args));
  };
  const auto addClass = [&](const std::string& name) {
    const auto r = cli({"class", "add", name});
    const std::size_t newline = r.out.find('\n');
    return std::pair(r.out.substr(0, newline), r.out.substr(newline + 1, r.out.size() - newline - 2));
  };

  // Archives of runs the game recorded, of all four levels.
  std::vector<std::string> archives;
  const std::pair<int, KeyPlan> plans[] = {
      {1, {0, 5, 60, 90}}, {1, {0, 5, 60, 70}}, {2, {0, 44, 20, 85}}, {3, {0, 55, 0, 100}}, {4, {0, 64, 0, 0}}};
  for (const auto& [level, plan] : plans) {
    const auto played = tw::testing::PlayThroughRunLoop(
        level, level > 2 ? tw::testing::NoAgreement() : std::vector<std::string>{}, tw::testing::PlanKeys(level, plan));
    if (played.archive) archives.push_back(*played.archive);
  }

  const auto [loadClass, loadTeacher] = addClass("Load");
  const auto [bigClass, bigTeacher] = addClass("Ten thousand");
  std::vector<std::string> args = {"--db", db, "--site", (dir / "site").string(), "--record-burst", "0"};
  args.insert(args.end(), serverOptions.begin(), serverOptions.end());
  tw::testing::ServerProcess process(server, args);
  if (!process.running()) {
    std::fprintf(stderr, "the server did not start: %s\n", process.errors().c_str());
    return 1;
  }
  const int port = process.port();
  const int pid = process.pid();
  std::printf("class server: %s %s\n", server.c_str(), serverOptions.empty() ? "" : "(with options)");
  for (const std::string& o : serverOptions) std::printf("  option %s\n", o.c_str());

  // Recordings under load.
  Record(port, loadClass, archives, clients, 1, 0, "warm-");
  const Load load = Record(port, loadClass, archives, clients, seconds, 0, "load-");
  const auto [rssLoad, peakLoad] = Memory(pid);
  const std::size_t recorded = load.latencies.size();
  std::printf("recordings, %d clients for %.1f s: %.0f a second (goal 2000), p50 %.2f ms, p99 %.2f ms (goal 100), "
              "max %.2f ms, %d errors\n",
              clients, load.seconds, static_cast<double>(load.latencies.size()) / load.seconds,
              Percentile(load.latencies, 0.5), Percentile(load.latencies, 0.99), Percentile(load.latencies, 1.0),
              load.errors);

  // A class of 10 000 runs.
  const Load fill = Record(port, bigClass, archives, 50, 1e9, 10000, "fill-");
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  std::size_t listBytes = 0;
  const auto list = Timed(client, bigClass + "/api/score", {}, 200, &listBytes);
  std::printf("score list of %zu runs (%zu bytes): median %.2f ms, p99 %.2f ms (goal 20)\n", fill.latencies.size(),
              listBytes, Percentile(list, 0.5), Percentile(list, 0.99));

  // A chart, as the teacher's page asks for it.
  const auto opened = client.Get(loadTeacher.c_str());
  const std::string cookie = opened ? opened->get_header_value("Set-Cookie") : "";
  const httplib::Headers session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  const std::string teacherPage = "/teacher/" + loadClass.substr(3) + "/";
  std::size_t pngBytes = 0;
  const auto chart = Timed(client, teacherPage + "chart/7.png", session, 200, &pngBytes);
  std::printf("chart PNG (%zu bytes): median %.2f ms, p99 %.2f ms (goal 15)\n", pngBytes, Percentile(chart, 0.5),
              Percentile(chart, 0.99));
  const auto table = Timed(client, teacherPage + "?sort=score&order=desc", session, 5, nullptr);
  std::printf("teacher's table of the %zu runs of the load class, sorted by score: median %.1f ms\n", recorded,
              Percentile(table, 0.5));

  const auto [rss, peak] = Memory(pid);
  std::printf("server memory: %.1f MB resident under the recording load (%.1f MB at its peak then; goal 50), "
              "%.1f MB at the end, %.1f MB at its peak overall\n",
              rssLoad, peakLoad, rss, peak);
  process.Stop();
  std::filesystem::remove_all(dir);
  return 0;
}
