// The three written forms of a game number (every game number is a 32-bit float).
//
//   display form   " 5 ", "-.25 ", " 1234567 "   screens and the score list
//   text form      " 5", "-.25"                  archive file names ("Plot" + " 12")
//   data-file form "5", "-.25"                   the counter file and archive files
//
// Digits: no 0 before the decimal point (.5), whole numbers without a point.
// The display and text forms show at most seven significant digits, rounded
// to nearest, as a player reads them. The data-file form writes the shortest
// digits that read back as the same float: seven or fewer for every value
// that has such a form (every whole number below 10^7, every value typed with
// seven or fewer digits), eight or nine only for floats that need them, so
// that a stored agreed limit reproduces its run exactly.
//
// Exponent form: a value is written with a decimal exponent when its plain
// form would need more than seven digit positions (integer digits, or zeros
// and digits after the point) and more than it has significant digits:
// 1E+20, 1.234568E+07, -2.5E-09, but 16777217 and .0000001 stay plain. The mantissa
// has one digit before its point; the exponent has a sign and at least two
// digits. Non-finite values are written Inf, -Inf and NaN. ParseNumber reads
// every form back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

std::string DisplayForm(float value);
std::string TextForm(float value);
std::string DataFileForm(float value);

// Reads a number in any of the forms above (leading and trailing blanks
// allowed, a leading '+' too). Returns nothing for text that is not a number.
std::optional<float> ParseNumber(std::string_view text);

}  // namespace tw
