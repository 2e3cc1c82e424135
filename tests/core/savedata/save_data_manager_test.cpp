/*
 * Runs SaveDataManager against a preferences store that the fixture owns: values are set by key,
 * packed into one stored record per bucket, and read back through a second manager built over the
 * same store. The store outlives each manager and so plays the part of the disk, while the
 * captured error lines show which damage or refusal was reported. A test calls Start() before it
 * uses manager, and expects a change in the store only after a save call or an application pause.
 * Stored tables are unpacked with separate test decoders, so an encoding mistake made alike in
 * both directions still shows.
 */
#include "core/savedata/save_data_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/savedata/buckets.h"
#include "core/savedata/save_data_interface.h"
#include "core/utils/compression.h"
#include "platform/prefs/preferences_store.h"
#include "tests/core/utils/gzip_reader.h"

namespace PlumekCore {
namespace {

using SaveData::BucketAudio;
using SaveData::BucketGameplay;
using SaveData::BucketGameplaySubmodule;
using Utils::JsonValue;

// LEVEL and MONEY are value keys of the same bucket, whose own key is SUBMODULE, so a change to
// either one rewrites that single record.
constexpr const char* LEVEL = "progress_manager_level";
constexpr const char* MONEY = "simple_bank_money";
constexpr const char* SUBMODULE = "BUCKET_GAMEPLAYSUBMODULE";

// A save data manager over an in-memory store, with every error line captured.
class SaveDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The sink captures this and appends to errors, so TearDown has to put the previous sink back
    // before the fixture is destroyed.
    m_previousSink = Debugging::DiagnosticsLogger::SetErrorSink([this](std::string_view line) { errors.emplace_back(line); });
  }
  void TearDown() override { Debugging::DiagnosticsLogger::SetErrorSink(m_previousSink); }

  // A fresh manager over the same store, as after a restart of the application.
  SaveDataManager& Start() {
    // The new manager is built before the assignment destroys the old one. A reference returned by
    // an earlier Start() dangles from then on, which is why tests that restart go on through
    // manager.
    manager = std::make_unique<SaveDataManager>(store);
    manager->Initialise(&project);
    return *manager;
  }

  // Packs with the production code, so records built from it test loading. What the packer itself
  // writes is checked by StoredTable.
  static std::string Packed(const std::string& json) {
    return Utils::Compression::CompressStringGZip(json).Value();
  }
  // The packed text is Base64, which contains no quote or backslash, so it can be pasted into the
  // JSON string without escaping.
  static std::string Record(const std::string& dataJson) {
    return "{\"version\": \"0.0.1.0\", \"compressed\": true, \"data\": \"" + Packed(dataJson) + "\"}";
  }
  // The bucket table inside a stored record, read with independent decoders.
  nlohmann::json StoredTable(const std::string& bucketKey) {
    const nlohmann::json record = nlohmann::json::parse(store.GetString(bucketKey));
    EXPECT_EQ(record.at("version"), "0.0.1.0");
    EXPECT_EQ(record.at("compressed"), true);
    // Together with the three at() lookups this pins the record to exactly version, compressed and
    // data; an additional field fails here.
    EXPECT_EQ(record.size(), 3u);
    auto bytes = TestSupport::Base64DecodeForTest(record.at("data").get<std::string>());
    EXPECT_TRUE(bytes.has_value());
    // A failed EXPECT does not leave the function. The value_or fallbacks keep it going, and
    // "null" parses to a JSON null that the caller's comparison then rejects, instead of an
    // exception hiding the first failure.
    auto text = TestSupport::GunzipForTest(bytes.value_or(""));
    EXPECT_TRUE(text.has_value());
    return nlohmann::json::parse(text.value_or("null"));
  }

  // Declared before manager, as project is, so both are destroyed after the manager that works on
  // them.
  Engine::PreferencesStore store;
  ProjectSaveDataInterface project;
  std::unique_ptr<SaveDataManager> manager;
  std::vector<std::string> errors;

private:
  Debugging::DiagnosticsLogger::ErrorSink m_previousSink;
};

TEST_F(SaveDataTest, CreatesTheSixBucketsInOrderAndMapsTheirKeys) {
  auto& data = Start();
  std::vector<std::string> keys;
  for (const auto& bucket : data.Buckets()) keys.push_back(bucket->GetBucketKey());
  // Comparing whole vectors catches a missing, an extra and a moved bucket alike.
  EXPECT_EQ(keys, (std::vector<std::string>{"BUCKET_DEVICE", "BUCKET_USE_STATS", "Audio",
                                             "BUCKET_HAPTIC_MANAGER", SUBMODULE, "BUCKET_GAMEPLAY"}));
  EXPECT_EQ(data.GetBucketForKey(LEVEL)->GetBucketKey(), SUBMODULE);
  EXPECT_EQ(data.GetBucketForKey("haptic_enabled")->GetBucketKey(), "BUCKET_HAPTIC_MANAGER");
  EXPECT_EQ(data.GetBucketForKey("original_install_version")->GetBucketKey(), "BUCKET_USE_STATS");
  EXPECT_EQ(data.GetBucketForKey("sample_ley")->GetBucketKey(), "BUCKET_GAMEPLAY");
  EXPECT_EQ(data.GetBucketForKey(SUBMODULE), nullptr);  // bucket keys are not value keys
  EXPECT_TRUE(errors.empty());
}

TEST_F(SaveDataTest, StoredRecordIsVersionFlagAndBase64GzipOfTheTable) {
  Start().SetInt(LEVEL, "", 3);
  manager->SetLong(MONEY, "", 5'000'000'000);
  // The pause alone has to write the changed bucket; no Save() comes before it.
  manager->DoOnApplicationPause(true);
  const nlohmann::json table = StoredTable(SUBMODULE);
  // The int is stored as a JSON number, the long as decimal text. 5000000000 does not fit in 32
  // bits, and as text it keeps all its digits.
  EXPECT_EQ(table, nlohmann::json::parse(R"({"progress_manager_level": 3, "simple_bank_money": "5000000000"})"));
  EXPECT_FALSE(store.HasKey("Audio"));  // unchanged buckets are not written

  Start();
  EXPECT_EQ(manager->GetInt(LEVEL, "", 0), 3);
  EXPECT_EQ(manager->GetLong(MONEY, "", 0), 5'000'000'000);
}

TEST_F(SaveDataTest, LongsSurviveBeyond32BitsAsDecimalText) {
  // The two extremes would lose digits if they ever passed through a double, which holds integers
  // exactly only up to 2^53.
  for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1},
                             std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max()}) {
    Start().SetLong(MONEY, "", value);
    manager->Save();
    Start();
    // The default 7 is none of the tested values, so a lost value cannot pass for a stored one.
    EXPECT_EQ(manager->GetLong(MONEY, "", 7), value);
  }
  EXPECT_TRUE(errors.empty());
  manager->SetString(MONEY, "", "12abc");
  EXPECT_EQ(manager->GetLong(MONEY, "", 7), 0);   // text that is no integer reads as 0
  manager->SetInt(MONEY, "", 12);
  EXPECT_EQ(manager->GetLong(MONEY, "", 7), 7);   // a value that is no text gives the default
  ASSERT_EQ(errors.size(), 2u) << "each one damaged, with one line";
  EXPECT_NE(errors[0].find("text \"12abc\" is no decimal 64-bit integer"), std::string::npos) << errors[0];
  // The record as loaded is kept, so the next save cannot replace it unseen.
  const std::string copy = store.GetString(std::string(SUBMODULE) + ".corrupt");
  // This manager was loaded from the record saved in the loop's last round, so there is a record
  // to copy aside.
  EXPECT_NE(copy, "");
  EXPECT_NE(errors[0].find(std::string(SUBMODULE) + ".corrupt"), std::string::npos) << errors[0];
}

TEST_F(SaveDataTest, FreshInstallReadsDefaultsOrThePreferencesStoreFallback) {
  // These entries lie in the store under the value keys themselves, not inside a bucket record.
  // With empty buckets, the manager's getters fall back to them.
  store.SetInt(LEVEL, 7);
  store.SetString("sample_ley", "from store");
  store.SetString("haptic_enabled", "not an int");
  auto& data = Start();
  EXPECT_EQ(data.GetInt(LEVEL, "", 0), 7);
  EXPECT_EQ(data.GetString("sample_ley", "", "def"), "from store");
  // The entry exists but holds text, so the float read gives 0 and not the passed default 5.
  EXPECT_EQ(data.GetFloat("sample_ley", "", 5.0f), 0.0f);  // the store holds no float there
  EXPECT_EQ(data.GetBool("haptic_enabled", "", true), true);
  // Neither the bucket nor the store knows this key, so the caller's default 4 comes back.
  EXPECT_EQ(data.GetInt("stats_boot_count", "", 4), 4);
  EXPECT_EQ(data.GetInt(LEVEL, "x", 0), 7);  // the fallback looks at the key without sub-key

  data.SetInt(LEVEL, "", 9);
  // The store entry is changed after the bucket was written, so a getter that still preferred the
  // store would return 11.
  store.SetInt(LEVEL, 11);
  EXPECT_EQ(data.GetInt(LEVEL, "", 0), 9);  // once written, the bucket wins
}

TEST_F(SaveDataTest, ReadOfAnotherTypeGivesTheDefault) {
  auto& data = Start();
  // 2^33 is 8589934592, above the 32-bit maximum of 2147483647, so the int read must refuse it. As
  // a power of two it is exact in a float, which lets the next check compare for equality.
  data.SetValue(LEVEL, "", JsonValue(std::int64_t{1} << 33));
  EXPECT_EQ(data.GetInt(LEVEL, "", -1), -1);
  EXPECT_EQ(data.GetFloat(LEVEL, "", -1.0f), 8589934592.0f);  // any number reads as a float
  // A new damaged value under the same key gets an error line of its own: the int read of 2.5 is
  // reported although the int read of 2^33 already was.
  data.SetFloat(LEVEL, "", 2.5f);
  EXPECT_EQ(data.GetInt(LEVEL, "", -1), -1);
  EXPECT_EQ(data.GetBool(LEVEL, "", true), true);
  data.SetInt("sample_ley", "", 4);
  EXPECT_EQ(data.GetString("sample_ley", "", "def"), "def");
  EXPECT_EQ(data.GetFloat("sample_ley", "", 0.0f), 4.0f);
  // A JSON null counts as having no value: the read gives the default and reports nothing.
  data.SetValue("sample_ley", "", JsonValue());
  EXPECT_EQ(data.GetString("sample_ley", "", "def"), "def");
  // One line for each value read as the default (the bool read repeats the int's), none for null.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("\"progress_manager_level\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("the number 8589934592, not a 32-bit integer"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("the number 2.5"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("\"sample_ley\""), std::string::npos) << errors[2];
}

TEST_F(SaveDataTest, NumbersReadBackWithTheirTypesAfterARestart) {
  // The longer names are LEVEL followed by the sub-keys "a", "f" and "g". One record thus holds a
  // number within 32 bits, one beyond, one with a fraction and a whole number that is read as a
  // float.
  store.SetString(SUBMODULE, Record(R"({"progress_manager_level": 2000000000, "progress_manager_levela": 3000000000, "progress_manager_levelf": 2.5, "progress_manager_levelg": 4})"));
  store.SetString("BUCKET_GAMEPLAY", Record(R"({"sample_ley": -2147483648})"));
  auto& data = Start();
  EXPECT_EQ(data.GetInt(LEVEL, "", 0), 2'000'000'000);
  EXPECT_EQ(data.GetInt(LEVEL, "a", -1), -1);  // beyond 32 bits: a 64-bit integer
  EXPECT_EQ(data.GetFloat(LEVEL, "a", 0), 3e9f);
  EXPECT_EQ(data.GetFloat(LEVEL, "f", 0), 2.5f);
  EXPECT_EQ(data.GetFloat(LEVEL, "g", 0), 4.0f);
  EXPECT_EQ(data.GetInt("sample_ley", "", 0), std::numeric_limits<std::int32_t>::min());
}

TEST_F(SaveDataTest, SubKeyIsAppendedAndTheBucketChosenByTheKeyAlone) {
  auto& data = Start();
  // The value is stored under the joined name "simple_bank_moneyb", which is not itself
  // registered. The bucket therefore has to be looked up with MONEY alone, before the sub-key is
  // appended.
  data.SetInt(MONEY, "b", 5);
  data.SetInt(MONEY, "", 6);
  EXPECT_EQ(data.GetInt(MONEY, "b", 0), 5);
  EXPECT_EQ(data.GetInt(MONEY, "", 0), 6);
  EXPECT_NE(data.GetBucketForKey(MONEY)->FindValue("simple_bank_moneyb"), nullptr);
  // Removes only the joined name; the value under the plain key has to survive, as the last check
  // shows.
  data.DeleteKey(MONEY, "b");
  EXPECT_EQ(data.GetBucketForKey(MONEY)->FindValue("simple_bank_moneyb"), nullptr);
  EXPECT_EQ(data.GetInt(MONEY, "", 0), 6);
}

TEST_F(SaveDataTest, SaveToDiskWithoutChangeWritesNothing) {
  auto& data = Start();
  data.SaveToDisk();
  for (const auto& bucket : data.Buckets()) EXPECT_FALSE(store.HasKey(bucket->GetBucketKey()));

  data.SetInt(LEVEL, "", 1);
  data.SaveToDisk();
  // Overwriting the record behind the manager's back makes a write visible: if SaveToDisk() wrote
  // the unchanged bucket, the sentinel would be gone.
  store.SetString(SUBMODULE, "sentinel");
  data.SaveToDisk();
  EXPECT_EQ(store.GetString(SUBMODULE), "sentinel");

  data.DeleteKey(LEVEL, "missing");  // deleting nothing marks nothing
  data.SaveToDisk();
  EXPECT_EQ(store.GetString(SUBMODULE), "sentinel");

  // The change to 2 marks the bucket, and the delete that finds nothing must not clear that mark.
  // Otherwise the save would be skipped and the sentinel would still be stored.
  data.SetInt(LEVEL, "", 2);
  data.DeleteKey(LEVEL, "missing");  // ... and keeps an earlier change marked
  data.SaveToDisk();
  EXPECT_EQ(StoredTable(SUBMODULE)[LEVEL], 2);
}

TEST_F(SaveDataTest, ATableTooLargeToReadBackIsNotWrittenAndThePreviousRecordStays) {
  auto& data = Start();
  data.SetInt(LEVEL, "", 3);
  data.SaveToDisk();
  const std::string previous = store.GetString(SUBMODULE);
  // Without this, the later comparison could succeed on two empty strings.
  ASSERT_FALSE(previous.empty());

  // The text alone fills the limit, so the table around it, with its names and quotes, exceeds it.
  // The repeated character packs very small, so it is the unpacked size that has to be checked
  // before writing.
  data.SetString(LEVEL, "huge", std::string(Utils::Compression::MAX_DECOMPRESSED_BYTES, 'x'));
  data.SaveToDisk();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"" + std::string(SUBMODULE) + "\""), std::string::npos) << errors[0];
  EXPECT_EQ(store.GetString(SUBMODULE), previous);

  // Shrinking the value makes the whole bucket writable again, including the level 3 that shares
  // its table.
  data.SetString(LEVEL, "huge", "small again");
  data.SaveToDisk();
  Start();
  EXPECT_EQ(manager->GetInt(LEVEL, "", 0), 3);
  EXPECT_EQ(manager->GetString(LEVEL, "huge", ""), "small again");
  // Still the one line from the refused save: neither the second save nor the reload added
  // another.
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SaveDataTest, ASaveThatFailsIsOneErrorLineAndTheNextSaveWritesIt) {
  // The process id keeps test runs that share the temporary directory apart, and the remove clears
  // a file left by an earlier process with the same id.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("save_data_retry_" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  ASSERT_TRUE(store.Open(file));
  auto& data = Start();
  data.SetInt(LEVEL, "", 4);
  sqlite3* other = nullptr;  // another program holds the store's write lock
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without needing a write of its own, so the
  // store's next write finds the database locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  data.DoOnApplicationPause(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  data.DoOnApplicationPause(true);  // the buckets hold nothing new; what failed is written now
  EXPECT_EQ(errors.size(), 1u);
  // A second store opened on the same file shows that the record reached the disk and not just the
  // first store's memory.
  Engine::PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_TRUE(reopened.HasKey(SUBMODULE));
  (void)store.Open(file);  // closes the old connection before the file goes
  std::filesystem::remove(file);
  // SQLite keeps these side files in write-ahead mode. Removing a file that does not exist is no
  // error, so the calls hold in either case.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
}

TEST_F(SaveDataTest, UnregisteredKeysAreRefusedAndNothingIsWritten) {
  auto& data = Start();
  EXPECT_EQ(data.GetInt("no_such_key", "", 5), 5);
  EXPECT_TRUE(errors.empty());  // reads are quiet
  data.SetInt("no_such_key", "", 1);
  data.SetLong("no_such_key", "", 1);
  data.DeleteKey("no_such_key", "");
  data.DeleteKeyInternal("no_such_key");
  // Two setters and two deletes give one line each; the read before them added none.
  ASSERT_EQ(errors.size(), 4u);
  for (const auto& line : errors) EXPECT_NE(line.find("\"no_such_key\""), std::string::npos) << line;
  // A refused write must not mark any bucket either, or the Save() below would store an unchanged
  // table.
  for (const auto& bucket : data.Buckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk());
  data.Save();
  for (const auto& bucket : data.Buckets()) EXPECT_FALSE(store.HasKey(bucket->GetBucketKey()));
}

TEST_F(SaveDataTest, NonFiniteFloatsAreRefused) {
  auto& data = Start();
  data.SetFloat(LEVEL, "", 1.5f);
  // JSON has no form for NaN or infinity. Each is refused with one error line, and the earlier 1.5
  // stays in place and is what gets saved.
  data.SetFloat(LEVEL, "", std::numeric_limits<float>::quiet_NaN());
  data.SetFloat(LEVEL, "", std::numeric_limits<float>::infinity());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(data.GetFloat(LEVEL, "", 0), 1.5f);
  data.Save();
  Start();
  EXPECT_EQ(manager->GetFloat(LEVEL, "", 0), 1.5f);
}

TEST_F(SaveDataTest, UncompressedRecordLoadsAndIsWrittenBackCompressed) {
  // Without the flag, or with it set to false, the record itself is the table: its values lie
  // beside the flag and not under "data".
  for (const char* record : {R"({"sample_ley": "plain"})",
                             R"({"compressed": false, "sample_ley": "plain"})"}) {
    store.DeleteAll();
    store.SetString("BUCKET_GAMEPLAY", record);
    auto& data = Start();
    EXPECT_EQ(data.GetString("sample_ley", "", ""), "plain");
    data.SaveToDisk();
    EXPECT_EQ(store.GetString("BUCKET_GAMEPLAY"), record);  // loading alone writes nothing
    // Only this change makes the bucket due for writing. The sub-key "x" stores it as
    // "sample_leyx", and the value loaded from the plain record moves along into the packed one.
    data.SetString("sample_ley", "x", "more");
    data.SaveToDisk();
    const nlohmann::json table = StoredTable("BUCKET_GAMEPLAY");
    EXPECT_EQ(table["sample_ley"], "plain");
    EXPECT_EQ(table["sample_leyx"], "more");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SaveDataTest, CorruptRecordIsKeptAsideAndTheOtherBucketsLoad) {
  struct Case {
    const char* name;
    std::string record;
    const char* reason;
  };
  // Each row breaks the record at a different point and gives words its error line must contain.
  // "@@@@" has a valid Base64 length but no valid characters, and "AAAAAAAA" decodes to six zero
  // bytes, which do not start with the GZip magic. The last row carries a readable level 3 that
  // must still not be loaded.
  const Case cases[] = {
      {"not JSON", "{\"compressed\": tru", "not JSON"},
      {"not a table", "[1, 2]", "not a JSON object"},
      {"bad Base64", R"({"compressed": true, "data": "@@@@"})", "Base64"},
      {"bad GZip", R"({"compressed": true, "data": "AAAAAAAA"})", "GZip"},
      {"data missing", R"({"compressed": true})", "missing"},
      {"data not a string", R"({"compressed": true, "data": 5})", "not a string"},
      {"data not JSON", R"({"compressed": true, "data": ")" + Packed("nope") + "\"}", "not JSON"},
      {"data not a table", R"({"compressed": true, "data": ")" + Packed("[1]") + "\"}", "not a JSON object"},
      {"empty", "", "empty"},
      {"compressed neither true nor false", R"({"compressed": "yes", "progress_manager_level": 3})",
       "neither true nor false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    // All rows share one fixture, so lines from the previous row would spoil the count below.
    errors.clear();
    // Audio comes before the broken bucket in loading order and BUCKET_GAMEPLAY after it, so both
    // checks together show that loading goes on past the failure.
    store.SetString("Audio", Record(R"({"MUSIC_ENABLED": 0})"));
    store.SetString(SUBMODULE, c.record);
    store.SetString("BUCKET_GAMEPLAY", Record(R"({"sample_ley": "kept"})"));
    auto& data = Start();
    // The stored 0 reads as false while the default is true, so the result must come from the
    // record.
    EXPECT_FALSE(data.GetBool("MUSIC_ENABLED", "", true));
    EXPECT_EQ(data.GetString("sample_ley", "", ""), "kept");
    EXPECT_TRUE(data.GetBucketForKey(LEVEL)->GetData().Empty());
    EXPECT_EQ(store.GetString(std::string(SUBMODULE) + ".corrupt"), c.record);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SUBMODULE), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];

    // The next change replaces the broken record; the copy stays.
    data.SetInt(LEVEL, "", 4);
    data.Save();
    EXPECT_EQ(StoredTable(SUBMODULE)[LEVEL], 4);
    EXPECT_EQ(store.GetString(std::string(SUBMODULE) + ".corrupt"), c.record);
  }
}

TEST_F(SaveDataTest, RecordStoredAsANumberIsKeptAside) {
  store.SetInt(SUBMODULE, 12);
  Start();
  ASSERT_EQ(errors.size(), 1u);
  // The copy keeps the entry's type: it can be read back as the integer 12.
  EXPECT_EQ(store.GetInt(std::string(SUBMODULE) + ".corrupt"), 12);
}

TEST_F(SaveDataTest, DeleteKeyAndDeleteAll) {
  store.SetInt(LEVEL, 3);
  auto& data = Start();
  data.SetInt(LEVEL, "", 5);
  // Both have to go. If the store entry stayed, the getter would fall back to it and return 3
  // where -1 is expected.
  data.DeleteKeyInternal(LEVEL);  // the value and the same-named store entry
  EXPECT_FALSE(store.HasKey(LEVEL));
  EXPECT_EQ(data.GetInt(LEVEL, "", -1), -1);

  data.SetBool("MUSIC_ENABLED", "", false);
  data.SetInt(LEVEL, "", 8);
  data.Save();
  // Makes sure a record was there, or its absence after DeleteAll() would prove nothing.
  ASSERT_TRUE(store.HasKey("Audio"));
  data.DeleteAll();
  EXPECT_FALSE(store.HasKey("Audio"));
  EXPECT_FALSE(store.HasKey(SUBMODULE));
  // DeleteAll() has to empty the loaded tables as well as the store; otherwise the 8 would still
  // be read from memory.
  EXPECT_EQ(data.GetInt(LEVEL, "", -1), -1);
  EXPECT_TRUE(data.GetBool("MUSIC_ENABLED", "", true));
}

// A bucket that serves one key of its own under an existing bucket key.
class ReplacementBucket : public SaveData::BucketBase {
public:
  std::string GetBucketKey() const override { return "BUCKET_GAMEPLAY"; }
  void AddKeys(SaveData::KeyBucketMap& keys) override { RegisterKey(keys, "replacement_key"); }
};

TEST_F(SaveDataTest, AddBucketDropsOrReplacesABucketWithATakenKey) {
  store.SetString("BUCKET_GAMEPLAY", Record(R"({"replacement_key": 6})"));
  auto& data = Start();
  // Without the second argument a bucket whose key is taken is dropped, and the key it would have
  // served stays unmapped.
  data.AddBucket(std::make_unique<ReplacementBucket>());
  EXPECT_EQ(data.Buckets().size(), 6u);
  EXPECT_EQ(data.GetBucketForKey("replacement_key"), nullptr);

  data.AddBucket(std::make_unique<ReplacementBucket>(), true);
  EXPECT_EQ(data.Buckets().size(), 6u);
  EXPECT_EQ(data.GetBucketForKey("sample_ley"), nullptr);  // the old bucket's keys went with it
  EXPECT_EQ(data.GetInt("replacement_key", "", 0), 6);      // mapped and loaded
}

TEST_F(SaveDataTest, KeyRegisteredTwiceStaysWithTheFirstBucket) {
  // Supplies the project's buckets in place of ProjectSaveDataInterface, so that two of them claim
  // LEVEL.
  class Duplicate : public SaveDataManager::IDelegate {
  public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& buckets) override {
      buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
      class Thief : public SaveData::BucketBase {
      public:
        std::string GetBucketKey() const override { return "THIEF"; }
        void AddKeys(SaveData::KeyBucketMap& keys) override { RegisterKey(keys, LEVEL); }
      };
      // Pushed after the rightful owner, so its claim on LEVEL comes second and is refused with
      // one error line.
      buckets.push_back(std::make_unique<Thief>());
    }
  } duplicate;
  // Start() passes the fixture's project, so this test builds a manager of its own. It is declared
  // after duplicate and is therefore destroyed first.
  SaveDataManager data(store);
  data.Initialise(&duplicate);
  EXPECT_EQ(data.GetBucketForKey(LEVEL)->GetBucketKey(), SUBMODULE);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(LEVEL), std::string::npos);
}

TEST_F(SaveDataTest, ListsAndMapsAreStoredAsOneString) {
  auto& data = Start();
  data.SetList<std::int64_t>("sample_ley", "", {1, std::int64_t{1} << 40, -3});
  data.SetDictionary<std::string, float>("sample_ley", "m", {{"a", 1.5f}, {"b", -2.0f}});
  data.Save();
  Start();
  EXPECT_EQ(manager->GetList<std::int64_t>("sample_ley", ""),
            (std::vector<std::int64_t>{1, std::int64_t{1} << 40, -3}));
  EXPECT_EQ((manager->GetDictionary<std::string, float>("sample_ley", "m")),
            (std::map<std::string, float>{{"a", 1.5f}, {"b", -2.0f}}));
  EXPECT_EQ(manager->GetString("sample_ley", "", ""), R"({"savedList":[1, 1099511627776, -3]})");
  // Empty text, an array at the top, a wrong element type and a missing "savedList" all give an
  // empty list. The third shows that nothing partial is returned: the valid 1 is dropped along
  // with "x".
  for (const char* broken : {"", "[1]", R"({"savedList": [1, "x"]})", R"({"key": [1]})"}) {
    manager->SetString("sample_ley", "", broken);
    EXPECT_TRUE(manager->GetList<std::int64_t>("sample_ley", "").empty()) << broken;
  }
  // Keys and values are paired by position, and a repeated key takes the later value: "a" gets 1
  // and then 3, "b" gets 2, and the 4 has no key and is ignored.
  manager->SetString("sample_ley", "m", R"({"key": ["a", "b", "a"], "value": [1, 2, 3, 4]})");
  EXPECT_EQ((manager->GetDictionary<std::string, int>("sample_ley", "m")),
            (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
}

// Numbers with a "." come back as 32-bit floats, so the holders offer no double: a list of
// doubles would silently lose precision (0.1 read back as 0.10000000149).
template <class T>
concept Holdable = requires(T value) { SaveData::JsonConvert<T>::ToJson(value); };
// Checked while compiling: the concept holds when JsonConvert<T>::ToJson accepts a value of that
// type.
static_assert(Holdable<float> && Holdable<std::int64_t> && Holdable<std::string>);
static_assert(!Holdable<double>);

}  // namespace
}  // namespace PlumekCore
