// talerwerk-replay: redraws an archived run without a screen and writes its
// curves as comma-separated values.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "records/archive_file.h"
#include "records/curve_export.h"

namespace {

constexpr const char* kUsage =
    "usage: talerwerk-replay [--csv FILE] ARCHIVE\n"
    "\n"
    "Redraws the archived run ARCHIVE (a file such as \"Plot 12\") from its start\n"
    "values and recorded keys, and writes one row per step, 561 rows, as\n"
    "comma-separated values to FILE, or to standard output without --csv or\n"
    "with --csv -.\n"
    "\n"
    "Columns: StepX,Years,Key,Productivity,Automatizability,Benefits,Production,\n"
    "Subsidies,TradeBalance,Employment,Poverty,Score. Numbers have nine\n"
    "significant digits and read back as the same 32-bit float; Production is\n"
    "the raw value. Keys: printable characters as they are, \\\\ for a backslash,\n"
    "\\0 for code 0 (Up is \\0H), \\xHH for other control codes, and codes\n"
    "128-255 as their code page 437 character in UTF-8.\n"
    "\n"
    "Exit status: 0 done; 2 bad arguments or an archive that cannot be read\n"
    "(one line on standard error names the file and the fault); 1 the output\n"
    "could not be written.\n";

// Larger than any archive; reading stops there rather than swallowing a disk image.
constexpr std::streamsize kLargestArchive = 1 << 20;

int Fail(int status, const std::string& message) {
  std::cerr << "talerwerk-replay: " << message << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string csvPath = "-";
  std::string archivePath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--csv") {
      if (++i >= argc) return Fail(2, "--csv needs a file name (try --help)");
      csvPath = argv[i];
    } else if (arg.rfind("--csv=", 0) == 0) {
      csvPath = arg.substr(6);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail(2, "unknown option " + arg + " (try --help)");
    } else if (archivePath.empty()) {
      archivePath = arg;
    } else {
      return Fail(2, "only one archive at a time: " + arg + " (try --help)");
    }
  }
  if (archivePath.empty()) return Fail(2, "no archive named (try --help)");
  if (csvPath.empty()) return Fail(2, "--csv needs a file name (try --help)");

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
  const std::string csv = tw::CurveCsv(std::get<tw::Archive>(parsed));

  if (csvPath == "-") {
    std::cout << csv << std::flush;
    return std::cout ? 0 : Fail(1, "standard output: cannot be written");
  }
  std::ofstream out(csvPath, std::ios::binary | std::ios::trunc);
  out << csv;
  out.close();
  if (!out) return Fail(1, csvPath + ": cannot be written");
  return 0;
}
