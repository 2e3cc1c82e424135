// JSON reader and writer of the save data.
//
// Sections:
//   1. Character tables        which bytes the writer escapes, which make up a number token
//   2. Writer: strings         escapes per UTF-16 unit, invalid UTF-8 as U+FFFD
//   3. Writer: numbers         integers as digits, floats in their shortest round-trip form
//   4. Writer: values          tables, lists, booleans, none
//   5. Reader: parser state    offsets, depth, the first error
//   6. Reader: strings         escapes, surrogate pairs, UTF-8 validation
//   7. Reader: numbers         the token typing rule
//   8. Reader: values          objects, arrays, literals
//   9. Entry points

#include "core/utils/json_serializer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/utils/text.h"
#include "core/utils/utf8.h"
#include "platform/scene/compat.h"

namespace PlumekCore::Utils {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Character tables

constexpr std::array<bool, 256> MakeEscapeTable() {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = c < 32 || c > 126 || c == '"' || c == '\\';
  return table;
}
constexpr std::array<bool, 256> ESCAPED = MakeEscapeTable();

// Marks the characters ParseNumber gathers into one token, wherever they stand in it. "1.2.3" is
// therefore taken whole and refused, because the conversion stops before the token's end.
constexpr std::array<bool, 256> MakeNumberTable() {
  std::array<bool, 256> table{};
  for (char c : std::string_view("0123456789+-.eE")) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> NUMBER_CHAR = MakeNumberTable();

// Bytes that end a fast run inside a string being read: the quote, the backslash, control
// characters and every byte of a multi-byte UTF-8 sequence (checked separately).
constexpr std::array<bool, 256> MakeStringStopTable() {
  // Unlike ESCAPED this leaves 127 unmarked: the reader accepts a raw DEL as ordinary text, while
  // the writer escapes it.
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = c < 32 || c >= 128 || c == '"' || c == '\\';
  return table;
}
constexpr std::array<bool, 256> STRING_STOP = MakeStringStopTable();

constexpr char HEX_DIGITS[] = "0123456789abcdef";

// ---------------------------------------------------------------------------------------------
// 2. Writer: strings

void AppendUnitEscape(std::string& out, unsigned unit) {
  char buffer[6] = {'\\', 'u', HEX_DIGITS[(unit >> 12) & 0xF], HEX_DIGITS[(unit >> 8) & 0xF],
                    HEX_DIGITS[(unit >> 4) & 0xF], HEX_DIGITS[unit & 0xF]};
  out.append(buffer, 6);
}

// Copies runs of plain bytes in one append and stops only at bytes marked in ESCAPED. Everything
// appended is ASCII, whatever the input holds.
void AppendString(std::string& out, std::string_view text) {
  out.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto* run = p;
    while (p < end && !ESCAPED[*p]) ++p;
    if (p != run) out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    const unsigned char c = *p;
    switch (c) {
      case '"': out.append("\\\""); ++p; continue;
      case '\\': out.append("\\\\"); ++p; continue;
      case '\b': out.append("\\b"); ++p; continue;
      case '\t': out.append("\\t"); ++p; continue;
      case '\n': out.append("\\n"); ++p; continue;
      case '\f': out.append("\\f"); ++p; continue;
      case '\r': out.append("\\r"); ++p; continue;
      default: break;
    }
    // The ASCII bytes that arrive here have no short escape: the remaining control characters and
    // DEL.
    if (c < 0x80) {
      AppendUnitEscape(out, c);
      ++p;
      continue;
    }
    char32_t cp;
    // Decode gives both the code point and the number of bytes it took, so one step passes the
    // whole sequence.
    p += Utf8::Decode(p, end, cp);
    if (cp < 0x10000) {
      AppendUnitEscape(out, static_cast<unsigned>(cp));
    } else {
      const unsigned v = static_cast<unsigned>(cp) - 0x10000;
      AppendUnitEscape(out, 0xD800 + (v >> 10));
      AppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
    }
  }
  out.push_back('"');
}

// ---------------------------------------------------------------------------------------------
// 3. Writer: numbers
//
// The reader types a token without "." as an integer, so every non-integral value must be written
// with a "." (also in exponent form: "1.0e+20"), and an integral value only as digits that fit a
// 64-bit integer. Integral values read back as integers; the typed float read converts them back
// without loss, since they came from a float or double of the same value.

template <class Int>
void AppendInteger(std::string& out, Int value) {
  // The longest 64-bit value, -9223372036854775808, has 20 characters, so to_chars has room
  // enough. It writes no terminator; the length comes from result.ptr.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// Tries the forms in order: zero, whole number, then shortest text with a "." ensured. Returns
// false with nothing appended for infinity and NaN, which JSON cannot express, and that failure
// travels up through AppendValue.
template <class Float>
bool AppendFloating(std::string& out, Float value) {
  if (!std::isfinite(value)) return false;
  if (value == 0) {
    // Negative zero needs the "." because an integer token has no signed zero; "-0.0" reads back
    // as a float and keeps its sign.
    out.append(std::signbit(value) ? "-0.0" : "0");
    return true;
  }
  // The bound guards the cast below, since converting a value of 2^63 or more to int64_t is
  // undefined. 3.0 is written as "3"; a whole number at or beyond the bound takes the
  // shortest-text path.
  constexpr Float TWO_TO_63 = static_cast<Float>(9223372036854775808.0);
  if (std::trunc(value) == value && std::fabs(value) < TWO_TO_63) {
    AppendInteger(out, static_cast<std::int64_t>(value));
    return true;
  }
  char buffer[48];
  auto result = Engine::Compat::ToChars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    out.append(text);
    return true;
  }
  // Without a "." the text is digits alone or digits with an exponent. The ".0" has to go before
  // the "e": "1e+20" becomes "1.0e+20", as appending at the end would spoil the exponent.
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) {
    out.append(text);
    out.append(".0");
  } else {
    out.append(text.substr(0, e));
    out.append(".0");
    out.append(text.substr(e));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// 4. Writer: values

bool AppendValue(std::string& out, const JsonValue& value) {
  switch (value.Type()) {
    case JsonType::STRING:
      AppendString(out, *value.GetIf<std::string>());
      return true;
    case JsonType::TABLE: {
      out.push_back('{');
      bool first = true;
      for (const JsonTableEntry& entry : *value.GetIf<JsonTable>()) {
        if (!first) out.append(", ");
        first = false;
        AppendString(out, entry.key);
        out.push_back(':');
        // The key and colon are already in `out` when the value fails, which is why a false result
        // means incomplete text.
        if (!AppendValue(out, entry.value)) return false;
      }
      out.push_back('}');
      return true;
    }
    case JsonType::LIST: {
      out.push_back('[');
      bool first = true;
      for (const JsonValue& element : *value.GetIf<JsonList>()) {
        if (!first) out.append(", ");
        first = false;
        if (!AppendValue(out, element)) return false;
      }
      out.push_back(']');
      return true;
    }
    case JsonType::INT32:
      AppendInteger(out, *value.GetIf<std::int32_t>());
      return true;
    case JsonType::INT64:
      // The width is not recorded in the text: an INT64 holding 5 is written as "5" and reads back
      // as INT32.
      AppendInteger(out, *value.GetIf<std::int64_t>());
      return true;
    case JsonType::FLOAT:
      return AppendFloating(out, *value.GetIf<float>());
    case JsonType::DOUBLE:
      // A double with a fraction is written in its own shortest form, but the reader turns any
      // token with a "." into a float, so the type and the extra precision do not survive a round
      // trip.
      return AppendFloating(out, *value.GetIf<double>());
    case JsonType::BOOL:
      out.append(*value.GetIf<bool>() ? "true" : "false");
      return true;
    case JsonType::NONE:
      out.append("null");
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// 5. Reader: parser state

class Parser {
public:
  // Keeps pointers into `text` without copying, so the text must outlive the parser. A parser
  // serves one document, as nothing resets its position, depth or error.
  explicit Parser(std::string_view text)
      : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

  // Accepts exactly one value with whitespace around it. On "1 2" it fails at offset 2, and `out`
  // already holds the 1, so callers must go by the return value.
  bool ParseDocument(JsonValue& out) {
    if (!ParseValue(out)) return false;
    SkipWhitespace();
    if (m_p != m_end) return Fail("unexpected text after the value");
    return true;
  }

  std::string ErrorMessage() const {
    return m_error + " at offset " + std::to_string(m_errorOffset);
  }

private:
  // Keeps the first error only, with the offset where m_p stands at that moment. Callers therefore
  // place m_p on the fault before failing. It returns false so that it can end a method directly.
  bool Fail(const char* message) {
    if (m_error.empty()) {
      m_error = message;
      m_errorOffset = static_cast<std::size_t>(m_p - m_begin);
    }
    return false;
  }

  void SkipWhitespace() {
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
  }

  // Skips whitespace and classifies the next character without consuming it; the caller advances
  // m_p itself. TOKEN_NONE stands for both the end of the text and an unknown character, and
  // ParseValue tells them apart by m_p.
  int LookAhead() {
    SkipWhitespace();
    if (m_p == m_end) return JsonSerializer::TOKEN_NONE;
    switch (*m_p) {
      case '{': return JsonSerializer::TOKEN_CURLY_OPEN;
      case '}': return JsonSerializer::TOKEN_CURLY_CLOSE;
      case '[': return JsonSerializer::TOKEN_SQUARED_OPEN;
      case ']': return JsonSerializer::TOKEN_SQUARED_CLOSE;
      case ':': return JsonSerializer::TOKEN_COLON;
      case ',': return JsonSerializer::TOKEN_COMMA;
      case '"': return JsonSerializer::TOKEN_STRING;
      // A number may start only with a minus or a digit. "+" and "." belong to NUMBER_CHAR but are
      // accepted only further on in a token.
      case '-': case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        return JsonSerializer::TOKEN_NUMBER;
      case 't': return JsonSerializer::TOKEN_TRUE;
      case 'f': return JsonSerializer::TOKEN_FALSE;
      case 'n': return JsonSerializer::TOKEN_NULL;
      default: return JsonSerializer::TOKEN_NONE;
    }
  }

  // -------------------------------------------------------------------------------------------
  // 6. Reader: strings

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads the four hex digits after "\u" at m_p; false on a bad digit.
  bool ReadHex4(unsigned& unit) {
    if (m_end - m_p < 4) return Fail("truncated \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(m_p[i]);
      if (digit < 0) return Fail("bad hexadecimal digit in \\u escape");
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    // Moves on only after all four digits proved good, so an error is reported at the first digit
    // of the escape. "00e9" yields 14 * 16 + 9 = 233.
    m_p += 4;
    return true;
  }

  // Expects m_p on the opening quote, as LookAhead leaves it, and ends just past the closing one.
  // Text is appended to `out`, so pass an empty string; on failure it holds the part read so far.
  bool ParseString(std::string& out) {
    ++m_p;  // opening quote
    for (;;) {
      const char* run = m_p;
      while (m_p < m_end && !STRING_STOP[static_cast<unsigned char>(*m_p)]) ++m_p;
      if (m_p != run) out.append(run, static_cast<std::size_t>(m_p - run));
      // This test has to come before the read of *m_p below, since the run may have stopped at the
      // end of the text.
      if (m_p == m_end) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(*m_p);
      if (c == '"') {
        ++m_p;
        return true;
      }
      if (c == '\\') {
        if (!ParseEscape(out)) return false;
        continue;
      }
      if (c < 32) return Fail("control character in string");
      // A multi-byte UTF-8 sequence: kept when valid, U+FFFD otherwise.
      char32_t cp;
      const auto* p = reinterpret_cast<const unsigned char*>(m_p);
      const std::size_t n = Utf8::Decode(p, reinterpret_cast<const unsigned char*>(m_end), cp);
      // A genuine U+FFFD in the input also takes this branch, which gives the same character, so
      // the two cases need no distinction.
      if (cp == Utf8::REPLACEMENT) {
        Utf8::Append(out, cp);
      } else {
        out.append(m_p, n);
      }
      m_p += n;
    }
  }

  // Called with m_p on the backslash. Appends the character it stands for and leaves m_p after the
  // escape, so that ParseString can start its next run there.
  bool ParseEscape(std::string& out) {
    ++m_p;  // backslash
    if (m_p == m_end) return Fail("unterminated string");
    const char c = *m_p++;
    switch (c) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': break;
      // Steps back onto the unknown character so that the reported offset points at it.
      default: --m_p; return Fail("unknown escape in string");
    }
    unsigned unit;
    if (!ReadHex4(unit)) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate joins a directly following escaped low surrogate; alone it cannot be
      // held in UTF-8 and becomes U+FFFD.
      if (m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
        const char* save = m_p;
        m_p += 2;
        unsigned low;
        if (!ReadHex4(low)) return false;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // Undoes the writer's split: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          Utf8::Append(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          return true;
        }
        m_p = save;
      }
      Utf8::Append(out, Utf8::REPLACEMENT);
      return true;
    }
    Utf8::Append(out, unit);  // a lone low surrogate becomes U+FFFD there
    return true;
  }

  // -------------------------------------------------------------------------------------------
  // 7. Reader: numbers

  // Out-of-range float tokens: too small reads as a signed zero, too large is refused.
  static bool ParseFloat(std::string_view token, float& out) {
    // The whole token must be consumed; a conversion that stops early means malformed text. If the
    // value is out of range for a float, a second conversion to double shows whether it was too
    // large or too small.
    const char* first = token.data();
    const char* last = first + token.size();
    auto result = Engine::Compat::FromChars(first, last, out);
    if (result.ptr != last) return false;
    if (result.ec == std::errc()) return true;
    if (result.ec != std::errc::result_out_of_range) return false;
    double wide;
    auto wideResult = Engine::Compat::FromChars(first, last, wide);
    if (wideResult.ptr != last) return false;
    if (wideResult.ec == std::errc()) {
      // "1.0e-50" fits a double and narrows to zero, which is accepted; "1.0e39" narrows to
      // infinity, which the finite test refuses.
      out = static_cast<float>(wide);
      return std::isfinite(out);
    }
    // Out of range even for a double, so only the size of the exponent can tell the direction:
    // "1.0e400" is refused, while "-1.0e-400" gives -0.0.
    if (DecimalExponent(token) >= 0) return false;
    out = token[0] == '-' ? -0.0f : 0.0f;
    return true;
  }

  // Power of ten of the token's leading significant digit (digits and exponent only).
  static long DecimalExponent(std::string_view token) {
    long exponent = 0;
    const std::size_t e = token.find_first_of("eE");
    if (e != std::string_view::npos) {
      std::int64_t value = 0;
      std::string_view digits = token.substr(e + 1);
      if (!digits.empty() && digits.size() < 19 && ParseDecimalInt64(digits, value)) {
        exponent = static_cast<long>(value);
      } else {
        // An exponent too long to convert is replaced by a large one of the same sign, which is
        // enough because ParseFloat only tests whether the result is negative.
        exponent = (!digits.empty() && digits[0] == '-') ? -100000 : 100000;
      }
    }
    // Without an exponent `e` is npos, and substr then takes the whole token.
    const std::string_view mantissa = token.substr(0, e);
    long integerDigits = 0, leadingFractionZeros = 0;
    bool seenDot = false, seenSignificant = false;
    for (char c : mantissa) {
      if (c == '.') {
        seenDot = true;
      } else if (c >= '0' && c <= '9') {
        if (c != '0') seenSignificant = true;
        if (!seenDot && seenSignificant) ++integerDigits;
        if (seenDot && !seenSignificant) ++leadingFractionZeros;
      }
    }
    // With significant integer digits, "123.4e5" gives 5 + 3 - 1 = 7. Without them the zeros after
    // the dot count downwards: "0.00125e-3" gives -3 - 2 - 1 = -6.
    return integerDigits > 0 ? exponent + integerDigits - 1 : exponent - leadingFractionZeros - 1;
  }

  // Gathers the longest run of number characters first and only then judges it, so the type
  // depends on the token's spelling: a "." anywhere makes it a float, even for "3.0".
  bool ParseNumber(JsonValue& out) {
    const char* start = m_p;
    bool hasDot = false;
    while (m_p < m_end && NUMBER_CHAR[static_cast<unsigned char>(*m_p)]) {
      hasDot |= *m_p == '.';
      ++m_p;
    }
    const std::string_view token(start, static_cast<std::size_t>(m_p - start));
    if (hasDot) {
      float value;
      if (!ParseFloat(token, value)) return FailAt(start, "bad number");
      out = JsonValue(value);
      return true;
    }
    std::int64_t value;
    if (!ParseDecimalInt64(token, value)) return FailAt(start, "bad number");
    // Tokens of up to 11 characters that fit 32 bits stay 32-bit integers, so that the smallest
    // 32-bit integer (11 characters) reads back as the 32-bit integer it was written from.
    if (token.size() <= 11 && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
      out = JsonValue(static_cast<std::int32_t>(value));
    } else {
      // Reached by longer tokens and by values beyond 32 bits, such as the 11-character
      // 12345678901.
      out = JsonValue(value);
    }
    return true;
  }

  // Moves m_p back to the start of the token before recording the error, as ParseNumber has
  // already run past it.
  bool FailAt(const char* where, const char* message) {
    m_p = where;
    return Fail(message);
  }

  // -------------------------------------------------------------------------------------------
  // 8. Reader: values

  bool ParseLiteral(std::string_view word) {
    // The length is compared first so that memcmp never reads beyond the text. What follows the
    // word is left to the caller, so "truex" fails there as unexpected text.
    if (static_cast<std::size_t>(m_end - m_p) < word.size() ||
        std::memcmp(m_p, word.data(), word.size()) != 0) {
      return Fail("unknown literal");
    }
    m_p += word.size();
    return true;
  }

  // Chooses the reader by the first character; ParseObject and ParseArray call back into it for
  // their contents. `out` is assigned only once the value is complete.
  bool ParseValue(JsonValue& out) {
    switch (LookAhead()) {
      case JsonSerializer::TOKEN_STRING: {
        std::string text;
        if (!ParseString(text)) return false;
        out = JsonValue(std::move(text));
        return true;
      }
      case JsonSerializer::TOKEN_NUMBER: return ParseNumber(out);
      case JsonSerializer::TOKEN_CURLY_OPEN: return ParseObject(out);
      case JsonSerializer::TOKEN_SQUARED_OPEN: return ParseArray(out);
      case JsonSerializer::TOKEN_TRUE:
        if (!ParseLiteral("true")) return false;
        out = JsonValue(true);
        return true;
      case JsonSerializer::TOKEN_FALSE:
        if (!ParseLiteral("false")) return false;
        out = JsonValue(false);
        return true;
      case JsonSerializer::TOKEN_NULL:
        if (!ParseLiteral("null")) return false;
        out = JsonValue();
        return true;
      default:
        return Fail(m_p == m_end ? "unexpected end of text" : "unexpected character");
    }
  }

  // Counts open arrays and objects, which bounds the recursion and thus the stack used: level 512
  // is accepted, level 513 fails. Failing paths leave the count raised, which is harmless because
  // the first error ends the parse.
  bool Enter() {
    if (++m_depth > JsonSerializer::MAX_DEPTH) return Fail("nested deeper than 512 levels");
    return true;
  }

  bool ParseObject(JsonValue& out) {
    if (!Enter()) return false;
    ++m_p;
    JsonTable table;
    if (LookAhead() == JsonSerializer::TOKEN_CURLY_CLOSE) {
      ++m_p;
    } else {
      for (;;) {
        // Also refuses a trailing comma: after the "," in {"a":1,} the next token is the closing
        // brace, not a name.
        if (LookAhead() != JsonSerializer::TOKEN_STRING) return Fail("expected a member name");
        std::string key;
        if (!ParseString(key)) return false;
        if (LookAhead() != JsonSerializer::TOKEN_COLON) return Fail("expected ':'");
        ++m_p;
        JsonValue value;
        if (!ParseValue(value)) return false;
        // The replaced entry also keeps its first position: {"a":1,"b":2,"a":3} yields a = 3, then
        // b = 2.
        table.Set(std::move(key), std::move(value));  // a repeated member keeps the last value
        const int token = LookAhead();
        if (token == JsonSerializer::TOKEN_COMMA) {
          ++m_p;
        } else if (token == JsonSerializer::TOKEN_CURLY_CLOSE) {
          ++m_p;
          break;
        } else {
          return Fail("expected ',' or '}'");
        }
      }
    }
    --m_depth;
    out = JsonValue(std::move(table));
    return true;
  }

  bool ParseArray(JsonValue& out) {
    if (!Enter()) return false;
    ++m_p;
    JsonList list;
    if (LookAhead() == JsonSerializer::TOKEN_SQUARED_CLOSE) {
      ++m_p;
    } else {
      for (;;) {
        // The element is parsed in place. The reference stays valid because nested arrays fill
        // lists of their own and this one grows only on the next round.
        list.emplace_back();
        // After a trailing comma, as in [1,], ParseValue meets the closing bracket and fails with
        // "unexpected character".
        if (!ParseValue(list.back())) return false;
        const int token = LookAhead();
        if (token == JsonSerializer::TOKEN_COMMA) {
          ++m_p;
        } else if (token == JsonSerializer::TOKEN_SQUARED_CLOSE) {
          ++m_p;
          break;
        } else {
          return Fail("expected ',' or ']'");
        }
      }
    }
    --m_depth;
    out = JsonValue(std::move(list));
    return true;
  }

  // Used only to compute error offsets; m_p is the read position, between m_begin and m_end.
  const char* m_begin;
  const char* m_p;
  const char* m_end;
  int m_depth = 0;
  std::string m_error;
  std::size_t m_errorOffset = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// 9. Entry points

bool JsonSerializer::JsonEncodeTo(const JsonValue& value, std::string& out) {
  // Text already in `out` is kept and the new text follows it.
  return AppendValue(out, value);
}

std::optional<std::string> JsonSerializer::JsonEncode(const JsonValue& value) {
  std::string out;
  out.reserve(BUILDER_CAPACITY);
  // Drops the partly written text, so a caller gets either the complete JSON or none.
  if (!AppendValue(out, value)) return std::nullopt;
  return out;
}

Engine::Result<JsonValue> JsonSerializer::Decode(std::string_view json) {
  Parser parser(json);
  JsonValue value;
  if (!parser.ParseDocument(value)) return Engine::Result<JsonValue>::Fail(parser.ErrorMessage());
  return Engine::Result<JsonValue>::Ok(std::move(value));
}

// Discards the value on failure, since text such as "1 x" leaves a parsed 1 behind. The valid text
// "null" also returns none, so only `success` separates the two.
JsonValue JsonSerializer::JsonDecode(std::string_view json, bool& success) {
  Parser parser(json);
  JsonValue value;
  success = parser.ParseDocument(value);
  if (!success) return JsonValue();
  return value;
}

JsonValue JsonSerializer::JsonDecode(std::string_view json) {
  bool success = false;
  return JsonDecode(json, success);
}

JsonValue JsonSerializer::JsonDecode(std::span<const std::uint8_t> json) {
  // Works on a copy because Sanitize changes the text in place. The copy may go away on return, as
  // the parsed strings own their characters.
  std::string text(reinterpret_cast<const char*>(json.data()), json.size());
  Utf8::Sanitize(text);
  return JsonDecode(std::string_view(text));
}

}  // namespace PlumekCore::Utils
