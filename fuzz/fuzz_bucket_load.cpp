// Loads a bucket from an arbitrary stored record: as the record text itself, and as the payload of
// a well-formed compressed record. Start-up must go on: either the bucket loads, or it starts
// empty with the record kept under "<key>.corrupt". A loaded bucket must save and load again to
// the same table.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/savedata/buckets.h"
#include "core/utils/compression.h"
#include "core/utils/json_serializer.h"
#include "platform/prefs/preferences_store.h"

using namespace PlumekCore;

namespace {

void Check(Engine::PreferencesStore& store, const std::string& record) {
  store.DeleteAll();
  store.SetString("BUCKET_GAMEPLAY", record);
  SaveData::BucketGameplay bucket;
  bucket.BindStore(&store);
  bucket.LoadFromDisk();
  if (bucket.NeedsSaveToDisk()) std::abort();  // loading alone marks nothing
  if (store.HasKey("BUCKET_GAMEPLAY.corrupt")) {
    if (!bucket.GetData().Empty() || store.GetString("BUCKET_GAMEPLAY.corrupt") != record) std::abort();
    return;
  }
  auto before = Utils::JsonSerializer::JsonEncode(Utils::JsonValue(bucket.GetData()));
  if (!before) std::abort();
  if (!bucket.SetValue("sample_ley", Utils::JsonValue("changed"))) std::abort();
  bucket.SaveToDisk();
  SaveData::BucketGameplay reloaded;
  reloaded.BindStore(&store);
  reloaded.LoadFromDisk();
  if (store.HasKey("BUCKET_GAMEPLAY.corrupt")) std::abort();  // what we wrote always reads
  auto after = Utils::JsonSerializer::JsonEncode(Utils::JsonValue(reloaded.GetData()));
  auto expected = Utils::JsonSerializer::JsonEncode(Utils::JsonValue(bucket.GetData()));
  if (!after || !expected || *after != *expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Engine::PreferencesStore s_store;
  static const bool s_quiet = [] {
    Debugging::DiagnosticsLogger::SetErrorSink([](std::string_view) {});
    return true;
  }();
  (void)s_quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  Check(s_store, input);
  auto packed = Utils::Compression::CompressStringGZip(input);
  if (!packed) std::abort();
  Check(s_store, "{\"version\": \"0.0.1.0\", \"compressed\": true, \"data\": \"" + packed.Value() + "\"}");
  return 0;
}
