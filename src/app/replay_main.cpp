// talerwerk-replay: redraws an archived run without a screen and writes its
// curves as comma-separated values and its chart as a picture.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/replay_chart.h"
#include "catalogue/language.h"
#include "platform/virtual/picture.h"
#include "records/archive_file.h"
#include "records/curve_export.h"
#include "text/cp437.h"

namespace {

constexpr const char* kUsage =
    "usage: talerwerk-replay [--csv FILE] [--png FILE [--language L] [--labels]] ARCHIVE\n"
    "\n"
    "Redraws the archived run ARCHIVE (a file such as \"Plot 12\") from its start\n"
    "values and recorded keys, and writes one row per step, 561 rows, as\n"
    "comma-separated values to FILE, or to standard output with --csv - or\n"
    "when neither --csv nor --png is given.\n"
    "\n"
    "--png FILE    also draws the run's chart as the game redraws it and writes\n"
    "              it to FILE as a 640 x 350 PNG in the EGA's colours; with\n"
    "              --png alone no CSV is written. The title shows the archive's\n"
    "              file name from its fifth character on (\" 12\" for \"Plot 12\").\n"
    "--language L  the chart's language: D, E, F, A, Y, N or S, in either case\n"
    "              (default E).\n"
    "--labels      letters beside the curves, as the setting in the game.\n"
    "\n"
    "Columns: StepX,Years,Key,Productivity,Automatizability,Benefits,Production,\n"
    "Subsidies,TradeBalance,Employment,Poverty,Score. Numbers have nine\n"
    "significant digits and read back as the same 32-bit float; Production is\n"
    "the raw value. Keys: printable characters as they are, \\\\ for a backslash,\n"
    "\\0 for code 0 (Up is \\0H), \\xHH for other control codes, and codes\n"
    "128-255 as their code page 437 character in UTF-8.\n"
    "\n"
    "Exit status: 0 done; 2 bad arguments or an archive that cannot be read\n"
    "(one line on standard error names the file and the fault); 1 an output\n"
    "could not be written.\n";

// Larger than any archive; reading stops there rather than swallowing a disk image.
constexpr std::streamsize kLargestArchive = 1 << 20;

int Fail(int status, const std::string& message) {
  std::cerr << "talerwerk-replay: " << message << "\n";
  return status;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::optional<std::string> OptionValue(const std::string& name, int argc, char** argv, int& i) {
  const std::string arg = argv[i];
  if (arg == name) return ++i < argc ? std::optional<std::string>(argv[i]) : std::nullopt;
  return arg.substr(name.size() + 1);
}

bool IsOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> csvPath;
  std::optional<std::string> pngPath;
  tw::Language language = tw::Language::English;
  bool labels = false;
  std::string archivePath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (IsOption(arg, "--csv")) {
      csvPath = OptionValue("--csv", argc, argv, i);
      if (!csvPath || csvPath->empty()) return Fail(2, "--csv needs a file name (try --help)");
    } else if (IsOption(arg, "--png")) {
      pngPath = OptionValue("--png", argc, argv, i);
      if (!pngPath || pngPath->empty() || *pngPath == "-")
        return Fail(2, "--png needs a file name (try --help)");
    } else if (IsOption(arg, "--language")) {
      const std::optional<std::string> letter = OptionValue("--language", argc, argv, i);
      const auto chosen = letter ? tw::LanguageFromKey(*letter) : std::nullopt;
      if (!chosen) {
        return Fail(2, "--language needs one of D E F A Y N S" + (letter ? ", not \"" + *letter + "\"" : std::string()) +
                           " (try --help)");
      }
      language = *chosen;
    } else if (arg == "--labels") {
      labels = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail(2, "unknown option " + arg + " (try --help)");
    } else if (archivePath.empty()) {
      archivePath = arg;
    } else {
      return Fail(2, "only one archive at a time: " + arg + " (try --help)");
    }
  }
  if (archivePath.empty()) return Fail(2, "no archive named (try --help)");
  if (!csvPath && !pngPath) csvPath = "-";

  std::ifstream in(archivePath, std::ios::binary);
  if (!in) return Fail(2, archivePath + ": " + std::strerror(errno));
  std::string content(static_cast<std::size_t>(kLargestArchive) + 1, '\0');
  in.read(content.data(), kLargestArchive + 1);
  if (in.bad()) return Fail(2, archivePath + ": cannot be read");
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (content.size() > static_cast<std::size_t>(kLargestArchive))
    return Fail(2, archivePath + ": too large to be an archive file");

  const auto parsed = tw::ParseArchive(content, archivePath);
  if (const auto* fault = std::get_if<tw::ArchiveError>(&parsed)) return Fail(2, fault->message);
  const tw::Archive& archive = std::get<tw::Archive>(parsed);

  // One redraw through the game's own run loop gives both the chart and the curves.
  tw::HeadlessGame headless;
  headless.game.state.Language = tw::LanguageCode(language);
  headless.game.state.LabelCurves = labels ? 1.0f : 0.0f;
  const std::string baseName = std::filesystem::path(archivePath).filename().string();
  std::string csv;
  tw::DrawArchivedChart(headless.game, archive, tw::Utf8ToCp437(baseName), csvPath ? &csv : nullptr);

  if (csvPath) {
    if (*csvPath == "-") {
      std::cout << csv << std::flush;
      if (!std::cout) return Fail(1, "standard output: cannot be written");
    } else {
      std::ofstream out(*csvPath, std::ios::binary | std::ios::trunc);
      out << csv;
      out.close();
      if (!out) return Fail(1, *csvPath + ": cannot be written");
    }
  }
  if (pngPath) {
    const tw::FileStatus written = tw::WritePng(headless.screen().CurrentFrame(), *pngPath);
    if (!written) return Fail(1, written.message);
  }
  return 0;
}
