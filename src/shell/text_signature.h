// The check that a help or background text is the one shipped with the game:
// nine of its characters, sampled at fixed fractions of its length, must
// equal the signature the program holds for that file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/language.h"
#include "platform/files.h"

namespace tw {

// How many characters a sample takes.
inline constexpr int kSampleLength = 9;

// The divisor of the sample positions, shared by all fourteen files. Sample i
// (1 … 9) is the character at position floor(i × L / D), counted from 1, of
// the file without its last byte, L being the file's length. Any D above 9
// keeps the ninth position inside the text; the first one lies inside once
// the file has at least D bytes, so every shipped text, being far longer,
// is sampled across its whole length.
inline constexpr double kSampleDivisor = 9.75;

enum class TextKind { Help, Background };

// The file of a language and kind, as the game names it, e.g. "talhelpe.dos".
std::string_view TextFileName(TextKind kind, Language language);

// The signature the program holds for that file: nine bytes, line ends
// included where the samples fall on them.
std::string_view TextSignature(TextKind kind, Language language);

// The nine sampled characters of a file's content, or nothing when a sample
// position falls outside the text (an empty or a too short file).
std::optional<std::string> TextSample(std::string_view content, double divisor = kSampleDivisor);

// Whether the file `name` can be read and its sample equals `signature`.
// The file is looked up without regard to case, as the pager finds it.
bool PassesSignatureCheck(Files& files, std::string_view name, std::string_view signature);

}  // namespace tw
