/*
 * Settles where the game's files live and joins two directories into one view. InstalledTexts
 * looks for the help and background texts near the program that RunningProgram found, and
 * ChooseRecordsDirectory picks or creates the directory for records. GameFiles reads a text from
 * the installed directory when the records directory has none of that name; all other reads, and
 * all writes, go to the records.
 */
#include "app/game_files.h"

#include "catalogue/language.h"
#include "shell/text_signature.h"
#include "text/ascii.h"

namespace tw {
namespace {

bool IsTextName(std::string_view name) {
  for (const TextKind kind : {TextKind::Help, TextKind::Background})
    for (const Language language : kLanguages)
      if (SameIgnoringCase(name, TextFileName(kind, language))) return true;
  return false;
}

}  // namespace

// One missing text in one language is enough for false, so a partly filled directory is never
// chosen.
bool HoldsTheTexts(const std::filesystem::path& directory) {
  DirectoryFiles files(directory);
  for (const TextKind kind : {TextKind::Help, TextKind::Background})
    for (const Language language : kLanguages)
      if (!files.FindIgnoringCase(TextFileName(kind, language))) return false;
  return true;
}

std::filesystem::path InstalledTexts(const std::filesystem::path& program, const std::filesystem::path& fromPrograms,
                                     const std::filesystem::path& configured) {
  if (!program.empty()) {
    // The path is tidied as text, without following links: /usr/bin/game with ../share/game gives
    // /usr/share/game.
    const std::filesystem::path beside = (program.parent_path() / fromPrograms).lexically_normal();
    if (HoldsTheTexts(beside)) return beside;
  }
  return configured;
}

std::filesystem::path RunningProgram(const char* argv0) {
  std::error_code ec;
  // This link exists on Linux; where it cannot be read, the name the program was started with has
  // to do.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && program.is_absolute()) return program;
  const std::string_view given = argv0 != nullptr ? argv0 : "";
  // A bare name was found on the PATH, which is not searched again here.
  if (given.find('/') == std::string_view::npos) return {};
  // A relative name is completed with the current directory, so this must run before the program
  // changes it.
  program = std::filesystem::absolute(given, ec);
  return ec ? std::filesystem::path() : program;
}

std::optional<std::filesystem::path> ChooseRecordsDirectory(
    const std::filesystem::path& workingDirectory, const std::function<const char*(const char*)>& environment,
    std::string* error) {
  // A working directory that holds all the texts is used for the records too, before the
  // environment is looked at.
  if (HoldsTheTexts(workingDirectory)) return workingDirectory;
  std::filesystem::path base;
  const char* data = environment("XDG_DATA_HOME");
  const char* home = environment("HOME");
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (data != nullptr && *data != '\0' && std::filesystem::path(data).is_absolute()) {
    base = data;
  } else if (home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    if (error) *error = "neither XDG_DATA_HOME nor HOME is set: no place for the records";
    return std::nullopt;
  }
  const std::filesystem::path records = base / "talerwerk";
  std::error_code ec;
  // An existing directory is no error here, and missing parents are created along with it.
  std::filesystem::create_directories(records, ec);
  if (ec || !std::filesystem::is_directory(records)) {
    if (error) *error = records.string() + ": " + (ec ? ec.message() : "not a directory");
    return std::nullopt;
  }
  return records;
}

GameFiles::GameFiles(std::filesystem::path records, std::optional<std::filesystem::path> texts)
    : records_(std::move(records)) {
  if (texts) texts_.emplace(std::move(*texts));
}

// Null means the records directory answers. A copy there, in whatever case its name is written,
// hides the installed text. This is looked up afresh on each call, so a copy added later counts
// from the next read.
Files* GameFiles::TextsFor(std::string_view name) {
  if (!texts_ || !IsTextName(name) || records_.FindIgnoringCase(name)) return nullptr;
  return &*texts_;
}

std::optional<std::string> GameFiles::Read(std::string_view name, std::string* error) {
  if (Files* texts = TextsFor(name)) return texts->Read(name, error);
  return records_.Read(name, error);
}

std::optional<std::string> GameFiles::ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                               std::string* error) {
  if (Files* texts = TextsFor(name)) return texts->ReadPart(name, offset, size, error);
  return records_.ReadPart(name, offset, size, error);
}

FileStatus GameFiles::Append(std::string_view name, std::string_view bytes) { return records_.Append(name, bytes); }

FileStatus GameFiles::Replace(std::string_view name, std::string_view bytes) {
  return records_.Replace(name, bytes);
}

FileStatus GameFiles::Create(std::string_view name, std::string_view bytes) { return records_.Create(name, bytes); }

FileStatus GameFiles::Remove(std::string_view name) { return records_.Remove(name); }

// Covers the records only; the installed texts are never written through this class.
Locking GameFiles::Lock() { return records_.Lock(); }

std::optional<std::string> GameFiles::FindIgnoringCase(std::string_view name) {
  if (Files* texts = TextsFor(name)) return texts->FindIgnoringCase(name);
  return records_.FindIgnoringCase(name);
}

// Installed texts are not listed, even though Read and FindIgnoringCase find them.
std::vector<std::string> GameFiles::Names() { return records_.Names(); }

}  // namespace tw
