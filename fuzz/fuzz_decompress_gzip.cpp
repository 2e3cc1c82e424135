// Feeds arbitrary bytes to the GZip reader, both as Base64 text and (Base64-encoded first) as a
// GZip stream. Whatever decompresses must be valid UTF-8 within the size limit, and must survive
// a compress-decompress round trip unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utils/base64.h"
#include "core/utils/compression.h"
#include "core/utils/utf8.h"

using PlumekCore::Utils::Compression;

namespace {

void Check(std::string_view input) {
  auto text = Compression::DecompressStringGZip(input);
  if (!text) {
    if (text.error.empty()) std::abort();  // a failure always says why
    return;
  }
  if (text.value.size() > Compression::MAX_DECOMPRESSED_BYTES) std::abort();
  if (PlumekCore::Utils::Utf8::FirstInvalid(text.value) != text.value.size()) std::abort();
  auto packed = Compression::CompressStringGZip(text.value);
  if (!packed) std::abort();
  auto back = Compression::DecompressStringGZip(packed.value);
  if (!back || back.value != text.value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  std::string b64;
  PlumekCore::Utils::Base64::Encode(bytes, b64);
  Check(b64);
  return 0;
}
