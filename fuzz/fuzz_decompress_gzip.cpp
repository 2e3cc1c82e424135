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
    if (text.Error().empty()) std::abort();  // a failure always says why
    return;
  }
  if (text.Value().size() > Compression::MAX_DECOMPRESSED_BYTES) std::abort();
  if (PlumekCore::Utils::Utf8::FirstInvalid(text.Value()) != text.Value().size()) std::abort();
  auto packed = Compression::CompressStringGZip(text.Value());
  if (!packed) std::abort();
  auto back = Compression::DecompressStringGZip(packed.Value());
  if (!back || back.Value() != text.Value()) std::abort();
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
