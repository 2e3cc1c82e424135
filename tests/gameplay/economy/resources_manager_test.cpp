/*
 * Checks named balances that live in three places at once: the manager's memory, a decimal text in
 * the preferences under a prefix plus the id, and the last announced event. An id has to be
 * registered or overridden before it can be read or changed; registering reads the stored text.
 * The fixture records the announcements, and Restart() swaps the manager for a new one while the
 * preferences stay, so only the stored text carries a balance over.
 */
#include "gameplay/economy/resources_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/extensions/preferences_extension.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

using PlumekGameplay::ResourcesManager;

namespace {

class ResourcesManagerTest : public ::testing::Test {
protected:
  ResourcesManagerTest() {
    // The world is a member and so is built before this body runs; building it clears the static
    // events, and a listener added earlier would be lost.
    ResourcesManager::ResourceValueChanged.Add(this, [this](const std::string& id, std::int64_t v) {
      events.emplace_back(id, v);
    });
  }
  // The default tells a missing key from an empty text, which registering also accepts as 0.
  static std::string StoredText(const std::string& id) {
    return Engine::Application::Preferences().GetString(std::string(ResourcesManager::PREFS_RESOURCE) + id, "<none>");
  }
  // The next process: the manager's object goes and a new one starts with an empty dictionary.
  static ResourcesManager& Restart() {
    // References to the old manager are dead after this line; callers go on with the one returned.
    Engine::DestroyImmediate(&ResourcesManager::Instance()->GetGameObject());
    return *ResourcesManager::Instance();
  }

  Engine::TestWorld world;
  std::vector<std::pair<std::string, std::int64_t>> events;
};

TEST_F(ResourcesManagerTest, RegisterReadsTheStoredTextAndAnnouncesIt) {
  struct Case {
    const char* stored;  // null: nothing stored
    std::int64_t balance;
    bool damaged;  // read as 0, the text kept as "<key>.corrupt"
  };
  // The largest 64-bit value, 2^63 - 1, still reads; one more is damage and is not clamped. Empty
  // text counts as 0 without damage, so no copy is made.
  const Case cases[] = {{nullptr, 0, false},
                        {"", 0, false},
                        {"42", 42, false},
                        {"9223372036854775807", LLONG_MAX, false},
                        {"-7", 0, true},  // nothing the manager stores unasked is negative
                        {"12abc", 0, true},
                        {"9223372036854775808", 0, true},
                        {"+-5", 0, true},
                        {"NaN", 0, true}};
  ResourcesManager& resources = *ResourcesManager::Instance();
  Engine::PreferencesStore& store = Engine::Application::Preferences();
  int n = 0;
  for (const Case& c : cases) {
    // A fresh id for each case, as registering one twice throws.
    const std::string id = "r" + std::to_string(n++);
    const std::string key = std::string(ResourcesManager::PREFS_RESOURCE) + id;
    SCOPED_TRACE(c.stored ? c.stored : "<none>");
    // Has to come before RegisterResource, the moment the text is read; a null case leaves the key
    // unset.
    if (c.stored) store.SetString(key, c.stored);
    resources.RegisterResource(id);
    EXPECT_EQ(resources.GetResource(id), c.balance);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), std::make_pair(id, c.balance));
    EXPECT_EQ(store.HasKey(key + ".corrupt"), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(store.GetString(key + ".corrupt"), c.stored);
      resources.Add(id, 5);  // the first change replaces the damaged text; the copy stays
      EXPECT_EQ(StoredText(id), "5");
      EXPECT_EQ(store.GetString(key + ".corrupt"), c.stored);
    }
  }
}

// After every operation the balance in memory, the stored text and the last announcement agree.
TEST_F(ResourcesManagerTest, MemoryStoreAndLastEventAgreeAndARestartReadsTheSameBack) {
  ResourcesManager& resources = *ResourcesManager::Instance();
  resources.RegisterResource("gems");
  struct Step {
    const char* what;
    std::function<bool(ResourcesManager&)> op;
    bool expectedAnswer;
    std::int64_t balance;
    bool raises;
  };
  // Each step starts from the balance the one before left: 30, refused at 31, 30 - 12 = 18, 18 -
  // 20 = -2. Add may go below zero where Purchase refuses, and Add(-1) at the smallest value stays
  // there instead of wrapping to a positive balance.
  const std::vector<Step> steps = {
      {"Add(30)", [](ResourcesManager& r) { r.Add("gems", 30); return true; }, true, 30, true},
      {"Purchase(31) refused", [](ResourcesManager& r) { return r.Purchase("gems", 31); }, false, 30, false},
      {"Purchase(12)", [](ResourcesManager& r) { return r.Purchase("gems", 12); }, true, 18, true},
      {"Add(-20) below zero", [](ResourcesManager& r) { r.Add("gems", -20); return true; }, true, -2, true},
      {"OverrideValue(2^40)", [](ResourcesManager& r) { r.OverrideValue("gems", 1LL << 40); return true; }, true,
       1LL << 40, true},
      {"Purchase at exactly the price", [](ResourcesManager& r) { return r.Purchase("gems", 1LL << 40); }, true, 0,
       true},
      {"Purchase(0) at 0", [](ResourcesManager& r) { return r.Purchase("gems", 0); }, true, 0, true},
      {"OverrideValue(smallest)", [](ResourcesManager& r) { r.OverrideValue("gems", LLONG_MIN); return true; }, true,
       LLONG_MIN, true},
      {"Add(-1) at the smallest value holds there", [](ResourcesManager& r) { r.Add("gems", -1); return true; }, true,
       LLONG_MIN, true},
      {"OverrideValue(0)", [](ResourcesManager& r) { r.OverrideValue("gems", 0); return true; }, true, 0, true},
      {"Add(5)", [](ResourcesManager& r) { r.Add("gems", 5); return true; }, true, 5, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t before = events.size();
    EXPECT_EQ(step.op(resources), step.expectedAnswer);
    EXPECT_EQ(resources.GetResource("gems"), step.balance);
    EXPECT_EQ(StoredText("gems"), std::to_string(step.balance));
    // A refusal announces nothing, so the last event is still the earlier one with the same
    // balance. A step that succeeds but leaves the balance as it was, such as Purchase(0), does
    // announce.
    EXPECT_EQ(events.size(), before + (step.raises ? 1 : 0));
    EXPECT_EQ(events.back(), std::make_pair(std::string("gems"), step.balance));
  }
  EXPECT_TRUE(resources.CanAfford("gems", 5));
  EXPECT_FALSE(resources.CanAfford("gems", 6));

  ResourcesManager& next = Restart();
  EXPECT_THROW(next.GetResource("gems"), Engine::KeyError) << "nothing is known before it is registered";
  next.RegisterResource("gems");
  EXPECT_EQ(next.GetResource("gems"), 5);
}

TEST_F(ResourcesManagerTest, UnknownIdsFailAndDuplicatesKeepTheirBalance) {
  ResourcesManager& resources = *ResourcesManager::Instance();
  EXPECT_THROW(resources.GetResource("coins"), Engine::KeyError);
  EXPECT_THROW(resources.Add("coins", 1), Engine::KeyError);
  // Even a cost of 0 throws: an unknown id is not treated as a balance of 0.
  EXPECT_THROW(resources.Purchase("coins", 0), Engine::KeyError);
  EXPECT_THROW(resources.CanAfford("coins", 0), Engine::KeyError);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(StoredText("coins"), "<none>") << "a failed operation stores nothing";

  resources.OverrideValue("coins", 9);  // makes the id known
  EXPECT_EQ(resources.GetResource("coins"), 9);
  // Changes the store behind the manager's back: a second registration that took this text would
  // give 100 instead of 9.
  Engine::Application::Preferences().SetString("Resource_coins", "100");
  EXPECT_THROW(resources.RegisterResource("coins"), Engine::KeyError);
  EXPECT_EQ(resources.GetResource("coins"), 9) << "the registered balance stays";
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
