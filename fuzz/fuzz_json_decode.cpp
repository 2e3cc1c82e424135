// Reads arbitrary text as JSON. Whatever reads must write, and its text must read back to the
// same text (the writer's output is a fixpoint of read-then-write).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utils/json_serializer.h"
#include "core/utils/utf8.h"

using PlumekCore::Utils::JsonSerializer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto first = JsonSerializer::Decode(text);
  bool ok = false;
  (void)JsonSerializer::JsonDecode(text, ok);
  if (ok != first.IsOk()) std::abort();  // both entry points agree
  if (!first.IsOk()) return 0;
  auto written = JsonSerializer::JsonEncode(first.Value());
  if (!written) std::abort();  // everything the reader makes can be written
  if (PlumekCore::Utils::Utf8::FirstInvalid(*written) != written->size()) std::abort();
  auto second = JsonSerializer::Decode(*written);
  if (!second.IsOk()) std::abort();
  auto rewritten = JsonSerializer::JsonEncode(second.Value());
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
