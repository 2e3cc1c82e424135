#pragma once
/// The save data's JSON reader and writer. Their exact text is part of the stored bucket format.
///
///   std::optional<std::string> text = JsonSerializer::JsonEncode(table);   // none: not writable
///   bool ok = false;
///   JsonValue value = JsonSerializer::JsonDecode(*text, ok);               // none when !ok
///
/// Writing: strings escape '"', '\', the control characters and every UTF-16 unit above 126 as
/// \uXXXX (lower-case hex); tables keep insertion order; ", " separates entries and elements.
/// Reading: standard JSON; numbers are typed by their token (see JsonDecode); a document nested
/// deeper than MAX_DEPTH arrays/objects is refused like any other malformed input.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/utils/json_value.h"
#include "platform/scene/result.h"

namespace PlumekCore::Utils {

class JsonSerializer {
public:
  /// Token codes of the reader's look-ahead.
  static constexpr int TOKEN_NONE = 0;
  static constexpr int TOKEN_CURLY_OPEN = 1;
  static constexpr int TOKEN_CURLY_CLOSE = 2;
  static constexpr int TOKEN_SQUARED_OPEN = 3;
  static constexpr int TOKEN_SQUARED_CLOSE = 4;
  static constexpr int TOKEN_COLON = 5;
  static constexpr int TOKEN_COMMA = 6;
  static constexpr int TOKEN_STRING = 7;
  static constexpr int TOKEN_NUMBER = 8;
  static constexpr int TOKEN_TRUE = 9;
  static constexpr int TOKEN_FALSE = 10;
  static constexpr int TOKEN_NULL = 11;
  /// Initial capacity of the writer's output text, in bytes.
  static constexpr int BUILDER_CAPACITY = 2000;
  /// Deepest nesting of arrays and objects the reader accepts.
  static constexpr int MAX_DEPTH = 512;

  /// JSON text of the value, or none when it holds a number that is infinite or not a number.
  /// Invalid UTF-8 in strings is written as U+FFFD.
  static std::optional<std::string> JsonEncode(const JsonValue& value);
  /// Appends the JSON text of the value to `out`; false (with `out` partly written) when the value
  /// cannot be written.
  static bool JsonEncodeTo(const JsonValue& value, std::string& out);

  /// Reads one JSON value; none when the text is not valid JSON.
  static JsonValue JsonDecode(std::string_view json);
  /// As above; `success` tells whether the text was valid.
  static JsonValue JsonDecode(std::string_view json, bool& success);
  /// Reads bytes as UTF-8 text, then as JSON.
  static JsonValue JsonDecode(std::span<const std::uint8_t> json);
  /// Reads one JSON value, or fails with a message naming the byte offset and the fault.
  /// Number tokens (longest run of "0123456789+-.eE"): without "." and at most 9 characters a
  /// 32-bit integer; without "." and 10 or 11 characters a 32-bit integer when it fits, else a
  /// 64-bit integer; without "." and 12 or more characters a 64-bit integer; with "." a float.
  static Engine::Result<JsonValue> Decode(std::string_view json);
};

}  // namespace PlumekCore::Utils
