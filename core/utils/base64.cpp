/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group held in an integer. Both directions rest on one alphabet string, from which the
 * reverse table is computed at compile time, so they cannot drift apart. Encode appends to its
 * output, while Decode replaces it and leaves it empty on failure.
 */
#include "core/utils/base64.h"

#include <array>
#include <cstdint>

namespace PlumekCore::Utils::Base64 {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  // -1 marks characters outside the alphabet. "=" is among them, which is how Decode refuses
  // padding in the wrong place.
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr std::array<std::int8_t, 256> DECODE = MakeDecodeTable();

}  // namespace

void Encode(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const std::size_t start = out.size();
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Text already in `out`
  // stays in front.
  out.resize(start + (n + 2) / 3 * 4);
  char* o = out.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
    *o++ = ALPHABET[v >> 18];
    *o++ = ALPHABET[(v >> 12) & 63];
    *o++ = ALPHABET[(v >> 6) & 63];
    *o++ = ALPHABET[v & 63];
  }
  // One byte left over fills two characters, the second padded with four zero bits; two bytes fill
  // three.
  if (n - i == 1) {
    const std::uint32_t v = std::uint32_t{p[i]} << 16;
    *o++ = ALPHABET[v >> 18];
    *o++ = ALPHABET[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (n - i == 2) {
    const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8);
    *o++ = ALPHABET[v >> 18];
    *o++ = ALPHABET[(v >> 12) & 63];
    *o++ = ALPHABET[(v >> 6) & 63];
    *o++ = '=';
  }
}

Engine::Status Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) {
    return Engine::Fail("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  std::size_t padding = 0;
  // The length is a multiple of 4 and not zero here, so the index size - 2 is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // Eight characters with one "=" give 8 / 4 * 3 - 1 = 5 bytes.
  out.resize(text.size() / 4 * 3 - padding);
  char* o = out.data();
  const std::size_t dataLength = text.size() - padding;
  std::uint32_t accumulator = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::int8_t v = DECODE[static_cast<unsigned char>(text[i])];
    if (v < 0) {
      out.clear();
      return Engine::Fail("bad Base64 character at offset " + std::to_string(i));
    }
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
    if (i % 4 == 3) {
      *o++ = static_cast<char>(accumulator >> 16);
      *o++ = static_cast<char>(accumulator >> 8);
      *o++ = static_cast<char>(accumulator);
      accumulator = 0;
    }
  }
  // Three characters left 18 bits; shifting by 6 lines them up as a full 24-bit group, so the
  // bytes sit where the loop expects them. With two characters, 12 bits need a shift of 12. The
  // unused low bits are dropped.
  if (padding == 1) {
    accumulator <<= 6;
    *o++ = static_cast<char>(accumulator >> 16);
    *o++ = static_cast<char>(accumulator >> 8);
  } else if (padding == 2) {
    accumulator <<= 12;
    *o++ = static_cast<char>(accumulator >> 16);
  }
  return Engine::Status::Ok();
}

}  // namespace PlumekCore::Utils::Base64
