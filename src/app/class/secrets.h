// The class server's secrets: class codes that students type, teacher links
// and session cookies, all from the system's random source; only hashes of
// the secret parts are ever stored, and they are compared in constant time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

using Digest = std::array<std::uint8_t, 32>;  // SHA-256

// `count` bytes from the system's cryptographic random source. Throws when
// it has none to give: a guessable code is worse than no code.
std::string RandomBytes(std::size_t count);

Digest Sha256(std::string_view bytes);
// Constant-time equality, so that a comparison's time tells nothing of
// where two digests differ.
bool SameDigest(const Digest& a, const Digest& b);
std::string Hex(const Digest& digest);

// Crockford's base 32: digits and capitals without I, L, O and U, so that
// a code read aloud or off a board is typed right.
std::string Base32(std::string_view bytes);

// A class code: 80 random bits, 16 characters of base 32.
inline constexpr std::size_t kClassCodeLength = 16;
std::string NewClassCode();
// A code as a student may type it: either case, with hyphens or blanks
// between groups, O for 0 and I or L for 1. Nothing when it cannot be a code.
std::optional<std::string> NormalizeClassCode(std::string_view typed);

// A secret that is looked up by its first part (the selector, stored in
// clear) and proven by its second (the verifier, of which only the hash is
// stored): the lookup then reveals nothing about the verifier, and the
// verifier is checked in constant time.
struct SplitSecret {
  std::string selector;  // 16 characters of base 32 (80 bits)
  std::string verifier;  // 52 characters of base 32 (256 bits)
  std::string text() const { return selector + verifier; }
};
inline constexpr std::size_t kSelectorLength = 16;
inline constexpr std::size_t kVerifierLength = 52;

SplitSecret NewSplitSecret();
// The parts of a secret as it came in a link or a cookie.
std::optional<SplitSecret> ParseSplitSecret(std::string_view text);
Digest VerifierDigest(const SplitSecret& secret);

}  // namespace tw::classroom

namespace tw::classroom {

// Constant-time equality of two texts of which the length is no secret.
bool SameText(std::string_view a, std::string_view b);

}  // namespace tw::classroom
