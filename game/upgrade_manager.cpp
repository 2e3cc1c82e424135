#include "game/upgrade_manager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/bootstrap/core_events.h"
#include "core/bootstrap/time_utils.h"
#include "core/extensions/preferences_extension.h"
#include "core/savedata/damaged_value.h"
#include "core/utils/text.h"
#include "game/while_you_were_away_pop_up.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/assets/data_asset.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/errors.h"

// A settings field reads an object in place, or a string as the path of a settings data asset.
template <>
struct Engine::FieldTraits<UpgradeManager::UpgradeSettingsField> {
  using Settings = UpgradeManager::UpgradeSettings;
  static void Copy(UpgradeManager::UpgradeSettingsField& dst, const UpgradeManager::UpgradeSettingsField& src,
                   const CloneMap&) {
    dst = src;
  }
  static void Load(UpgradeManager::UpgradeSettingsField& dst, const nlohmann::json& value, FieldLoadContext& context) {
    if (!value.is_string()) {
      FieldTraits<Settings>::Load(dst, value, context);
      return;
    }
    auto loaded = LoadDataAsset<Settings>(value.get<std::string>());
    if (!loaded) throw FieldError(loaded.Error());
    static_cast<Settings&>(dst) = **loaded;
  }
};

void UpgradeManager::DescribeFields(Engine::FieldList<UpgradeManager>& f) {
  f.Field("m_sizeSettings", &UpgradeManager::m_sizeSettings);
  f.Field("m_ratioSettings", &UpgradeManager::m_ratioSettings);
  f.Field("m_offlineSettings", &UpgradeManager::m_offlineSettings);
}

namespace {

Engine::PreferencesStore& Prefs() { return Engine::Application::Preferences(); }

// Whole seconds since 1970 narrowed to 32 bits, as the pause time is stored.
std::int32_t NowSeconds() {
  return static_cast<std::int32_t>(PlumekCore::Utils::TimeUtils::GetEpochTimeSeconds());
}

// a + b × c with each operation rounded to single precision on its own; this file is built without
// contraction into fused multiply-adds (see game/CMakeLists.txt), which would round only once.
float SinglePrecisionLine(float a, float b, float c) {
  const float product = b * c;
  return a + product;
}

}  // namespace

Engine::Ref<UpgradeManager> UpgradeManager::Instance() { return s_instance.Get(); }

void UpgradeManager::OnCreated() {
  s_instance.Get() = this;
  PlumekCore::Events::CoreEvents::highPriorityOnApplicationPause.Add(
      this, &UpgradeManager::CoreEvents_HighPriorityOnApplicationPause);
  PlumekCore::Events::CoreEvents::highPriorityOnApplicationQuit.Add(
      this, &UpgradeManager::CoreEvents_HighPriorityOnApplicationQuit);
}

void UpgradeManager::OnDestroyed() {
  PlumekCore::Events::CoreEvents::highPriorityOnApplicationPause.Remove(
      this, &UpgradeManager::CoreEvents_HighPriorityOnApplicationPause);
  PlumekCore::Events::CoreEvents::highPriorityOnApplicationQuit.Remove(
      this, &UpgradeManager::CoreEvents_HighPriorityOnApplicationQuit);
}

std::string UpgradeManager::TypeName(UpgradeType type) {
  const std::string_view name = Engine::EnumName(type);
  return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

std::string UpgradeManager::LevelKey(UpgradeType type) { return LEVEL + TypeName(type); }

const UpgradeManager::UpgradeSettings& UpgradeManager::Settings(UpgradeType type) const {
  switch (type) {
    case UpgradeType::SIZE: return m_sizeSettings;
    case UpgradeType::FIRE_RATIO: return m_ratioSettings;
    case UpgradeType::OFFLINE: return m_offlineSettings;
  }
  // A value outside the enumeration reads as all zero, its cap included.
  static const UpgradeSettings NONE = [] {
    UpgradeSettings none;
    none.cap = 0;
    return none;
  }();
  return NONE;
}

namespace {
// The three upgrades' level keys, made once: each change of the balance reads every button's level
// several times, and a rocket's blast changes the balance hundreds of times in a frame. Any other
// value of the type gets its key made in `scratch`.
const std::string& LevelKeyOf(UpgradeManager::UpgradeType type, std::string& scratch) {
  using Type = UpgradeManager::UpgradeType;
  static const std::string SIZE = UpgradeManager::LevelKey(Type::SIZE);
  static const std::string FIRE_RATIO = UpgradeManager::LevelKey(Type::FIRE_RATIO);
  static const std::string OFFLINE = UpgradeManager::LevelKey(Type::OFFLINE);
  switch (type) {
    case Type::SIZE: return SIZE;
    case Type::FIRE_RATIO: return FIRE_RATIO;
    case Type::OFFLINE: return OFFLINE;
  }
  return scratch = UpgradeManager::LevelKey(type);
}
}  // namespace

int UpgradeManager::GetLevel(UpgradeType type) const {
  std::string scratch;
  const std::string& key = LevelKeyOf(type, scratch);
  const std::optional<std::int32_t> stored = PlumekGameplay::PreferencesExtension::GetCheckedInt(Prefs(), key);
  if (!stored) return DEFAULT_LEVEL;
  const int maxLevel = GetMaxLevel(type);
  if (*stored >= 0 && *stored <= maxLevel) return *stored;
  // Only a purchase writes a level, one step at a time below the maximum; anything else came
  // from outside. Clamped, a negative level cannot make a price or a payout negative and a huge
  // one cannot overflow when shown or bought.
  const int clamped = std::clamp<int>(*stored, 0, maxLevel);
  const std::string value = std::to_string(*stored);
  PlumekCore::SaveData::ReportDamagedValue(key, value,
                                           "stored level " + PlumekCore::Utils::Quoted(key) + " is " + value +
                                               ", outside 0.." + std::to_string(maxLevel) + "; it reads as " +
                                               std::to_string(clamped));
  return clamped;
}

int UpgradeManager::GetMaxLevel(UpgradeType type) const { return std::max(Settings(type).maxLevel, 0); }

float UpgradeManager::GetStartingCost(UpgradeType type) const { return Settings(type).cost.startingValue; }

float UpgradeManager::GetMultiplier(UpgradeType type) const { return Settings(type).cost.addPerLevel; }

float UpgradeManager::GetStartingBenefit(UpgradeType type) const { return Settings(type).benefit.startingValue; }

float UpgradeManager::GetBenefitMult(UpgradeType type) const { return Settings(type).benefit.multiplier; }

int UpgradeManager::GetCap(UpgradeType type) const { return Settings(type).cap; }

std::int64_t UpgradeManager::GetCost(UpgradeType type) const {
  const float level = static_cast<float>(GetLevel(type));
  const float price = SinglePrecisionLine(GetStartingCost(type), GetMultiplier(type), level);
  // A price beyond the 64-bit range (or not a number) has no truncation; it saturates instead of
  // being undefined, so an absurd designer value still gives an unaffordable, stable price.
  if (!(price > -9.2233715e18f)) return price != price ? 0 : INT64_MIN;
  if (!(price < 9.2233715e18f)) return INT64_MAX;
  return static_cast<std::int64_t>(price);
}

float UpgradeManager::GetBenefit(UpgradeType type) const {
  int level = GetLevel(type);
  const int cap = GetCap(type);
  if (cap >= 1 && cap < level) level = cap;
  return SinglePrecisionLine(GetStartingBenefit(type), GetBenefitMult(type), static_cast<float>(level));
}

bool UpgradeManager::CanAfford(UpgradeType type) const {
  return !IsMaxLevel(type) && PlumekGameplay::SimpleBank::Instance()->Money() >= GetCost(type);
}

void UpgradeManager::Upgrade(UpgradeType type) {
  if (IsMaxLevel(type)) return;
  const std::int64_t cost = GetCost(type);
  PlumekGameplay::SimpleBank::Instance()->Purchase(cost);
  const int newLevel = GetLevel(type) + 1;
  Prefs().SetInt(LevelKey(type), newLevel);
  SendUpgraded(type, newLevel);
}

void UpgradeManager::SendUpgraded(UpgradeType upgradeType, int level) { Upgraded.Raise(upgradeType, level); }

std::int32_t UpgradeManager::SecondsBetween(std::int32_t then, std::int32_t now) {
  // Unsigned arithmetic wraps by definition; the stored time is a 32-bit reading, so the time away
  // is the 32-bit distance between the two, whatever side of the wrap each lies on.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
}

void UpgradeManager::StorePauseTime() { Prefs().SetInt(TIMESTAMP, NowSeconds()); }

void UpgradeManager::CoreEvents_HighPriorityOnApplicationPause(bool paused) {
  if (paused) StorePauseTime();
}

void UpgradeManager::CoreEvents_HighPriorityOnApplicationQuit() { StoreQuitTime(); }

void UpgradeManager::OnApplicationPaused(bool paused) {
  m_paused = paused;
  // The early pause event stored the time already where there is a start-up object; without one
  // (a scene of its own) this hook is the only one.
  if (paused) {
    StorePauseTime();
    return;
  }
  OfferOfflineEarnings();
}

void UpgradeManager::OnApplicationQuitting() { StoreQuitTime(); }

// A quit from a pause leaves the pause time: the player has been away since then.
void UpgradeManager::StoreQuitTime() const {
  if (!m_paused) StorePauseTime();
}

// A phone ends a game in the background without a word, so a start is a return from away too.
void UpgradeManager::OnFirstFrame() { OfferOfflineEarnings(); }

void UpgradeManager::OfferOfflineEarnings() {
  // Nothing stored (or nothing readable) counts as no time away.
  const std::optional<std::int32_t> then = PlumekGameplay::PreferencesExtension::GetCheckedInt(Prefs(), TIMESTAMP);
  if (!then) return;
  const std::int32_t elapsed = SecondsBetween(*then, NowSeconds());
  if (elapsed > OFFLINE_THRESHOLD_SECONDS) ShowOfflineEarnings(elapsed);
}

void UpgradeManager::ShowOfflineEarnings(int elapsed) {
  auto popup = PlumekCore::UI::PopUpBase::ShowPopup<WhileYouWereAwayPopUp>(OFFLINE_POPUP_PATH, nullptr);
  if (popup == nullptr) throw Engine::MissingReferenceError("the offline-earnings pop-up has no pop-up component or canvas");
  popup->Configure(elapsed);
}
