/*
 * Packs text into Base64 over a GZip stream and unpacks it again, all in memory. GzipBase64ForTest
 * compresses and hands its bytes to Base64EncodeForTest; the way back is Base64DecodeForTest
 * first, then GunzipForTest on its result. Both unpacking functions answer refused input with an
 * empty optional, so a caller has to check the first before feeding the second.
 */
#pragma once
// An independent reader of stored compressed text for tests: its own Base64 table and zlib's
// inflate with GZip framing, so a fault shared by the writer and the program's reader shows.

#include <zlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace TestSupport {

inline std::optional<std::string> Base64DecodeForTest(std::string_view text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned v = 0;
    int pad = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      unsigned digit = 0;
      if (c == '=') {
        ++pad;
      } else {
        const auto at = alphabet.find(c);
        // pad restarts with each group of four, so this refuses a digit after '=' within one
        // group, besides characters outside the alphabet such as line breaks.
        if (at == std::string::npos || pad) return std::nullopt;
        digit = static_cast<unsigned>(at);
      }
      v = v * 64 + digit;
    }
    out.push_back(static_cast<char>(v >> 16));
    // '=' went in as a zero digit, so the shifts still line up: "TWFu" is 19, 22, 5, 46, or
    // 0x4D616E, and gives "Man"; "TQ==" has pad 2 and gives only "M".
    if (pad < 2) out.push_back(static_cast<char>(v >> 8));
    if (pad < 1) out.push_back(static_cast<char>(v));
  }
  return out;
}

inline std::optional<std::string> GunzipForTest(const std::string& bytes) {
  z_stream s{};
  // 31 is the largest window, 15, plus 16 for GZip framing; a raw deflate or zlib-wrapped stream
  // then fails in inflate.
  if (inflateInit2(&s, 31) != Z_OK) return std::nullopt;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[4096];
  int status;
  // Input that was cut short still ends the loop: once no progress is possible, inflate returns
  // Z_BUF_ERROR instead of Z_OK.
  do {
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    status = inflate(&s, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - s.avail_out);
  } while (status == Z_OK);
  inflateEnd(&s);
  // inflate reports Z_STREAM_END only after the trailer's checksum and length match. Bytes left
  // over, even a second GZip member, refuse the whole input.
  if (status != Z_STREAM_END || s.avail_in != 0) return std::nullopt;
  return out;
}

inline std::string Base64EncodeForTest(std::string_view bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    b64.push_back(alphabet[v >> 18]);
    b64.push_back(alphabet[(v >> 12) & 63]);
    b64.push_back(i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=');
    b64.push_back(i + 2 < bytes.size() ? alphabet[v & 63] : '=');
  }
  return b64;
}

// Base64 text of a GZip stream built with zlib directly, optionally with header fields.
inline std::string GzipBase64ForTest(std::string_view text, bool withHeaderFields, int level = 6) {
  z_stream s{};
  deflateInit2(&s, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  gz_header header{};
  char name[] = "bucket.json";
  char comment[] = "made by a test";
  Bytef extra[] = {'T', 'S', 2, 0, 'o', 'k'};
  if (withHeaderFields) {
    header.name = reinterpret_cast<Bytef*>(name);
    header.comment = reinterpret_cast<Bytef*>(comment);
    header.extra = extra;
    header.extra_len = sizeof extra;
    header.hcrc = 1;
    header.time = 1234567;
    // zlib keeps this pointer and reads it during deflate, so the header and its arrays are
    // declared outside this block. The call belongs after deflateInit2 and before the first
    // deflate.
    deflateSetHeader(&s, &header);
  }
  std::string out(deflateBound(&s, static_cast<uLong>(text.size())) + 64, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  s.avail_in = static_cast<uInt>(text.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return Base64EncodeForTest(out);
}

}  // namespace TestSupport
