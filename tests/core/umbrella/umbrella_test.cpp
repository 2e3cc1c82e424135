/*
 * Checks the process-wide Umbrella facade and the static Plumek calls that pass through it to the
 * save data and haptics services, then the encodings PreferencesExtension uses directly on a
 * store. Services have to be installed in the facade before Plumek calls reach them, and without
 * them getters give defaults and setters do nothing. The facade outlives a single test and points
 * to the fixture's saveData, so the fixture clears it before and after each test.
 */
#include "core/umbrella/umbrella.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/extensions/preferences_extension.h"
#include "core/savedata/save_data_interface.h"
#include "core/umbrella/plumek.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/reset_list.h"

namespace PlumekCore {
namespace {

using PlumekHaptics::Haptics::HapticType;

// Writes each call to a log owned by the test, because the facade takes ownership of the object
// itself. The log must outlive the facade's hold on it.
class RecordingHaptics : public Umbrella::HapticsAccess {
public:
  explicit RecordingHaptics(std::vector<std::string>& log) : m_log(log) {}
  void Trigger(HapticType type) override { m_log.push_back("Trigger " + std::to_string(static_cast<int>(type))); }
  void TriggerBurst(int amount, float seconds, HapticType type) override {
    // The duration is left out of the line, so the tests do not check it.
    m_log.push_back("Burst " + std::to_string(amount) + " " + std::to_string(static_cast<int>(type)));
  }
  bool GetSupported() const override { return true; }
  bool GetEnabled() const override { return true; }
  void SetEnabled(bool) override {}

private:
  std::vector<std::string>& m_log;
};

class UmbrellaTest : public ::testing::Test {
protected:
  void SetUp() override { Engine::ResetList::ResetAll(); Umbrella::ResetInstance(); }
  void TearDown() override { Umbrella::ResetInstance(); }

  void StartCore() {
    saveData.Initialise(&project);
    // Only the save data is supplied; the other five services stay null.
    Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  Engine::PreferencesStore store;
  ProjectSaveDataInterface project;
  SaveDataManager saveData{store};
};

TEST_F(UmbrellaTest, WithoutServicesGettersGiveDefaultsAndSettersDoNothing) {
  EXPECT_EQ(Umbrella::Instance().Core(), nullptr);
  EXPECT_EQ(Plumek::GetInt("progress_manager_level", 4), 4);
  EXPECT_EQ(Plumek::GetLong("simple_bank_money", -9), -9);
  EXPECT_EQ(Plumek::GetString("sample_ley", "d"), "d");
  EXPECT_FALSE((Plumek::GetDictionary<std::string, int>("sample_ley").has_value()));
  Plumek::SetInt("progress_manager_level", 1);
  Plumek::Save();
  Plumek::TriggerHaptics(HapticType::LIGHT);

  Umbrella::Instance().InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(Umbrella::Instance().Core(), nullptr);  // a core part without save data
  // With no save data the current value counts as 0, so the call returns 0 + 1. Nothing is kept,
  // and the next read still gives its default 4.
  EXPECT_EQ(Plumek::IncrementAndSetInt("progress_manager_level"), 1);
  EXPECT_EQ(Plumek::GetInt("progress_manager_level", 4), 4);
  EXPECT_TRUE(Plumek::GetList<int>("sample_ley").empty());
}

TEST_F(UmbrellaTest, PlumekForwardsToTheSaveData) {
  StartCore();
  EXPECT_EQ(Plumek::IncrementAndSetInt("progress_manager_level"), 1);
  // The last argument is the step: the 1 stored by the call before plus 4 gives 5.
  EXPECT_EQ(Plumek::IncrementAndSetInt("progress_manager_level", "", 4), 5);
  EXPECT_EQ(saveData.GetInt("progress_manager_level", "", 0), 5);

  for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    Plumek::SetLong("simple_bank_money", v);
    EXPECT_EQ(Plumek::GetLong("simple_bank_money", 0), v);
  }
  // Here the sub-key comes last, whereas SaveDataManager::SetLong takes it before the value.
  Plumek::SetLong("simple_bank_money", 12, "b");  // one-letter sub-key
  EXPECT_EQ(*saveData.GetBucketForKey("simple_bank_money")->FindValue("simple_bank_moneyb"),
            Utils::JsonValue("12"));
  // The write with a sub-key left the plain key alone, which still holds the last value of the
  // loop above.
  EXPECT_EQ(Plumek::GetLong("simple_bank_money", 0, ""), std::numeric_limits<std::int64_t>::max());

  Plumek::SetBool("haptic_enabled", false);
  EXPECT_FALSE(Plumek::GetBool("haptic_enabled", true));
  // A bool is stored as an integer, so false is the number 0 in the table.
  EXPECT_EQ(*saveData.GetBucketForKey("haptic_enabled")->FindValue("haptic_enabled"), Utils::JsonValue(0));
  Plumek::SetFloat("sample_ley", 0.25f);
  EXPECT_EQ(Plumek::GetFloat("sample_ley", 0), 0.25f);
  Plumek::SetString("sample_ley", "s", "x");
  EXPECT_EQ(Plumek::GetString("sample_ley", "", "x"), "s");

  Plumek::Save();
  EXPECT_TRUE(store.HasKey("BUCKET_GAMEPLAYSUBMODULE"));
  Umbrella::Instance().Core()->DeleteKey("simple_bank_money", "b");
  EXPECT_EQ(saveData.GetBucketForKey("simple_bank_money")->FindValue("simple_bank_moneyb"), nullptr);
}

TEST_F(UmbrellaTest, CoreAndHapticsInstallOnceAudioIsReplaced) {
  StartCore();
  SaveDataManager other(store);
  // A second core installation is ignored, so the facade keeps pointing to the first save data
  // manager.
  Umbrella::Instance().InitialiseCoreUmbrella(&other, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Umbrella::Instance().Core()->GetSaveDataManager(), &saveData);

  std::vector<std::string> first, second;
  Umbrella::Instance().InitialiseHapticsUmbrella(std::make_unique<RecordingHaptics>(first));
  Umbrella::Instance().InitialiseHapticsUmbrella(std::make_unique<RecordingHaptics>(second));
  Plumek::TriggerHaptics(HapticType::FAIL);
  Umbrella::Instance().Haptics()->TriggerBurst();
  // FAIL has the number 7. The burst called without arguments uses its defaults, an amount of 15
  // and the type numbered 2. Both calls land in the first log, since the second haptics object was
  // not installed.
  EXPECT_EQ(first, (std::vector<std::string>{"Trigger 7", "Burst 15 2"}));
  EXPECT_TRUE(second.empty());

  Engine::ResetList::ResetAll();  // the test world's reset forgets the facade
  EXPECT_EQ(Umbrella::Instance().Core(), nullptr);
}

TEST(PreferencesExtension, LongAndBoolEncodings) {
  using PlumekGameplay::PreferencesExtension;
  Engine::PreferencesStore store;
  for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{0}, std::numeric_limits<std::int64_t>::max()}) {
    PreferencesExtension::SetLong(store, "Resource_1", v);
    EXPECT_EQ(PreferencesExtension::GetLong(store, "Resource_1", 5), v);
  }
  EXPECT_EQ(store.GetString("Resource_1"), "9223372036854775807");
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // Empty text counts as absent and gives the default 42, while other unreadable text gives 0. A
  // single sign is accepted, but a leading space or trailing letters are not. 9223372036854775808
  // is one above the 64-bit maximum and reads as 0 instead of being clamped.
  for (const Case& c : {Case{"", 42}, Case{"17", 17}, Case{"-17", -17}, Case{"12ab", 0},
                        Case{"ab", 0}, Case{"9223372036854775808", 0}, Case{" 1", 0},
                        Case{"+17", 17}, Case{"+-17", 0}, Case{"-", 0}, Case{"+", 0}}) {
    store.SetString("Resource_2", c.text);
    EXPECT_EQ(PreferencesExtension::GetLong(store, "Resource_2", 42), c.expected) << c.text;
  }
  EXPECT_EQ(PreferencesExtension::GetLong(store, "missing", 42), 42);

  PreferencesExtension::SetBool(store, "permissions_asked", true);
  EXPECT_EQ(store.GetInt("permissions_asked"), 1);
  EXPECT_TRUE(PreferencesExtension::GetBool(store, "permissions_asked"));
  // The entry exists, so the default true is not used, and a 2 does not count as true.
  store.SetInt("permissions_asked", 2);
  EXPECT_FALSE(PreferencesExtension::GetBool(store, "permissions_asked", true));
  EXPECT_TRUE(PreferencesExtension::GetBool(store, "missing", true));
  EXPECT_FALSE(PreferencesExtension::GetBool(store, "missing", false));
}

TEST(PreferencesExtension, AStoredValueThatCannotBeReadIsOneErrorLineAndABadLongKeepsItsText) {
  using PlumekGameplay::PreferencesExtension;
  Engine::ResetList::ResetAll();  // a fresh run: nothing reported yet
  std::vector<std::string> errors;
  // The sink refers to the local errors vector, so the previous sink has to be restored before the
  // test returns.
  auto previous = Debugging::DiagnosticsLogger::SetErrorSink([&](std::string_view line) { errors.emplace_back(line); });
  Engine::PreferencesStore store;
  store.SetString("Resource_a", "12ab");
  store.SetInt("Resource_b", 5);
  store.SetInt("level", 3);
  store.SetString("levelText", "3");
  store.SetFloat("levelFloat", 3.5f);
  // The second pass repeats every read and must add no line, so four damaged values give four
  // lines and not eight.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(PreferencesExtension::GetLong(store, "Resource_a", 9), 0);
    // A value of the wrong type gives the default 9, unlike the unreadable text above, which gives
    // 0.
    EXPECT_EQ(PreferencesExtension::GetLong(store, "Resource_b", 9), 9);
    EXPECT_EQ(PreferencesExtension::GetCheckedInt(store, "level"), 3);
    // A missing entry is no damage: it gives no value and no error line.
    EXPECT_EQ(PreferencesExtension::GetCheckedInt(store, "missing"), std::nullopt);
    EXPECT_EQ(PreferencesExtension::GetCheckedInt(store, "levelText"), std::nullopt);
    EXPECT_EQ(PreferencesExtension::GetCheckedInt(store, "levelFloat"), std::nullopt);
  }
  ASSERT_EQ(errors.size(), 4u) << "one line per damaged value, however often it is read";
  const char* expected[] = {"\"Resource_a\" is damaged (text \"12ab\" is no decimal 64-bit integer)",
                            "\"Resource_b\" is damaged (the integer 5, not the decimal text",
                            "\"levelText\" is damaged (text \"3\", not an integer)",
                            "\"levelFloat\" is damaged (the float 3.5, not an integer)"};
  for (size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
  EXPECT_EQ(store.GetString("Resource_a.corrupt"), "12ab") << "kept before a write can replace it";
  EXPECT_NE(errors[0].find("\"Resource_a.corrupt\""), std::string::npos) << errors[0];
  Debugging::DiagnosticsLogger::SetErrorSink(previous);
}

}  // namespace
}  // namespace PlumekCore
