// talerwerk-sweep: the model's curves and the number forms over a fixed
// sweep of inputs, written to one file. Built natively and for the browser,
// the two files must be the same byte for byte: an archive recorded on one
// build redraws to the same bits on every other.
//
//   talerwerk-sweep OUTPUT
//
// The archives: every level, with lever keys that drive the levers to their
// ends and back, keys at random, and agreements at the edges of 0–100, within
// them, beyond them and not a number. Each goes through its archive text and
// back before it is run, as a redraw reads it. The numbers: floats of every
// magnitude in the display and data-file forms and read back, and typed
// answers read as the dialogs read them.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "model/curve_sink.h"
#include "records/archive_file.h"
#include "records/curve_export.h"
#include "tests/support/recorded_run.h"
#include "text/number_forms.h"
#include "text/numeric_value.h"

namespace {

// A fixed sequence of pseudo-random numbers, the same on every build.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
};

struct KeyPattern {
  const char* name;
  std::string (*key)(int step, Random& random);
};

const KeyPattern kPatterns[] = {
    {"none", [](int, Random&) { return std::string(); }},
    {"benefits up", [](int, Random&) { return std::string("b"); }},
    {"benefits down", [](int, Random&) { return std::string("N"); }},
    {"subsidies up", [](int, Random&) { return std::string("S"); }},
    {"subsidies down", [](int, Random&) { return std::string("d"); }},
    // Both levers to 100 and back to 0 and up again, one lever a step.
    {"ramps",
     [](int step, Random&) {
       const int phase = step % 400;
       const bool up = phase < 200;
       return std::string(1, step % 2 ? (up ? 'b' : 'n') : (up ? 's' : 'd'));
     }},
    {"at random",
     [](int, Random& random) {
       static const char* const keys[] = {"", "", "", "b", "B", "n", "N", "s", "S", "d", "D", "x", "q", "1"};
       return std::string(keys[random.Next() % (sizeof keys / sizeof keys[0])]);
     }},
    {"bursts",
     [](int, Random& random) {
       const std::uint32_t r = random.Next();
       return (r >> 28) < 3 ? std::string((r & 1) ? "b" : "s") : (r >> 28) < 6 ? std::string((r & 2) ? "n" : "d") : "";
     }},
};

struct Agreement {
  const char* trade;
  float minBenefits, maxSubsidies;
};

const Agreement kAgreements[] = {
    {"", 0, 0},         {"y", 0, 100},       {"y", 100, 0},        {"y", 8, 6},
    {"y", 30, 80},      {"y", 50.5f, 12.25f}, {"y", 33.3f, 66.7f},  {"y", 99.99999f, 0.00001f},
    {"y", -5, 150},     {"y", 1e30f, -1e30f}, {"y", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
    {"Y", 40, 10},
};

// (Debian's Emscripten has no std::bit_cast.)
std::uint32_t BitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOf(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The float's bits in hexadecimal, eight digits.
std::string Bits(float value) {
  char text[8];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, BitsOf(value), 16);
  const std::string digits(text, end);
  return std::string(8 - digits.size(), '0') + digits;
}

// Ten to the power `e` as a float, by multiplications and divisions alone,
// which IEEE rounds alike on every build.
float PowerOfTen(int e) {
  double p = 1;
  for (int i = 0; i < e; ++i) p *= 10;
  for (int i = 0; i > e; --i) p /= 10;
  return static_cast<float>(p);
}

class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}
  Output& operator<<(const std::string& text) {
    ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

void Curves(Output& out) {
  std::uint32_t seed = 1;
  for (int level = 1; level <= 4; ++level) {
    for (const KeyPattern& pattern : kPatterns) {
      for (const Agreement& agreement : kAgreements) {
        tw::Archive archive;
        archive.Level = static_cast<float>(level);
        archive.TradeAgreement = agreement.trade;
        archive.MinBenefits = agreement.minBenefits;
        archive.MaxSubsidies = agreement.maxSubsidies;
        Random random{seed++};
        for (int k = 0; k < tw::kStepCount; ++k) archive.Keys[static_cast<std::size_t>(k)] = pattern.key(k, random);
        const std::string text = tw::FormatArchive(archive);
        const auto read = tw::ParseArchive(text, "sweep");
        out << "# level " + std::to_string(level) + ", keys " + pattern.name + ", archive line " +
                   text.substr(0, text.find('\r')) + "\n";
        if (const auto* fault = std::get_if<tw::ArchiveError>(&read)) {
          out << "unreadable: " + fault->message + "\n";
          continue;
        }
        tw::testing::RecordedRun recorded;
        tw::GameState& state = recorded.state;
        tw::RunState& run = recorded.run;
        tw::ApplyArchive(std::get<tw::Archive>(read), state, run);
        tw::NoCurves none;
        recorded.Run(none, [&] {
          std::string row = tw::CurveCsvRow(state, run);
          row.resize(row.size() - 2);  // the CR LF
          out << row + "," + Bits(run.Automatizability) + "," + Bits(state.Employment) + "\n";
        });
      }
    }
  }
}

void Numbers(Output& out) {
  std::vector<float> values = {0.0f, -0.0f, 1, -1, .5f, 1e20f, 1.5e-7f, 16777217.0f, 1234567.5f, 1234566.5f,
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int e = -45; e <= 38; ++e) values.push_back(PowerOfTen(e));
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  Random random{2024};
  for (int i = 0; i < 20000; ++i) values.push_back(FloatOf(random.Next()));
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<float>(random.Next() % 2000001) / 10000.0f - 100.0f);

  out << "# numbers: bits, display form, data-file form, read back\n";
  for (const float v : values) {
    const std::string data = tw::DataFileForm(v);
    const auto back = tw::ParseNumber(data);
    out << Bits(v) + "|" + tw::DisplayForm(v) + "|" + data + "|" + (back ? Bits(*back) : "none") + "\n";
  }
  out << "# typed answers\n";
  const char* const typed[] = {"12abc", "1.2.3", "1e", "1e+", "-0", "  -2.5e-3x", ".5", "1d3", "9e99999999",
                               "1e-99999", "3.4028236e38", "7e-46", "8e-46", "0.000001e-40", "abc", "", "+7"};
  for (const char* t : typed) out << std::string(t) + "|" + Bits(tw::NumericValue(t)) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: talerwerk-sweep OUTPUT\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  Output output(out);
  Curves(output);
  Numbers(output);
  if (std::fclose(out) != 0 || !output.ok()) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
