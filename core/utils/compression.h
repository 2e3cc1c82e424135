#pragma once
/// String compression of the save records: UTF-8 bytes, GZip (RFC 1952), then Base64.
///
///   auto packed = Compression::CompressStringGZip(json);          // *packed is Base64 text
///   auto text = Compression::DecompressStringGZip(*packed);       // !text: text.Error() says why
///
/// Each thread keeps one deflate and one inflate stream and resets them between calls; setting a
/// stream up costs several times more than the compression of a bucket.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/scene/result.h"

namespace PlumekCore::Utils {

class Compression {
public:
  /// Largest decompressed text accepted, in bytes; a longer stream is refused.
  static constexpr std::size_t MAX_DECOMPRESSED_BYTES = 16u * 1024u * 1024u;

  /// Base64 of the GZip stream of `inputString`. Fails only when zlib does.
  static Engine::Result<std::string> CompressStringGZip(std::string_view inputString);

  /// Base64-decodes and GZip-decompresses; any valid GZip stream (header fields, several members)
  /// is accepted. Invalid UTF-8 in the result becomes U+FFFD. Fails, with the reason, on bad
  /// Base64, a bad or truncated GZip stream, or more than MAX_DECOMPRESSED_BYTES of output.
  static Engine::Result<std::string> DecompressStringGZip(std::string_view compressedString);
};

}  // namespace PlumekCore::Utils
