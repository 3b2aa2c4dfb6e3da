// The class server for a district, measured on this machine over loopback
// (printed, not asserted): a thousand students recording runs at once
// through a proxy, against one, two and four server processes on one
// PostgreSQL database and one process on SQLite; then with one process
// killed and restarted every ten seconds, and with the database restarted.
// Goals: four processes at least three times the runs a second of one, p99
// under 200 ms, and no acknowledged run lost.
//
//   class_scale_bench SERVER POSTGRES_ADDRESS [OPTION...] -- RESTART_COMMAND...
//
// POSTGRES_ADDRESS: a cluster's maintenance database, where each phase makes
// a database of its own. RESTART_COMMAND restarts that cluster. Options:
//   --seconds N       each phase's length (default 60)
//   --students N      students recording at once (default 1000)
//   --classes N       the classes they are in (default 40)
//   --upstream N      connections the proxy keeps to each process (default 64)
//   --connections N   each process's connections to the database (default 8)
//   --phases A,B,…    of sqlite, pg1, pg2, pg4, kill, restart (default all)
//
// The proxy is the load generator's own, as a reverse proxy balances: each
// request goes to the next process in turn, on one of the connections it
// keeps to that process, and a request that meets a closed connection is
// sent to the next process at once (the process is passed over for a
// moment). A student whose run was not acknowledged (the proxy found no
// process, or a process answered 5xx) sends it again with the same key
// after a pause, until it is.
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/class/pg_db.h"
#include "app/class/sqlite_db.h"
#include "tests/class/pg_address.h"
#include "tests/class/played_runs.h"
#include "tests/class/run_body.h"
#include "tests/class/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using tw::testing::ServerProcess;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Settings {
  std::string server, postgres;
  std::vector<std::string> restart;
  double seconds = 60;
  int students = 1000, classes = 40, upstream = 64, connections = 8, coresPerProcess = 1;
  std::set<std::string> phases = {"sqlite", "pg1", "pg2", "pg4", "pinned1", "pinned2", "pinned4", "kill", "restart"};
};

// ---- The proxy -------------------------------------------------------------

class Proxy {
 public:
  Proxy(const std::vector<int>& ports, int perProcess) {
    for (const int port : ports) backends_.push_back(std::make_unique<Backend>(port, perProcess));
  }

  struct Answer {
    int status = 0;  // 0: no process answered
    std::string body;
  };

  Answer Post(const std::string& path, const std::string& body) {
    const std::size_t n = backends_.size();
    const std::size_t first = next_.fetch_add(1) % n;
    for (std::size_t tried = 0; tried < n; ++tried) {
      Backend& b = *backends_[(first + tried) % n];
      if (Clock::now() < Clock::time_point(Clock::duration(b.downUntil.load()))) continue;
      std::unique_ptr<httplib::Client> c = b.Take();
      const auto r = c->Post(path.c_str(), body, "application/json");
      if (!r) {
        // A closed connection or a refused one: the process is passed over
        // for a moment, and the request goes to the next.
        b.downUntil = (Clock::now() + std::chrono::milliseconds(250)).time_since_epoch().count();
        b.Give(nullptr);
        ++failovers_;
        continue;
      }
      b.Give(std::move(c));
      return {r->status, r->body};
    }
    return {};
  }
  long failovers() const { return failovers_; }

 private:
  // A process's connections, lent in the order they were asked for: a
  // request waits its turn behind those that came before it, as in a
  // proxy's queue, and none is passed over for ever.
  struct Backend {
    Backend(int p, int size) : port(p), size(size) {}
    std::unique_ptr<httplib::Client> Take() {
      {
        std::unique_lock lock(mutex);
        if (out < size && waiting.empty()) {
          ++out;
        } else {
          Waiter me;
          waiting.push_back(&me);
          me.turn.wait(lock, [&] { return me.go; });  // handed a place that another gave back
        }
        if (!idle.empty()) {
          auto c = std::move(idle.back());
          idle.pop_back();
          return c;
        }
      }
      auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
      c->set_keep_alive(true);
      c->set_tcp_nodelay(true);  // as a proxy sets it: no request waits for the last one's acknowledgement
      c->set_connection_timeout(1, 0);
      c->set_read_timeout(15, 0);
      c->set_write_timeout(5, 0);
      return c;
    }
    void Give(std::unique_ptr<httplib::Client> c) {
      std::lock_guard lock(mutex);
      if (c) idle.push_back(std::move(c));
      if (waiting.empty()) {
        --out;
        return;
      }
      Waiter* next = waiting.front();
      waiting.pop_front();
      next->go = true;
      next->turn.notify_one();
    }
    struct Waiter {
      std::condition_variable turn;
      bool go = false;
    };
    int port, size;
    std::atomic<Clock::rep> downUntil{0};
    std::mutex mutex;
    std::deque<Waiter*> waiting;
    std::vector<std::unique_ptr<httplib::Client>> idle;
    int out = 0;
  };
  std::vector<std::unique_ptr<Backend>> backends_;
  std::atomic<std::size_t> next_{0};
  std::atomic<long> failovers_{0};
};

// ---- CPU, to tell where the time went -------------------------------------

struct CpuSample {
  double machine = 0;  // busy seconds of all cores
  double self = 0;     // this program's
  Clock::time_point at;
};

CpuSample SampleCpu() {
  CpuSample s;
  s.at = Clock::now();
  std::ifstream stat("/proc/stat");
  std::string cpu;
  double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  s.machine = (user + nice + system + irq + softirq + steal) / tick;
  rusage me{};
  ::getrusage(RUSAGE_SELF, &me);
  s.self = static_cast<double>(me.ru_utime.tv_sec + me.ru_stime.tv_sec) +
           static_cast<double>(me.ru_utime.tv_usec + me.ru_stime.tv_usec) / 1e6;
  return s;
}

double ProcessCpu(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t paren = text.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream rest(text.substr(paren + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Every PostgreSQL process of the machine: the cluster's server and its sessions.
std::vector<pid_t> PostgresProcesses() {
  std::vector<pid_t> pids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    if (command == "postgres") pids.push_back(std::stoi(name));
  }
  return pids;
}

double PostgresCpu() {
  double total = 0;
  for (const pid_t pid : PostgresProcesses()) total += ProcessCpu(pid);
  return total;
}

// The cores a thread (0: the calling one) or a process may run on; none: all.
void RunOn(pid_t who, const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int n = static_cast<int>(std::thread::hardware_concurrency());
  for (int c = 0; c < n; ++c)
    if (cores.empty() || std::find(cores.begin(), cores.end(), c) != cores.end()) CPU_SET(c, &set);
  ::sched_setaffinity(who, sizeof set, &set);
}

// ---- One phase ---------------------------------------------------------------

enum class Fault { None, KillEveryTenSeconds, RestartDatabase };

struct Phase {
  std::string name;
  bool sqlite = false;
  int processes = 1;
  Fault fault = Fault::None;
  bool pinned = false;  // each process on cores of its own, as on a machine of its own
};

// A server started with the calling thread's cores narrowed to `cores`,
// which the process and all its threads inherit.
std::unique_ptr<ServerProcess> StartOn(const std::vector<int>& cores, const std::string& server,
                                       const std::vector<std::string>& args, const std::string& listen) {
  cpu_set_t before;
  ::sched_getaffinity(0, sizeof before, &before);
  if (!cores.empty()) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cores) CPU_SET(c, &set);
    ::sched_setaffinity(0, sizeof set, &set);
  }
  auto process = std::make_unique<ServerProcess>(server, args, listen);
  ::sched_setaffinity(0, sizeof before, &before);
  return process;
}

struct Acknowledged {
  int classIndex;
  std::string key;
  long number;
  std::size_t archiveSize;
};

int RunCommand(const std::vector<std::string>& argv) {
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = tw::testing::Spawn(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()), devnull, 2);
  ::close(devnull);
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Bench {
 public:
  Bench(Settings s, std::filesystem::path dir) : s_(std::move(s)), dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_ / "site");
    std::ofstream(dir_ / "site" / "index.html") << "<!DOCTYPE html>";
    const std::pair<int, tw::testing::KeyPlan> plans[] = {
        {1, {0, 5, 60, 90}}, {1, {0, 5, 60, 70}}, {2, {0, 44, 20, 85}}, {3, {0, 55, 0, 100}}, {4, {0, 64, 0, 0}}};
    for (const auto& [level, plan] : plans) {
      const auto played =
          tw::testing::PlayThroughRunLoop(level, level > 2 ? tw::testing::NoAgreement() : std::vector<std::string>{},
                                          tw::testing::PlanKeys(level, plan));
      if (played.archive) {
        archives_.push_back(*played.archive);
        encoded_.push_back(tw::testing::Base64(*played.archive));
      }
    }
  }

  void Run(const Phase& phase) {
    const std::string db = FreshDatabase(phase);
    std::vector<std::string> codes;
    for (int c = 0; c < s_.classes; ++c) {
      const auto r = tw::testing::RunProgram(
          s_.server, tw::testing::AsThisUser({"--db", db, "class", "add", "Class " + std::to_string(c)}));
      if (r.status != 0) {
        std::fprintf(stderr, "class add failed: %s\n", r.err.c_str());
        return;
      }
      codes.push_back(r.out.substr(0, r.out.find('\n')));
    }

    // The processes, each at a port of its own that it keeps across restarts.
    const std::vector<std::string> args = {"--db",           db,  "--site",           (dir_ / "site").string(),
                                           "--record-burst", "0", "--db-connections", std::to_string(s_.connections)};
    std::vector<std::unique_ptr<ServerProcess>> processes;
    std::vector<int> ports;
    // Pinned: the first cores are the server processes', as many as four
    // would have, each its own; PostgreSQL and the students have the rest
    // (the postmaster's sessions inherit its cores), whatever the count.
    const int n = static_cast<int>(std::thread::hardware_concurrency());
    const int reserved = std::min(n - 1, 4 * s_.coresPerProcess);
    const auto coresOf = [&](int p) {
      std::vector<int> cores;
      for (int c = 0; phase.pinned && c < s_.coresPerProcess; ++c)
        cores.push_back((p * s_.coresPerProcess + c) % reserved);
      return cores;
    };
    std::vector<int> others;
    for (int c = reserved; phase.pinned && c < n; ++c) others.push_back(c);
    RunOn(0, others);
    for (const pid_t pid : PostgresProcesses()) RunOn(pid, others);
    for (int p = 0; p < phase.processes; ++p) {
      processes.push_back(StartOn(coresOf(p), s_.server, args, "127.0.0.1:0"));
      if (!processes.back()->running()) {
        std::fprintf(stderr, "a server did not start: %s\n", processes.back()->errors().c_str());
        return;
      }
      ports.push_back(processes.back()->port());
    }
    Proxy proxy(ports, s_.upstream);

    std::atomic<bool> issuing = true, giveUp = false;
    std::atomic<long> failedAttempts = 0, retriedRuns = 0, unexpected = 0, unacknowledged = 0;
    std::mutex lock;
    std::vector<double> latencies;
    std::vector<Acknowledged> acknowledged;
    const auto start = Clock::now();
    const auto measureFrom = start + std::chrono::seconds(3);
    const auto measureTo =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s_.seconds));
    std::atomic<long> measured = 0;

    std::vector<std::thread> students;
    for (int st = 0; st < s_.students; ++st) {
      students.emplace_back([&, st] {
        const int cls = st % s_.classes;
        const std::string path = codes[static_cast<std::size_t>(cls)] + "/api/runs";
        std::vector<double> mine;
        std::vector<Acknowledged> acks;
        for (int i = 0; issuing; ++i) {
          const std::size_t a = static_cast<std::size_t>(st + i) % archives_.size();
          const std::string key = "s" + std::to_string(st) + "-" + std::to_string(i);
          const std::string body = "{\"name\":\"Student " + std::to_string(st) + "\",\"key\":\"" + key +
                                   "\",\"archive\":\"" + encoded_[a] + "\"}";
          const auto t0 = Clock::now();
          int attempts = 0;
          bool done = false, refused = false;
          for (int pause = 10; !giveUp; pause = std::min(pause * 2, 200)) {
            const Proxy::Answer r = proxy.Post(path, body);
            ++attempts;
            if (r.status == 200 || r.status == 201) {
              const auto answer = nlohmann::json::parse(r.body, nullptr, false);
              acks.push_back({cls, key, answer.value("number", -1L), archives_[a].size()});
              done = true;
              break;
            }
            if (r.status != 0 && r.status < 500 && r.status != 429) {
              refused = true;  // a refusal that no retry changes
              break;
            }
            ++failedAttempts;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
          }
          const auto t1 = Clock::now();
          if (!done) {
            ++(refused ? unexpected : unacknowledged);
            continue;
          }
          if (attempts > 1) ++retriedRuns;
          if (t0 >= measureFrom && t1 <= measureTo) {
            mine.push_back(Seconds(t1 - t0) * 1000);
            ++measured;
          }
        }
        std::lock_guard g(lock);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
        acknowledged.insert(acknowledged.end(), acks.begin(), acks.end());
      });
    }

    // The faults, on their clock.
    int kills = 0;
    double restartSeconds = 0;
    const CpuSample cpu0 = [&] {
      std::this_thread::sleep_until(measureFrom);
      return SampleCpu();
    }();
    double serverCpu0 = 0;
    for (auto& p : processes) serverCpu0 += ProcessCpu(p->pid());
    const double postgresCpu0 = phase.sqlite ? 0 : PostgresCpu();
    double killedCpu = 0;
    bool restarted = false;
    while (Clock::now() < measureTo) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const double t = Seconds(Clock::now() - start);
      if (phase.fault == Fault::KillEveryTenSeconds && t >= 10.0 * (kills + 1) && Clock::now() < measureTo) {
        const std::string listen = "127.0.0.1:" + std::to_string(processes[0]->port());
        killedCpu += ProcessCpu(processes[0]->pid());
        processes[0]->Stop(SIGKILL);
        processes[0] = StartOn(coresOf(0), s_.server, args, listen);
        ++kills;
      }
      if (phase.fault == Fault::RestartDatabase && !restarted && t >= s_.seconds / 3) {
        const auto r0 = Clock::now();
        if (RunCommand(s_.restart) != 0) std::fprintf(stderr, "the database's restart failed\n");
        restartSeconds = Seconds(Clock::now() - r0);
        restarted = true;
      }
    }
    const CpuSample cpu1 = SampleCpu();
    double serverCpu1 = killedCpu;
    for (auto& p : processes) serverCpu1 += ProcessCpu(p->pid());
    const double postgresCpu1 = phase.sqlite ? 0 : PostgresCpu();

    // The runs under way are seen through; no new ones.
    issuing = false;
    std::thread deadline([&] {
      for (int i = 0; i < 300 && !giveUp; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      giveUp = true;
    });
    for (auto& t : students) t.join();
    giveUp = true;
    deadline.join();

    const double window = Seconds(measureTo - measureFrom);
    const double cpuWindow = Seconds(cpu1.at - cpu0.at);
    std::printf(
        "%-30s %7.0f runs/s  p50 %6.1f ms  p99 %6.1f ms  max %7.1f ms  failed attempts %ld, retried runs %ld, "
        "refused %ld\n",
        Title(phase).c_str(), static_cast<double>(measured) / window, Percentile(latencies, 0.5),
        Percentile(latencies, 0.99), Percentile(latencies, 1.0), failedAttempts.load(), retriedRuns.load(),
        unexpected.load());
    std::printf(
        "%-30s cores busy: %.1f the server processes, %.1f PostgreSQL, %.1f the students and proxy; %.1f the "
        "whole machine\n",
        "", (serverCpu1 - serverCpu0) / cpuWindow, (postgresCpu1 - postgresCpu0) / cpuWindow,
        (cpu1.self - cpu0.self) / cpuWindow, (cpu1.machine - cpu0.machine) / cpuWindow);
    if (phase.fault == Fault::KillEveryTenSeconds)
      std::printf("%-30s %d processes killed with SIGKILL and restarted; the proxy passed over a process %ld times\n",
                  "", kills, proxy.failovers());
    if (phase.fault == Fault::RestartDatabase)
      std::printf("%-30s the database restarted in %.1f s\n", "", restartSeconds);
    Verify(db, codes, acknowledged, unacknowledged);
    for (auto& p : processes) p->Stop();
    RunOn(0, {});
    for (const pid_t pid : PostgresProcesses()) RunOn(pid, {});
  }

 private:
  std::string Title(const Phase& phase) const {
    std::string t = phase.sqlite ? "SQLite, 1 process"
                                 : "PostgreSQL, " + std::to_string(phase.processes) +
                                       (phase.processes == 1 ? " process" : " processes");
    if (phase.pinned)
      t += ", " + std::to_string(s_.coresPerProcess) + (s_.coresPerProcess == 1 ? " core each" : " cores each");
    if (phase.fault == Fault::KillEveryTenSeconds) t += ", kills";
    if (phase.fault == Fault::RestartDatabase) t += ", db restart";
    return t;
  }

  std::string FreshDatabase(const Phase& phase) {
    const std::string name = "bench_" + phase.name;
    if (phase.sqlite) {
      const auto file = dir_ / (name + ".sqlite");
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
      return file.string();
    }
    tw::classroom::PgConnection c(s_.postgres);
    c.Execute(("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str());
    c.Execute(("CREATE DATABASE " + name).c_str());
    return tw::testing::WithDatabase(s_.postgres, name);
  }

  // Every acknowledged run is stored once, under its number, whole; each
  // class's numbers are every one from 1 to its last.
  void Verify(const std::string& db, const std::vector<std::string>& codes, const std::vector<Acknowledged>& acks,
              long unacknowledged) {
    struct Stored {
      long number;
      long size;
    };
    std::map<std::pair<long, std::string>, Stored> stored;  // by class id and key
    std::map<long, long> lastNumber;                        // by class id
    std::map<std::string, long> idOf;                       // by code
    const char* runsSql =
        "SELECT r.class_id, r.idempotency_key, r.number, length(a.bytes) FROM runs r"
        " JOIN archives a ON a.class_id = r.class_id AND a.number = r.number";
    const char* classesSql = "SELECT id, code, last_number FROM classes";
    if (db.rfind("postgresql://", 0) == 0) {
      tw::classroom::PgConnection c(db);
      const auto runs = c.Run(runsSql);
      for (int i = 0; i < runs.rows(); ++i)
        stored[{static_cast<long>(runs.Int(i, 0)), runs.Bytes(i, 1)}] = {static_cast<long>(runs.Int(i, 2)),
                                                                         static_cast<long>(runs.Int(i, 3))};
      const auto classes = c.Run(classesSql);
      for (int i = 0; i < classes.rows(); ++i) {
        idOf["/c/" + classes.Bytes(i, 1)] = static_cast<long>(classes.Int(i, 0));
        lastNumber[static_cast<long>(classes.Int(i, 0))] = static_cast<long>(classes.Int(i, 2));
      }
    } else {
      tw::classroom::Connection c(db);
      auto runs = c.Prepare(runsSql);
      while (runs.Step())
        stored[{static_cast<long>(runs.Int(0)), runs.Text(1)}] = {static_cast<long>(runs.Int(2)),
                                                                  static_cast<long>(runs.Int(3))};
      auto classes = c.Prepare(classesSql);
      while (classes.Step()) {
        idOf["/c/" + classes.Text(1)] = static_cast<long>(classes.Int(0));
        lastNumber[static_cast<long>(classes.Int(0))] = static_cast<long>(classes.Int(2));
      }
    }
    long lost = 0, wrongNumber = 0, notWhole = 0, gaps = 0, twice = 0;
    std::set<std::pair<long, long>> numbers;
    for (const Acknowledged& a : acks) {
      const long id = idOf[codes[static_cast<std::size_t>(a.classIndex)]];
      const auto it = stored.find({id, a.key});
      if (it == stored.end()) {
        ++lost;
        continue;
      }
      if (it->second.number != a.number) ++wrongNumber;
      if (static_cast<std::size_t>(it->second.size) != a.archiveSize) ++notWhole;
      if (!numbers.insert({id, a.number}).second) ++twice;
    }
    std::map<long, std::vector<long>> byClass;
    for (const auto& [where, s] : stored) byClass[where.first].push_back(s.number);
    for (auto& [id, list] : byClass) {
      std::sort(list.begin(), list.end());
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] != static_cast<long>(i + 1)) {
          ++gaps;
          break;
        }
      if (static_cast<long>(list.size()) != lastNumber[id]) ++gaps;
    }
    std::printf(
        "%-30s %zu runs acknowledged: %ld lost, %ld under another number, %ld not whole, %ld numbers given "
        "twice, %ld classes with a gap; %zu stored, %ld never acknowledged\n",
        "", acks.size(), lost, wrongNumber, notWhole, twice, gaps, stored.size(), unacknowledged);
    std::fflush(stdout);
  }

  Settings s_;
  std::filesystem::path dir_;
  std::vector<std::string> archives_, encoded_;
};

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  int i = 1;
  if (argc < 3) {
    std::fprintf(stderr, "usage: class_scale_bench SERVER POSTGRES_ADDRESS [OPTION...] -- RESTART_COMMAND...\n");
    return 2;
  }
  s.server = argv[i++];
  s.postgres = argv[i++];
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      s.restart.assign(argv + i + 1, argv + argc);
      break;
    }
    if (i + 1 >= argc) break;
    const std::string v = argv[++i];
    if (a == "--seconds")
      s.seconds = std::stod(v);
    else if (a == "--students")
      s.students = std::stoi(v);
    else if (a == "--classes")
      s.classes = std::stoi(v);
    else if (a == "--upstream")
      s.upstream = std::stoi(v);
    else if (a == "--connections")
      s.connections = std::stoi(v);
    else if (a == "--cores-per-process")
      s.coresPerProcess = std::stoi(v);
    else if (a == "--phases") {
      s.phases.clear();
      std::stringstream list(v);
      for (std::string p; std::getline(list, p, ',');) s.phases.insert(p);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  const auto dir = std::filesystem::temp_directory_path() / ("tw_class_scale_" + std::to_string(::getpid()));
  Bench bench(s, dir);
  std::printf(
      "%d students in %d classes recording at once for %.0f s a phase (the first 3 s not measured); the proxy "
      "keeps %d connections to each process, each process %d to the database; %u cores\n",
      s.students, s.classes, s.seconds, s.upstream, s.connections, std::thread::hardware_concurrency());
  const Phase phases[] = {
      {"sqlite", true, 1, Fault::None, false},
      {"pg1", false, 1, Fault::None, false},
      {"pg2", false, 2, Fault::None, false},
      {"pg4", false, 4, Fault::None, false},
      {"pinned1", false, 1, Fault::None, true},
      {"pinned2", false, 2, Fault::None, true},
      {"pinned4", false, 4, Fault::None, true},
      {"kill", false, 4, Fault::KillEveryTenSeconds, false},
      {"restart", false, 4, Fault::RestartDatabase, false},
  };
  for (const Phase& p : phases) {
    if (!s.phases.count(p.name)) continue;
    if (p.fault == Fault::RestartDatabase && s.restart.empty()) continue;
    bench.Run(p);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
