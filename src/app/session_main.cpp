// talerwerk-session: the whole program headless, its keys from a script, its
// screens written out where the script asks. Deterministic: every wait
// advances a virtual clock at once.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/session/session_clock.h"
#include "app/session/session_host.h"
#include "app/session/session_script.h"
#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/pager.h"
#include "platform/platform_models.h"
#include "platform/virtual/picture.h"
#include "platform/window_closed.h"
#include "shell/contact_line.h"
#include "shell/program.h"
#include "text/cp437.h"

namespace {

constexpr const char* kUsage =
    "usage: talerwerk-session [--dir DIR] [--out DIR] [--date MM-DD-YYYY] [--time HH:MM:SS]\n"
    "                         [--tones FILE] SCRIPT\n"
    "\n"
    "Runs the whole game without a window, its keys taken from SCRIPT, with DIR\n"
    "(default: the working directory) as its records directory and the only\n"
    "place where it looks for its help and background texts. Waits take no real\n"
    "time; the clock starts at --date and --time (default 01-01-1990 00:00:00).\n"
    "\n"
    "SCRIPT is UTF-8, one instruction a line; blank lines and lines starting\n"
    "with # are skipped:\n"
    "  type TEXT     the characters of TEXT, one key each\n"
    "  key NAME ...  enter esc backspace tab space up down left right home end\n"
    "                pgup pgdn ins del f1 ... f12 shift 0xHH\n"
    "  none N        the next N read points find no key\n"
    "  idle          no key until the game waits for the player\n"
    "  dump NAME     NAME.txt (the text rows) and NAME.png (the screen) in --out\n"
    "\n"
    "--tones FILE writes one line per sound: start tick, frequency in Hz and\n"
    "length in ticks, or \"bell\" and its start tick.\n"
    "\n"
    "Exit status: 0 the game ended (by itself or at the end of the script);\n"
    "1 a dump or the tone log could not be written; 2 a bad script or bad\n"
    "arguments.\n";

int Fail(int status, const std::string& message) {
  std::cerr << "talerwerk-session: " << message << "\n";
  return status;
}

// The text rows of the shown page, each its full width, as UTF-8.
std::string TextDump(const tw::ScreenModel& screen) {
  std::string out;
  for (int row = 1; row <= tw::ScreenModel::kRows; ++row) {
    out += tw::Cp437ToUtf8(screen.TextRow(row));
    out += '\n';
  }
  return out;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

std::string Number(double value) {
  std::ostringstream s;
  s.precision(10);
  s << value;
  return s.str();
}

// What the command line asks for.
struct Options {
  std::filesystem::path dir = ".", out = ".";
  std::string date = "01-01-1990", time = "00:00:00", tones, script;
  std::chrono::sys_seconds start;  // the date and the time
};

// The options, or the exit status when the program ends here (--help, or
// bad arguments, said on standard error).
std::variant<Options, int> ParseArguments(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--dir" && value(v)) {
      options.dir = v;
    } else if (a == "--out" && value(v)) {
      options.out = v;
    } else if (a == "--date" && value(v)) {
      options.date = v;
    } else if (a == "--time" && value(v)) {
      options.time = v;
    } else if (a == "--tones" && value(v)) {
      options.tones = v;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Fail(2, "bad argument " + a + " (see --help)");
    } else if (options.script.empty()) {
      options.script = a;
    } else {
      return Fail(2, "one script only (see --help)");
    }
  }
  if (options.script.empty()) return Fail(2, "no script given (see --help)");
  const auto start = tw::SessionClock::Parse(options.date, options.time);
  if (!start) return Fail(2, "bad --date or --time: " + options.date + " " + options.time);
  options.start = *start;
  if (!std::filesystem::is_directory(options.dir)) return Fail(2, "no such directory: " + options.dir.string());
  if (!std::filesystem::is_directory(options.out)) return Fail(2, "no such directory: " + options.out.string());
  return options;
}

// The script's steps, or the exit status of a script that cannot be read or has a fault.
std::variant<std::vector<tw::ScriptStep>, int> ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(2, path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<tw::ScriptError> error;
  std::vector<tw::ScriptStep> script = tw::ParseSessionScript(text.str(), error);
  if (error) return Fail(2, path + ":" + std::to_string(error->line) + ": " + error->fault);
  return script;
}

// Writes the shown screen as NAME.txt and NAME.png in a directory; the first
// fault is kept to be said at the end.
class ScreenDumps {
 public:
  explicit ScreenDumps(std::filesystem::path out) : out_(std::move(out)) {}
  void Show(const tw::ScreenModel& screen) { screen_ = &screen; }

  bool Write(const std::string& name) {
    const std::filesystem::path base = out_ / name;
    if (!WriteFile(base.string() + ".txt", TextDump(*screen_))) {
      fault_ = base.string() + ".txt: cannot be written";
      return false;
    }
    const tw::FileStatus png = tw::WritePng(screen_->CurrentFrame(), base.string() + ".png");
    if (!png) fault_ = base.string() + ".png: " + png.message;
    return static_cast<bool>(png);
  }
  const std::string& fault() const { return fault_; }

 private:
  std::filesystem::path out_;
  const tw::ScreenModel* screen_ = nullptr;
  std::string fault_;
};

// One line per sound: start tick, frequency and length, or "bell" and its start tick.
std::string ToneLog(const std::vector<tw::SoundEvent>& sounds) {
  std::string log;
  for (const tw::SoundEvent& s : sounds) {
    if (s.kind == tw::SoundEvent::Kind::Bell) log += "bell " + Number(s.at) + "\n";
    if (s.kind == tw::SoundEvent::Kind::Tone)
      log += Number(s.at) + " " + std::to_string(s.hertz) + " " + Number(s.ticks) + "\n";
  }
  return log;
}

// The whole game on the session's host, from its first screen to its end or
// the end of the script; the exit status.
int RunSession(const Options& options, const std::vector<tw::ScriptStep>& script) {
  ScreenDumps dumps(options.out);
  tw::SessionHost host(script, [&](const std::string& name) { return dumps.Write(name); });
  tw::PlatformModels models(host, &host);
  dumps.Show(models.screen);
  tw::SessionClock clock(options.start, [&] { return host.Now(); });
  tw::DirectoryFiles files(options.dir);
  tw::FilePager pager(files, models.screen, models.keyboard);
  tw::Game game{tw::Platform{models.screen, models.keyboard, models.speaker, clock, files, pager}};
  std::error_code noPath;
  const std::filesystem::path records = std::filesystem::absolute(options.dir, noPath);
  const char* home = std::getenv("HOME");
  game.RecordsDirectory = tw::DirectoryForPlayer(noPath ? options.dir : records, home ? home : "");

  try {
    tw::RunProgram(game);
  } catch (const tw::WindowClosed&) {
    // The end of the script closes the game as a player closes its window.
  }

  int status = 0;
  if (host.dumpFailed()) status = Fail(1, dumps.fault());
  if (!options.tones.empty() && !WriteFile(options.tones, ToneLog(host.sounds())))
    status = Fail(1, options.tones + ": cannot be written");
  if (status == 0 && host.linesLeft() > 0)
    std::cerr << "talerwerk-session: the game ended with " << host.linesLeft() << " script lines left\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);
  const auto script = ReadScript(options.script);
  if (const int* status = std::get_if<int>(&script)) return *status;
  return RunSession(options, std::get<std::vector<tw::ScriptStep>>(script));
}
