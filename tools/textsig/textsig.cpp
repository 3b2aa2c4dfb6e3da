// Prints the signatures of the fourteen help and background texts in a
// folder, sampled as the game samples them, as the rows of the signature
// tables in src/shell/text_signature.cpp. Run it after editing a text:
//
//   textsig data
//
// A file that is missing or too short to be sampled is reported on standard
// error, and the exit status is 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue/language.h"
#include "platform/directory_files.h"
#include "shell/text_signature.h"

namespace {

// A C++ literal of the bytes: printable ASCII as it is, everything else
// (line ends, code page 437 letters) as a hex escape, closed and reopened so
// that a following hex digit is not read into the escape.
std::string Literal(std::string_view bytes) {
  std::string out = "\"";
  bool afterEscape = false;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (u >= 32 && u < 127 && c != '"' && c != '\\') {
      if (afterEscape && hexDigit) out += "\" \"";
      out += c;
      afterEscape = false;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      out += escape;
      afterEscape = true;
    }
  }
  return out + "\"sv";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: textsig FOLDER\n");
    return 2;
  }
  tw::DirectoryFiles files(argv[1]);
  int status = 0;
  for (const tw::TextKind kind : {tw::TextKind::Help, tw::TextKind::Background}) {
    std::printf("%s\n", kind == tw::TextKind::Help ? "// help" : "// background");
    for (const tw::Language language : tw::kLanguages) {
      const std::string name(tw::TextFileName(kind, language));
      std::string error;
      const auto content = files.Read(name, &error);
      const auto sample = content ? tw::TextSample(*content) : std::nullopt;
      if (!sample) {
        std::fprintf(stderr, "textsig: %s\n", content ? (name + ": too short to be sampled").c_str() : error.c_str());
        status = 1;
        continue;
      }
      std::printf("    {\"%s\", %s},\n", name.c_str(), Literal(*sample).c_str());
    }
  }
  return status;
}
