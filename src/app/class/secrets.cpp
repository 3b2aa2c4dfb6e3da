/*
 * Makes, encodes, checks and compares the server's secrets, keeping no state between calls. Random
 * bytes become text through Base32, and text that comes back is held to the same alphabet and an
 * exact length. A split secret goes out as one text, is cut in two again by ParseSplitSecret, and
 * its verifier is hashed by VerifierDigest for the comparison.
 */
#include "app/class/secrets.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace tw::classroom {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// An empty text passes, so the caller must check the length as well.
bool IsBase32(std::string_view text) {
  return text.find_first_not_of(kAlphabet) == std::string_view::npos;
}

}  // namespace

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
    throw std::runtime_error("the system's random source gave no random bytes");
  return bytes;
}

Digest Sha256(std::string_view bytes) {
  Digest digest{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  return digest;
}

bool SameDigest(const Digest& a, const Digest& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

std::string Hex(const Digest& digest) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : digest) out += {kHex[b >> 4], kHex[b & 15]};
  return out;
}

std::string Base32(std::string_view bytes) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    bits += 8;
    // Takes five bits at a time from the top of what is pending. The byte 0xFF gives 31, Z, and
    // leaves three bits, which the last step pads with zeros on the right to 28, W.
    while (bits >= 5) {
      bits -= 5;
      out += kAlphabet[(buffer >> bits) & 31];
    }
  }
  if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 31];
  return out;
}

std::string NewClassCode() { return Base32(RandomBytes(10)); }

std::optional<std::string> NormalizeClassCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == '-' || c == ' ') continue;
    // Capitals come first, so that a small o, i or l also reaches the replacements below.
    char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (u == 'O') u = '0';
    if (u == 'I' || u == 'L') u = '1';
    if (kAlphabet.find(u) == std::string_view::npos) return std::nullopt;
    code += u;
    if (code.size() > kClassCodeLength) return std::nullopt;
  }
  if (code.size() != kClassCodeLength) return std::nullopt;
  return code;
}

SplitSecret NewSplitSecret() {
  // Ten bytes make exactly 16 characters; 32 bytes make 51 and one bit over, so 52.
  return SplitSecret{Base32(RandomBytes(10)), Base32(RandomBytes(32))};
}

std::optional<SplitSecret> ParseSplitSecret(std::string_view text) {
  if (text.size() != kSelectorLength + kVerifierLength || !IsBase32(text)) return std::nullopt;
  return SplitSecret{std::string(text.substr(0, kSelectorLength)), std::string(text.substr(kSelectorLength))};
}

// The hash is taken over the verifier's 52 characters, not over the 32 bytes they encode.
Digest VerifierDigest(const SplitSecret& secret) { return Sha256(secret.verifier); }

}  // namespace tw::classroom

namespace tw::classroom {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tw::classroom
