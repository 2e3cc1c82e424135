/*
 * Checks CompressStringGZip and DecompressStringGZip against separate test encoders and decoders,
 * so that a mistake made alike in both directions cannot cancel out. Failures come back as a
 * result with a reason, and the tests look for a telling word in it.
 */
#include "core/utils/compression.h"

#include <gtest/gtest.h>

#include "tests/core/utils/gzip_reader.h"

namespace PlumekCore::Utils {
namespace {

using TestSupport::Base64DecodeForTest;
using TestSupport::GunzipForTest;
using TestSupport::GzipBase64ForTest;

TEST(Compression, OutputIsStandardBase64OfAGzipStream) {
  const std::string texts[] = {"", "a", "ab", "abc", "{\"progress_manager_level\":3}",
                               std::string(100000, 'x') + "\xC3\xA9"};
  for (const std::string& text : texts) {
    auto packed = Compression::CompressStringGZip(text);
    ASSERT_TRUE(packed.IsOk()) << packed.Error();
    EXPECT_EQ(packed.Value().find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto bytes = Base64DecodeForTest(packed.Value());
    ASSERT_TRUE(bytes.has_value());
    // A GZip member has at least a 10-byte header and an 8-byte trailer, even around empty text.
    ASSERT_GE(bytes->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0x1F);  // GZip magic
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0x8B);
    EXPECT_EQ(GunzipForTest(*bytes), text);
    auto back = Compression::DecompressStringGZip(packed.Value());
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_EQ(back.Value(), text);
  }
}

TEST(Compression, AcceptsAnyValidGzipStream) {
  const std::string text = "{\"a\":1, \"b\":\"two\"}";
  for (bool fields : {false, true}) {
    // Level 0 stores the text without compressing it, so the reader must handle such blocks too.
    for (int level : {0, 1, 9}) {
      auto back = Compression::DecompressStringGZip(GzipBase64ForTest(text, fields, level));
      ASSERT_TRUE(back.IsOk()) << back.Error();
      EXPECT_EQ(back.Value(), text);
    }
  }
  // Two members in a row form one stream whose text is both texts.
  auto first = Base64DecodeForTest(GzipBase64ForTest("{\"a\":", true));
  auto second = Base64DecodeForTest(GzipBase64ForTest("1}", false));
  // The raw bytes are joined before encoding, because joining two Base64 texts could leave padding
  // in the middle.
  const std::string b64 = TestSupport::Base64EncodeForTest(*first + *second);
  auto back = Compression::DecompressStringGZip(b64);
  ASSERT_TRUE(back.IsOk()) << back.Error();
  EXPECT_EQ(back.Value(), "{\"a\":1}");
}

TEST(Compression, RefusesBadInputWithTheReason) {
  const std::string good = GzipBase64ForTest("hello", false);
  struct Case {
    std::string input;
    const char* reason;
  };
  // "abc" fails on its length, while "a=bc" has a valid length but padding before the end. Sixteen
  // Base64 characters are 12 whole bytes, so the shortened input still decodes and then ends
  // inside the stream.
  const Case cases[] = {
      {"", "empty"},
      {"abc", "multiple of 4"},
      {"ab!d", "character"},
      {"a=bc", "character"},
      {good.substr(0, good.size() - 8) + "AAAAAAAA", "GZip"},  // broken checksum and length
      {good.substr(0, 16), "truncated"},
      {"eJzLSM3JyQcABiwCFQ==", "GZip"},                       // a zlib stream, not GZip
      {TestSupport::Base64EncodeForTest(*Base64DecodeForTest(good) + std::string(3, '\0')), "GZip"},  // bytes after the member
  };
  for (const Case& c : cases) {
    auto result = Compression::DecompressStringGZip(c.input);
    EXPECT_FALSE(result.IsOk()) << c.input;
    EXPECT_NE(result.Error().find(c.reason), std::string::npos) << c.input << ": " << result.Error();
  }
}

TEST(Compression, RefusesOutputBeyond16MiB) {
  const std::size_t limit = Compression::MAX_DECOMPRESSED_BYTES;
  // Exactly the limit is accepted and one byte more is refused. Repeated spaces keep the packed
  // input small.
  auto atLimit = Compression::DecompressStringGZip(GzipBase64ForTest(std::string(limit, ' '), false, 9));
  ASSERT_TRUE(atLimit.IsOk()) << atLimit.Error();
  EXPECT_EQ(atLimit.Value().size(), limit);
  auto beyond = Compression::DecompressStringGZip(GzipBase64ForTest(std::string(limit + 1, ' '), false, 9));
  EXPECT_FALSE(beyond.IsOk());
  EXPECT_NE(beyond.Error().find("16 MiB"), std::string::npos) << beyond.Error();
}

TEST(Compression, InvalidUtf8InTheTextBecomesReplacementCharacters) {
  // The byte FF never occurs in valid UTF-8 and becomes the three bytes of U+FFFD. The literal is
  // split because "b" is a hex digit and would otherwise join the escape.
  auto back = Compression::DecompressStringGZip(GzipBase64ForTest("a\xFF" "b", false));
  ASSERT_TRUE(back.IsOk());
  EXPECT_EQ(back.Value(), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace PlumekCore::Utils
