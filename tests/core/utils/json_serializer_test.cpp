/*
 * Pins down how JSON text and JsonValue trees turn into each other: which type a number token
 * yields, how strings are escaped, which texts are refused, and that written text reads back.
 * Where success is expected, the tests mainly use the helpers Encode and Decode, which record a
 * failure when the call does not succeed; tests of refused input call JsonSerializer directly. One
 * test exercises JsonTable on its own, since its order and lookups carry over to the objects read
 * and written.
 */
#include "core/utils/json_serializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace PlumekCore::Utils {
namespace {

std::string Encode(const JsonValue& value) {
  auto text = JsonSerializer::JsonEncode(value);
  EXPECT_TRUE(text.has_value());
  return text.value_or("<none>");
}

JsonValue Decode(std::string_view text) {
  bool ok = false;
  JsonValue value = JsonSerializer::JsonDecode(text, ok);
  EXPECT_TRUE(ok) << text;
  return value;
}

TEST(JsonNumberTyping, TokenDecidesTheType) {
  struct Case {
    const char* token;
    JsonValue expected;
  };
  // A token with "." becomes a float. Without one, its length and value choose between 32 and 64
  // bits: 2147483647 still fits 32 bits, one more does not, and twelve characters give 64 bits
  // even for the value 1.
  const Case cases[] = {
      {"0", JsonValue(0)},
      {"-7", JsonValue(-7)},
      {"123456789", JsonValue(123456789)},                     // 9 characters
      {"-12345678", JsonValue(-12345678)},                     // 9 with the sign
      {"1234567890", JsonValue(1234567890)},                   // 10, fits 32 bits
      {"2147483647", JsonValue(2147483647)},                   // largest 32-bit
      {"2147483648", JsonValue(std::int64_t{2147483648})},     // 10, beyond 32 bits
      {"-2147483648", JsonValue(std::numeric_limits<std::int32_t>::min())},  // 11, fits
      {"-2147483649", JsonValue(std::int64_t{-2147483649})},
      {"99999999999", JsonValue(std::int64_t{99999999999})},   // 11
      {"000000000001", JsonValue(std::int64_t{1})},            // 12 or more: always 64-bit
      {"9223372036854775807", JsonValue(std::numeric_limits<std::int64_t>::max())},
      {"-9223372036854775808", JsonValue(std::numeric_limits<std::int64_t>::min())},
      {"2.5", JsonValue(2.5f)},
      {"-0.1", JsonValue(-0.1f)},
      {"1.5e3", JsonValue(1500.0f)},
      {"1.0E-2", JsonValue(0.01f)},
      {"3.", JsonValue(3.0f)},
      {"1.0e-50", JsonValue(0.0f)},                            // underflows to zero
  };
  for (const Case& c : cases) {
    bool ok = false;
    JsonValue value = JsonSerializer::JsonDecode(c.token, ok);
    EXPECT_TRUE(ok) << c.token;
    // The type is compared on its own because the same number can be held as a 32-bit integer, a
    // 64-bit integer or a float.
    EXPECT_EQ(value.Type(), c.expected.Type()) << c.token;
    EXPECT_EQ(value, c.expected) << c.token;
  }
}

TEST(JsonNumberTyping, TokensThatDoNotParseFailTheWholeDocument) {
  // An exponent needs a "." before it: "1e5" is refused though "1.5e3" reads as 1500.
  // 9223372036854775808 is one past the 64-bit maximum, and 1.0e39 lies above the largest float,
  // about 3.4e38; a value too small, by contrast, reads as zero.
  for (const char* text : {"1e5", "1E+5", "12-3", "1.2.3", "1.5e", "9223372036854775808",
                           "-", "1.0e39", "[1, 2, 3e2]", "{\"a\": 1+}", "+1", ".5"}) {
    // Starting from true proves that the call itself clears the flag.
    bool ok = true;
    JsonValue value = JsonSerializer::JsonDecode(text, ok);
    EXPECT_FALSE(ok) << text;
    EXPECT_TRUE(value.IsNone()) << text;
  }
}

TEST(JsonWriter, FormatsSeparatorsOrderAndLiterals) {
  JsonTable inner;
  inner.Set("z", JsonValue(true));
  inner.Set("a", JsonValue());
  JsonTable table;
  table.Set("b", 1);
  table.Set("a", JsonList{JsonValue(1), JsonValue("x/y"), JsonValue(false)});
  table.Set("n", std::move(inner));
  table.Set("e", JsonTable{});
  table.Set("l", JsonList{});
  table.Set("b", 2);  // replacing keeps the entry's place
  // Entries come out in the order they were first set, not sorted. A comma is followed by a space,
  // a colon is not, and "/" stays unescaped.
  EXPECT_EQ(Encode(table),
            R"({"b":2, "a":[1, "x/y", false], "n":{"z":true, "a":null}, "e":{}, "l":[]})");
}

TEST(JsonWriter, EscapesEveryUtf16UnitAbove126AndControlCharacters) {
  // The emoji is U+1F600, beyond 16 bits, so it is written as two units: 0xF600 remains after
  // taking off 0x10000, its upper ten bits 0x3D give d83d and its lower ten bits 0x200 give de00.
  const std::string text = "q\"b\\t\tn\nr\rf\fb\bc\x01\x1f\x7f/é😀";
  EXPECT_EQ(Encode(text),
            R"("q\"b\\t\tn\nr\rf\fb\bc\u0001\u001f\u007f/\u00e9\ud83d\ude00")");
  // Invalid UTF-8 (a lone continuation byte, a truncated sequence, an encoded surrogate).
  EXPECT_EQ(Encode(std::string("a\x80" "b\xE2\x82" "c\xED\xA0\x80")),
            R"("a\ufffdb\ufffdc\ufffd\ufffd\ufffd")");
}

TEST(JsonReader, EscapesAndSurrogatePairsRoundTrip) {
  const std::string edge = "quote\" backslash\\ tab\t e-acute\xC3\xA9 emoji\xF0\x9F\x98\x80 nul";
  // The NUL is added as a counted string because a plain literal would end at it; the round trip
  // must keep the text behind it.
  const std::string withNul = edge + std::string(1, '\0') + "end";
  JsonValue decoded = Decode(Encode(withNul));
  ASSERT_NE(decoded.GetIf<std::string>(), nullptr);
  EXPECT_EQ(*decoded.GetIf<std::string>(), withNul);

  struct Case {
    const char* json;
    const char* text;
  };
  // The raw literals hand the backslashes to the reader unchanged. A surrogate without its partner
  // becomes U+FFFD, and what follows it is kept. "A" stands in a literal of its own because it
  // would otherwise be read as part of the hex escape before it.
  const Case cases[] = {
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},                 // joined pair
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},                 // upper-case hex
      {R"("\ud83dx")", "\xEF\xBF\xBDx"},                         // lone high surrogate
      {R"("\ude00")", "\xEF\xBF\xBD"},                           // lone low surrogate
      {R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},                 // high then non-surrogate
      {R"("\/\b\f\n\r\t")", "/\b\f\n\r\t"},
      {"\"raw \xC3\xA9 \xFF\"", "raw \xC3\xA9 \xEF\xBF\xBD"},   // invalid byte read as U+FFFD
  };
  for (const Case& c : cases) {
    JsonValue value = Decode(c.json);
    ASSERT_NE(value.GetIf<std::string>(), nullptr) << c.json;
    EXPECT_EQ(*value.GetIf<std::string>(), c.text) << c.json;
  }
}

TEST(JsonReader, ObjectsArraysAndRepeatedMembers) {
  // The first "a" holds an array and the second an object, so the later value replaces the earlier
  // one whole, type included, and two members remain.
  JsonValue value = Decode(" {\"a\" : [1, {\"b\":null}],\t\"a\":\r\n{\"c\": false}, \"d\": \"\"} ");
  const JsonTable* table = value.GetIf<JsonTable>();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Size(), 2u);
  const JsonTable* a = table->Find("a")->GetIf<JsonTable>();
  ASSERT_NE(a, nullptr);  // the last of the repeated members wins
  EXPECT_EQ(*a->Find("c"), JsonValue(false));
}

TEST(JsonReader, MalformedTextFails) {
  // Among these are a trailing comma, a key that is not a string, a bad hex digit, an unescaped
  // tab inside a string, and text left over after a complete value.
  for (const char* text : {"", " ", "{", "[1,]", "[,1]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}",
                           "{1:2}", "\"abc", "\"a\\x\"", "\"\\u12G4\"", "tru", "nul", "[1]x",
                           "\"tab\tinside\"", "{\"a\":1}}"}) {
    bool ok = true;
    (void)JsonSerializer::JsonDecode(text, ok);
    EXPECT_FALSE(ok) << text;
    // Both entry points must refuse the same text; this one also has to say where, by an offset in
    // its message.
    auto result = JsonSerializer::Decode(text);
    EXPECT_FALSE(result.IsOk()) << text;
    EXPECT_NE(result.Error().find("offset"), std::string::npos) << result.Error();
  }
}

TEST(JsonReader, RefusesNestingDeeperThan512) {
  // The innermost pair is an empty array, so depth counts the arrays exactly: 512 is the last
  // depth accepted and 513 the first refused.
  auto nested = [](int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
  };
  bool ok = false;
  (void)JsonSerializer::JsonDecode(nested(512, '[', ']'), ok);
  EXPECT_TRUE(ok);
  auto tooDeep = JsonSerializer::Decode(nested(513, '[', ']'));
  EXPECT_FALSE(tooDeep.IsOk());
  EXPECT_NE(tooDeep.Error().find("512"), std::string::npos);
  std::string objects;
  // Objects count toward the same limit as arrays: 513 of them around a plain number are refused.
  for (int i = 0; i < 513; ++i) objects += "{\"k\":";
  objects += "1" + std::string(513, '}');
  EXPECT_FALSE(JsonSerializer::Decode(objects).IsOk());
  // A deep document beyond any stack: refused, not crashed.
  EXPECT_FALSE(JsonSerializer::Decode(nested(1'000'000, '[', ']')).IsOk());
}

TEST(JsonFloats, ShortestFormReadsBackToTheSameFloat) {
  const float values[] = {2.5f, 0.1f, -0.1f, 3.0f, -3.0f, 1e-7f, 1e20f, 3.4028235e38f,
                          1.4e-45f, 1.17549435e-38f, 123456.789f, 16777217.0f, 2147483648.0f,
                          -9.2233720e18f, 0.3333333f, -0.0f};
  for (float f : values) {
    const std::string text = Encode(f);
    JsonValue back = Decode(text);
    double d = 0;
    ASSERT_TRUE(back.ToDouble(d)) << text;
    const float g = static_cast<float>(d);
    // The bytes are compared because -0.0f == 0.0f holds, so an ordinary comparison would miss a
    // lost sign.
    EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0) << f << " written as " << text;
  }
  EXPECT_EQ(Encode(3.0f), "3");          // integral: plain digits
  EXPECT_EQ(Encode(2.5f), "2.5");
  EXPECT_EQ(Encode(1e18f), "999999984306749440");  // integral below 2^63: digits
  // The ".0" matters: the reader refuses an exponent without a ".", so "1e+20" could not be read
  // back.
  EXPECT_EQ(Encode(1e20f), "1.0e+20");
  EXPECT_EQ(Encode(1e-7f), "1.0e-07");   // never without "."
  EXPECT_EQ(Encode(0.1), "0.1");
}

TEST(JsonWriter, NonFiniteNumbersCannotBeWritten) {
  EXPECT_FALSE(JsonSerializer::JsonEncode(std::numeric_limits<float>::quiet_NaN()).has_value());
  JsonTable table;
  table.Set("ok", 1);
  // The infinity sits in a list inside the table, so one bad value at any depth must fail the
  // whole document rather than be left out.
  table.Set("bad", JsonList{JsonValue(std::numeric_limits<double>::infinity())});
  EXPECT_FALSE(JsonSerializer::JsonEncode(table).has_value());
}

TEST(JsonWriter, DecodeEncodeIsAFixpointOnALargeTable) {
  JsonTable table;
  for (int i = 0; i < 300; ++i) {
    table.Set("key" + std::to_string(i), i % 3 == 0 ? JsonValue(i) : JsonValue(static_cast<float>(i) / 7.0f));
  }
  table.Set("key5", "replaced");
  const std::string text = Encode(table);
  JsonValue back = Decode(text);
  // Texts are compared, not values: key7 holds 7 / 7.0f, is written as "1" and comes back as an
  // integer, yet must be written the same again.
  EXPECT_EQ(Encode(back), text);
  ASSERT_NE(back.GetIf<JsonTable>(), nullptr);
  EXPECT_EQ(*back.GetIf<JsonTable>()->Find("key5"), JsonValue("replaced"));
  EXPECT_TRUE(back.GetIf<JsonTable>()->begin()->key == "key0");
}

// Tables above the linear limit are indexed; copies, assignments, erasures and growth must keep
// every key findable at its place, in both directions across the limit.
TEST(JsonTable, LookupsStayRightAcrossTheIndexLimit) {
  auto filled = [](int n) {
    JsonTable table;
    for (int i = 0; i < n; ++i) table.Set("k" + std::to_string(i), i);
    return table;
  };
  // Checks a table holding k0 to k(n-1) in three ways: iteration gives the keys in order, Find
  // gives each key its own number, and the next key, k(n), is absent.
  auto expectKeys = [](const JsonTable& table, int n, const std::string& what) {
    ASSERT_EQ(table.Size(), static_cast<std::size_t>(n)) << what;
    int i = 0;
    for (const auto& entry : table) EXPECT_EQ(entry.key, "k" + std::to_string(i++)) << what;
    for (int k = 0; k < n; ++k) {
      const JsonValue* value = table.Find("k" + std::to_string(k));
      ASSERT_NE(value, nullptr) << what << " k" << k;
      EXPECT_EQ(*value, JsonValue(k)) << what;
    }
    EXPECT_EQ(table.Find("k" + std::to_string(n)), nullptr) << what;
  };
  const int limit = static_cast<int>(JsonTable::LINEAR_LIMIT);
  // The sizes lie just below, at, just above and, with 200, away from the limit, so an error by
  // one at the switch shows.
  for (int n : {limit - 1, limit, limit + 1, 200}) {
    const std::string name = std::to_string(n) + " keys";
    JsonTable table = filled(n);
    expectKeys(table, n, name);

    JsonTable copy(table);
    for (int i = n; i < n + 300; ++i) copy.Set("k" + std::to_string(i), i);  // grows past reallocations
    expectKeys(copy, n + 300, name + ", copy grown");
    expectKeys(table, n, name + ", source after the copy grew");

    JsonTable assigned = filled(3);
    assigned = copy;
    expectKeys(assigned, n + 300, name + ", assigned from larger");
    assigned = filled(n);
    expectKeys(assigned, n, name + ", assigned from smaller");
    const JsonTable& alias = assigned;
    // alias names the same table, so this assigns it to itself; the entries must survive.
    assigned = alias;
    expectKeys(assigned, n, name + ", self-assigned");

    copy.Set("k0", 0);  // replacing keeps the place
    // Erasing from the end leaves k0 to k(n-1) in place. For the sizes up to the limit this
    // shrinks the table back across it.
    for (int i = n + 299; i >= n; --i) EXPECT_TRUE(copy.Erase("k" + std::to_string(i)));
    EXPECT_FALSE(copy.Erase("k" + std::to_string(n)));
    expectKeys(copy, n, name + ", erased back");
  }
  JsonTable table = filled(40);
  table.Erase("k3");
  EXPECT_EQ(*table.Find("k4"), JsonValue(4)) << "the gap is closed";
  // With k3 gone, every later entry moves up one place, so k4 now stands at position 3 and lookups
  // must follow it.
  EXPECT_EQ(std::next(table.begin(), 3)->key, "k4");
  table.Clear();
  EXPECT_EQ(table.Find("k4"), nullptr);
}

TEST(JsonReader, BytesAreReadAsUtf8) {
  // C3 A9 is a valid two-byte "é"; FE can never occur in UTF-8 and becomes U+FFFD instead of
  // failing the document.
  const std::uint8_t bytes[] = {'[', '"', 0xC3, 0xA9, 0xFE, '"', ']'};
  JsonValue value = JsonSerializer::JsonDecode(std::span<const std::uint8_t>(bytes));
  ASSERT_NE(value.GetIf<JsonList>(), nullptr);
  EXPECT_EQ(value.GetIf<JsonList>()->at(0), JsonValue("\xC3\xA9\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace PlumekCore::Utils
