#pragma once
/// UTF-8 helpers shared by the JSON reader and writer and the string compression.
/// Invalid input is never passed on: each maximal invalid subsequence becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace PlumekCore::Utils::Utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

/// Decodes one code point from [p, end) (p < end). Returns the bytes consumed (at least 1);
/// `codePoint` is REPLACEMENT for an invalid, overlong, surrogate or truncated sequence.
std::size_t Decode(const unsigned char* p, const unsigned char* end, char32_t& codePoint);

/// Appends the UTF-8 form of a code point (REPLACEMENT for surrogates and values above U+10FFFF).
void Append(std::string& out, char32_t codePoint);

/// Offset of the first byte that is not part of a valid sequence, or text.size() when all valid.
std::size_t FirstInvalid(std::string_view text);

/// Replaces every invalid subsequence of `text` with U+FFFD; leaves valid text untouched.
void Sanitize(std::string& text);

}  // namespace PlumekCore::Utils::Utf8
