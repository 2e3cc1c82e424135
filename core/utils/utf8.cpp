/*
 * Decodes, encodes, checks and repairs UTF-8. Decode is the one place that judges validity: it
 * reports how many bytes to step over, and FirstInvalid and Sanitize walk a text by that count,
 * taking ASCII bytes on a short path. Sanitize keeps the prefix FirstInvalid accepts and rebuilds
 * the rest through Decode and Append.
 */
#include "core/utils/utf8.h"

namespace PlumekCore::Utils::Utf8 {

std::size_t Decode(const unsigned char* p, const unsigned char* end, char32_t& codePoint) {
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length;
  char32_t value;
  // Bounds of the second byte exclude overlong forms, surrogates and values above U+10FFFF
  // (the table of well-formed sequences in the Unicode standard, chapter 3).
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 could only start overlong forms, so they fall to the last branch along with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    codePoint = REPLACEMENT;
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (p + i >= end) {
      codePoint = REPLACEMENT;
      return i;
    }
    const unsigned char c = p[i];
    // The offending byte is not consumed, so it is decoded afresh as a lead: E2 82 41 returns 2
    // and the "A" survives.
    if (c < low || c > high) {
      codePoint = REPLACEMENT;
      return i;
    }
    // Only the second byte has narrowed bounds; later ones take the full 80 to BF range.
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (c & 0x3F);
  }
  codePoint = value;
  return length;
}

void Append(std::string& out, char32_t cp) {
  // Replacing first means the branches below only see encodable values, such as U+20AC, which
  // becomes E2 82 AC.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::size_t FirstInvalid(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const auto* p = begin;
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    char32_t cp;
    const std::size_t n = Decode(p, end, cp);
    // A genuine U+FFFD in the text (EF BF BD) also decodes to REPLACEMENT and must count as valid.
    // The length alone cannot tell them apart, since a four-byte sequence cut before its last byte
    // also returns 3.
    if (cp == REPLACEMENT && !(n == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD)) {
      return static_cast<std::size_t>(p - begin);
    }
    p += n;
  }
  return text.size();
}

void Sanitize(std::string& text) {
  std::size_t first = FirstInvalid(text);
  if (first == text.size()) return;
  std::string out(text, 0, first);
  // Only a starting size: one bad byte grows to three, and the string enlarges itself if needed.
  out.reserve(text.size() + 8);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + first;
  const auto* end = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
  while (p < end) {
    if (*p < 0x80) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    char32_t cp;
    p += Decode(p, end, cp);
    Append(out, cp);
  }
  // p and end point into text, so it may be replaced only after the loop.
  text = std::move(out);
}

}  // namespace PlumekCore::Utils::Utf8
