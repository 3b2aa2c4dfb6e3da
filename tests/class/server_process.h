// talerwerk-class as the tests meet it: its command line run to its end, and
// the server started on a free loopback port with a throw-away database,
// stopped or killed at the test's word.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>


extern char** environ;

namespace tw::testing {

struct ProgramResult {
  int status = -1;
  std::string out, err;
};

// The program's own arguments, as root in CI: the refusal to run as root is
// tested on its own.
inline std::vector<std::string> AsThisUser(std::vector<std::string> args) {
  if (::geteuid() == 0) args.insert(args.begin(), "--allow-root");
  return args;
}

inline std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int out, int err) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs the program to its end in `directory`'s terms (all paths given whole).
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = Spawn(program, args, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  ProgramResult r;
  std::thread errReader([&] { r.err = ReadAll(err[0]); });
  r.out = ReadAll(out[0]);
  errReader.join();
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// A running server. Its first line says where it listens.
class ServerProcess {
 public:
  // On a free loopback port, or at `listen` (a restart at the same address).
  ServerProcess(const std::string& program, std::vector<std::string> args, const std::string& listen = "127.0.0.1:0") {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    errPath_ = std::filesystem::temp_directory_path() / ("tw_class_err_" + std::to_string(::getpid()) + "_" +
                                                        std::to_string(++count()));
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    args.push_back("--listen");
    args.push_back(listen);
    pid_ = Spawn(program, AsThisUser(args), out[1], err);
    ::close(out[1]);
    ::close(err);
    // The first line, read a byte at a time so that nothing after it is taken.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    out_ = out[0];
    std::smatch m;
    if (std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/"))) port_ = std::stoi(m[1]);
    if (std::regex_search(line, m, std::regex("metrics at http://127\\.0\\.0\\.1:([0-9]+)/metrics")))
      metricsPort_ = std::stoi(m[1]);
  }
  ~ServerProcess() {
    Stop();
    if (out_ >= 0) ::close(out_);
    std::error_code ignored;
    std::filesystem::remove(errPath_, ignored);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // The metrics listener's, when --metrics was given.
  int metricsPort() const { return metricsPort_; }
  pid_t pid() const { return pid_; }
  bool running() const { return port_ > 0; }

  // SIGTERM, and the exit status; or SIGKILL, as a crash.
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return exit_;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return exit_;
  }
  std::string errors() const {
    int fd = ::open(errPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text = ReadAll(fd);
    ::close(fd);
    return text;
  }

 private:
  static int& count() {
    static int n = 0;
    return n;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  int metricsPort_ = 0;
  int exit_ = -1;
  std::filesystem::path errPath_;
};

}  // namespace tw::testing
