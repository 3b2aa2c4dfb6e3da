/*
 * Makes the CSV row of one step, with the key put through CsvKey and the numbers through Number,
 * so that a row splits into the header's twelve fields.
 */
#include "records/curve_export.h"

#include "text/cp437.h"
#include "text/float_chars.h"

namespace tw {
namespace {

// Nine significant digits, as printf's %.9g in the C locale: enough for
// every float to read back as itself.
std::string Number(float value) {
  char buf[32];
  const auto written = ToChars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  return std::string(buf, written.ptr);
}

}  // namespace

std::string CsvKey(std::string_view key) {
  std::string shown;
  for (const char ch : key) {
    // As a plain char, codes from 128 on may be negative and would pass for control codes below.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == 0) {
      shown += "\\0";
    } else if (c < 0x20 || c == 0x7f) {
      constexpr char kHex[] = "0123456789ABCDEF";
      // High half first: ENTER, code 13, becomes \x0D.
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else if (c >= 0x80) {
      shown += Cp437ToUtf8(std::string_view(&ch, 1));
    } else {
      shown += ch;
    }
  }
  // Line ends are already escaped here, so only commas and quotes call for quoting.
  if (shown.find_first_of(",\"") == std::string::npos) return shown;
  std::string quoted = "\"";
  for (const char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CurveCsvRow(const GameState& state, const RunState& run) {
  // Must keep the order of kCurveCsvHeader.
  const float values[] = {run.Productivity, run.Automatizability, run.Benefits,   run.Production, run.Subsidies,
                          run.TradeBalance, state.Employment,     state.Poverty, state.Score};
  std::string row = Number(run.StepX) + "," + Number(run.Years) + "," + CsvKey(run.StepKey);
  for (const float v : values) row += "," + Number(v);
  return row + "\r\n";
}

}  // namespace tw
