// The save inspector. Sections: 1. reading the folder  2. the text form  3. the JSON form
#include "app/inspect_save.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/savedata/bucket_base.h"
#include "core/savedata/buckets.h"
#include "core/utils/json_serializer.h"
#include "game/upgrade_manager.h"
#include "platform/prefs/data_folder_lock.h"
#include "platform/prefs/preferences_snapshot.h"
#include "platform/scene/compat.h"

namespace App {

namespace {

namespace fs = std::filesystem;
namespace SaveData = PlumekCore::SaveData;
using PlumekCore::Utils::JsonList;
using PlumekCore::Utils::JsonSerializer;
using PlumekCore::Utils::JsonTable;
using PlumekCore::Utils::JsonValue;
using Json = nlohmann::ordered_json;

constexpr const char* STORE_FILE = "prefs.sqlite3";
constexpr const char* PAUSE_TIME_KEY = UpgradeManager::TIMESTAMP;
// Looked for anywhere in a key or a file name, not just at its end.
constexpr std::string_view CORRUPT_MARK = ".corrupt";
// Every bucket the game saves, in the order the save data creates them.
constexpr const char* BUCKET_KEYS[] = {
    SaveData::BucketDevice::BUCKET_KEY,     SaveData::BucketUseStats::BUCKET_KEY,
    SaveData::BucketAudio::BUCKET_KEY,      SaveData::BucketHaptic::BUCKET_KEY,
    SaveData::BucketGameplaySubmodule::BUCKET_KEY, SaveData::BucketGameplay::BUCKET_KEY,
};
// Longest string value shown whole in the text form; the JSON form always holds it whole.
constexpr size_t TEXT_VALUE_LIMIT = 160;

// --- 1. reading the folder ---------------------------------------------------------------------

// A float as its shortest decimal form, so 0.1f shows as 0.1 and not as 0.100000001490116.
double Shortest(float value) {
  char buffer[32];
  auto [end, ec] = Engine::Compat::ToChars(buffer, buffer + sizeof buffer, value);
  // If the conversion fails the float is simply widened, which keeps its value but may show the
  // long digits.
  if (ec != std::errc()) return value;
  *end = '\0';
  // Reading the short text back gives the double nearest to it, and that prints as the same short
  // text.
  return std::strtod(buffer, nullptr);
}

// Converts a decoded value and everything nested in it. Members keep their stored order because
// Json is the ordered kind; if a key came twice, the later value would win.
Json ToJson(const JsonValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, float>) return Shortest(v);
        else if constexpr (std::is_same_v<T, JsonTable>) {
          Json table = Json::object();
          for (const auto& entry : v) table[entry.key] = ToJson(entry.value);
          return table;
        } else if constexpr (std::is_same_v<T, JsonList>) {
          Json list = Json::array();
          for (const JsonValue& element : v) list.push_back(ToJson(element));
          return list;
        } else {
          return v;
        }
      },
      value.Raw());
}

// The last line assumes that what is neither a float nor an int is a string; a further kind in the
// store would throw there, so this and KindOf must grow together.
Json ToJson(const Engine::PreferencesStore::Value& value) {
  if (const auto* f = std::get_if<float>(&value)) return Shortest(*f);
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  return std::get<std::string>(value);
}

// PrintText pads these names to 8 columns by subtracting their length, so a longer name would need
// a wider column.
const char* KindOf(const Engine::PreferencesStore::Value& value) {
  if (std::holds_alternative<int32_t>(value)) return "int";
  if (std::holds_alternative<float>(value)) return "float";
  return "string";
}

// One record as far as it could be read. Version and compressed may be filled even when error is
// set, since a record can be sound on the outside and fail only in its table.
struct Bucket {
  std::string key;
  bool stored = false;
  std::string error;  // why the record holds no table; empty when it was read
  Json version;       // the record's "version", null when it has none
  Json compressed;    // the record's "compressed", null when it has none
  Json table;
};

// Reads a record as the save data's loader does, with the same readers.
Bucket DecodeBucket(const std::string& key, const Engine::PreferencesStore::Value* stored) {
  Bucket bucket;
  bucket.key = key;
  bucket.stored = stored != nullptr;
  // An absent key is no error: the bucket is reported as not stored.
  if (!stored) return bucket;
  const std::string* text = std::get_if<std::string>(stored);
  if (text == nullptr) {
    bucket.error = std::string("stored as ") + KindOf(*stored) + ", not as a record string";
    return bucket;
  }
  auto record = JsonSerializer::Decode(*text);
  if (!record) {
    bucket.error = "record is not JSON: " + record.Error();
    return bucket;
  }
  const JsonTable* members = record->GetIf<JsonTable>();
  if (members == nullptr) {
    bucket.error = "record is not a JSON object";
    return bucket;
  }
  // Both are taken before the table is unpacked, so they can still be shown when unpacking fails.
  if (const JsonValue* version = members->Find(SaveData::BucketBase::KEY_VERSION)) bucket.version = ToJson(*version);
  if (const JsonValue* flag = members->Find(SaveData::BucketBase::KEY_COMPRESSED)) bucket.compressed = ToJson(*flag);
  auto table = SaveData::BucketBase::BuildDecompressedData(*members);
  if (!table) {
    bucket.error = table.Error();
    return bucket;
  }
  bucket.table = ToJson(JsonValue(std::move(table.Value())));
  return bucket;
}

// Everything the two output forms need, gathered before anything is printed, so both show the same
// findings.
struct Inspection {
  fs::path folder;
  fs::path store;
  std::optional<bool> held;  // none when the lock could not be probed
  std::string lockProblem;
  Engine::PreferencesSnapshot snapshot;
  std::vector<Bucket> buckets;
  std::vector<Bucket> corruptKeys;
  std::vector<std::string> corruptFiles;
  std::optional<int32_t> pauseTime;
  std::string pauseTimeProblem;
};

// The pause time is stored as whole seconds narrowed to 32 bits; past 2038-01-19 the stored number
// wraps, so it is read as the time nearest to now that leaves the same 32 bits.
int64_t PauseTimeSeconds(int32_t stored) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The difference is taken in unsigned 32 bits, where wrapping is defined, and then read as
  // signed. If now is 4294967396, its low 32 bits are 100; a stored 40 gives an offset of -60 and
  // so 4294967336, whose low bits are again 40.
  const auto offset = static_cast<int32_t>(static_cast<uint32_t>(stored) - static_cast<uint32_t>(now));
  return now + offset;
}

std::string UtcDate(int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // The call returns null when the year does not fit its field; the date is then shown as a
  // question mark.
  if (gmtime_r(&time, &utc) == nullptr) return "?";
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return buffer;
}

// Fills the inspection or returns the first failure that leaves nothing useful to show. Smaller
// problems, such as a lock that cannot be probed, are kept in it and printed with the rest.
Engine::Status Inspect(const fs::path& folder, Inspection& in) {
  in.folder = folder;
  in.store = folder / STORE_FILE;
  std::error_code ec;
  const bool isFolder = fs::is_directory(folder, ec);
  // A missing folder is let through to the next line for its plainer message; other errors, such
  // as denied access, are reported here.
  if (ec && ec != std::errc::no_such_file_or_directory) return Engine::Fail("cannot read " + folder.string() + ": " + ec.message());
  if (!isFolder) return Engine::Fail("no data folder " + folder.string());
  // A held folder is no reason to stop: the fact is noted and reading goes on.
  if (auto held = Engine::DataFolderLock::IsHeld(folder)) in.held = *held;
  else in.lockProblem = held.Error();

  auto snapshot = Engine::ReadPreferencesSnapshot(in.store);
  if (!snapshot) return snapshot.AsFailure();
  in.snapshot = std::move(snapshot.Value());
  // This reference, and the pointers find returns, point into the stored snapshot, so it must not
  // change while they are in use.
  const auto& values = in.snapshot.values;
  auto find = [&](const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  };
  // Keys that are not in the store are added too, so each known bucket gets its line in the
  // output.
  for (const char* key : BUCKET_KEYS) in.buckets.push_back(DecodeBucket(key, find(key)));
  for (const auto& [key, value] : values)
    if (key.find(CORRUPT_MARK) != std::string::npos) in.corruptKeys.push_back(DecodeBucket(key, &value));
  // If the folder cannot be opened for listing, the loop runs zero times and the error is picked
  // up right after it.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(CORRUPT_MARK) != std::string::npos) in.corruptFiles.push_back(name);
  }
  if (ec) return Engine::Fail("cannot list " + folder.string() + ": " + ec.message());
  // A folder is listed in no set order; sorting makes two runs over the same files print the same.
  std::sort(in.corruptFiles.begin(), in.corruptFiles.end());
  if (const auto* stamp = find(PAUSE_TIME_KEY)) {
    // Only a whole number counts as a time. When the key is absent both fields stay empty, which
    // the output shows as none stored.
    if (const auto* seconds = std::get_if<int32_t>(stamp)) in.pauseTime = *seconds;
    else in.pauseTimeProblem = std::string("stored as ") + KindOf(*stamp) + ", not as whole seconds";
  }
  return Engine::Status::Ok();
}

// The default indent of -1 puts the value on one line. Line breaks inside strings are escaped,
// which keeps each key of the text form on its own row.
std::string Dump(const Json& value, int indent = -1) {
  // Stored strings may hold bytes that are not UTF-8: shown replaced rather than refused.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Must agree with the keys Inspect decodes, because PrintText says "decoded below" on the strength
// of it.
bool IsRecordKey(const std::string& key) {
  for (const char* bucket : BUCKET_KEYS)
    if (key == bucket) return true;
  return key.find(CORRUPT_MARK) != std::string::npos;
}

// --- 2. the text form --------------------------------------------------------------------------

void PrintBucket(std::ostream& out, const Bucket& bucket) {
  out << "  " << bucket.key << ": ";
  if (!bucket.stored) {
    out << "not stored\n";
    return;
  }
  // Nothing of the record could be read, so the error stands alone. Otherwise the version line is
  // printed first and the error, if there is one, follows on it.
  if (!bucket.error.empty() && bucket.version.is_null() && bucket.compressed.is_null()) {
    out << "cannot be read: " << bucket.error << '\n';
    return;
  }
  out << "version " << (bucket.version.is_null() ? "none" : Dump(bucket.version)) << ", compressed "
      << (bucket.compressed.is_null() ? "none" : Dump(bucket.compressed));
  if (!bucket.error.empty()) {
    out << "; cannot be read: " << bucket.error << '\n';
    return;
  }
  out << '\n';
  std::string table = Dump(bucket.table, 2);
  std::string::size_type start = 0;
  while (start < table.size()) {
    // Without a further line break find returns its largest value, which is cut to the end of the
    // text; start then passes the end and the loop stops.
    const auto end = std::min(table.find('\n', start), table.size());
    out << "    " << table.substr(start, end - start) << '\n';
    start = end + 1;
  }
}

void PrintText(std::ostream& out, const Inspection& in) {
  out << "data folder: " << in.folder.string() << '\n';
  if (!in.held) out << "game: cannot tell whether a game holds the folder (" << in.lockProblem << ")\n";
  else if (*in.held) out << "game: another copy of the game holds the folder now; shown is what it last saved\n";
  else out << "game: no game holds the folder\n";
  const auto& values = in.snapshot.values;
  out << "store: " << in.store.string() << ", " << values.size() << (values.size() == 1 ? " key\n" : " keys\n");

  out << "\nkeys:\n";
  size_t width = 0;
  // The column grows with the longest key, but only to 42. A key of 50 characters is printed whole
  // and pushes its own row to the right.
  for (const auto& [key, value] : values) width = std::max(width, std::min<size_t>(Dump(key).size(), 42));
  for (const auto& [key, value] : values) {
    std::string shown = Dump(key);
    // The sizes are unsigned, so the test before the subtraction keeps a long key from asking for
    // a huge padding.
    out << "  " << shown << std::string(width > shown.size() ? width - shown.size() : 0, ' ') << "  " << KindOf(value)
        << std::string(8 - std::string(KindOf(value)).size(), ' ');
    const auto* text = std::get_if<std::string>(&value);
    // A record key stored as another kind falls through to the last branch and shows its plain
    // value. Long strings are cut at 160 bytes, which may split a character; Dump then shows the
    // broken piece replaced.
    if (text != nullptr && IsRecordKey(key)) out << "record of " << text->size() << " bytes (decoded below)";
    else if (text != nullptr && text->size() > TEXT_VALUE_LIMIT)
      out << Dump(text->substr(0, TEXT_VALUE_LIMIT)) << "... (" << text->size() << " bytes; --json shows all)";
    else out << Dump(ToJson(value));
    out << '\n';
  }
  for (const std::string& skipped : in.snapshot.skippedRows) out << "  skipped: " << skipped << '\n';

  out << "\nbuckets:\n";
  for (const Bucket& bucket : in.buckets) PrintBucket(out, bucket);

  out << "\ncorrupt copies:\n";
  if (in.corruptKeys.empty() && in.corruptFiles.empty()) out << "  none\n";
  for (const Bucket& copy : in.corruptKeys) PrintBucket(out, copy);
  for (const std::string& file : in.corruptFiles) out << "  file " << (in.folder / file).string() << '\n';

  out << "\npause time: ";
  // The stored number is printed beside the date, since the date is worked out relative to the
  // present time.
  if (in.pauseTime) out << UtcDate(PauseTimeSeconds(*in.pauseTime)) << " (\"" << PAUSE_TIME_KEY << "\" " << *in.pauseTime << ")\n";
  else if (!in.pauseTimeProblem.empty()) out << "unreadable: \"" << PAUSE_TIME_KEY << "\" is " << in.pauseTimeProblem << '\n';
  else out << "none stored\n";
}

// --- 3. the JSON form --------------------------------------------------------------------------

Json BucketJson(const Bucket& bucket) {
  Json json = Json::object();
  json["key"] = bucket.key;
  json["stored"] = bucket.stored;
  if (!bucket.stored) return json;
  json["version"] = bucket.version;
  json["compressed"] = bucket.compressed;
  if (bucket.error.empty()) json["table"] = bucket.table;
  else json["error"] = bucket.error;
  return json;
}

void PrintJson(std::ostream& out, const Inspection& in) {
  Json doc = Json::object();
  doc["data_folder"] = in.folder.string();
  doc["store"] = in.store.string();
  // Three answers: true, false, or null when the lock could not be probed, in which case the
  // reason follows.
  doc["held_by_game"] = in.held ? Json(*in.held) : Json(nullptr);
  if (!in.held) doc["lock_problem"] = in.lockProblem;
  Json keys = Json::array();
  for (const auto& [key, value] : in.snapshot.values)
    keys.push_back(Json{{"key", key}, {"kind", KindOf(value)}, {"value", ToJson(value)}});
  doc["keys"] = keys;
  doc["skipped_rows"] = in.snapshot.skippedRows;
  Json buckets = Json::array();
  for (const Bucket& bucket : in.buckets) buckets.push_back(BucketJson(bucket));
  doc["buckets"] = buckets;
  Json copies = Json::array();
  for (const Bucket& copy : in.corruptKeys) copies.push_back(BucketJson(copy));
  doc["corrupt_keys"] = copies;
  doc["corrupt_files"] = in.corruptFiles;
  // Stays null when no time is stored, so a reader can tell that from a stored value of the wrong
  // kind, which gives an object with a problem.
  Json pause = nullptr;
  if (in.pauseTime) {
    pause = Json::object();
    pause["stored"] = *in.pauseTime;
    pause["seconds"] = PauseTimeSeconds(*in.pauseTime);
    pause["utc"] = UtcDate(PauseTimeSeconds(*in.pauseTime));
  } else if (!in.pauseTimeProblem.empty()) {
    pause = Json{{"problem", in.pauseTimeProblem}};
  }
  doc["pause_time"] = pause;
  out << Dump(doc, 2) << '\n';
}

}  // namespace

// Reads everything before printing, so a failure leaves out untouched and puts one line on err.
int InspectSave(const Options& options, std::ostream& out, std::ostream& err) {
  Inspection inspection;
  if (Engine::Status read = Inspect(options.dataDir, inspection); !read) {
    err << "conveyor-game: --inspect-save: " << read.Error() << '\n';
    return 1;
  }
  if (options.json) PrintJson(out, inspection);
  else PrintText(out, inspection);
  // Output may still sit in a buffer; flushing first lets a failed write, such as on a full disk,
  // show in the stream's state and so in the exit code.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace App
