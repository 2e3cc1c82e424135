#include "game/upgrade_manager.h"

#include <algorithm>
#include <limits>

#include "core/bootstrap/time_utils.h"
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

UpgradeManager* UpgradeManager::Instance() { return s_instance.Get().Get(); }

void UpgradeManager::OnCreated() { s_instance.Get() = this; }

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

int UpgradeManager::GetLevel(UpgradeType type) const { return Prefs().GetInt(LevelKey(type), DEFAULT_LEVEL); }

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
  PlumekGameplay::SimpleBank* bank = PlumekGameplay::SimpleBank::Instance();
  if (bank == nullptr) throw Engine::MissingReferenceError("there is no bank");
  return bank->Money() >= GetCost(type);
}

void UpgradeManager::Upgrade(UpgradeType type) {
  const std::int64_t cost = GetCost(type);
  PlumekGameplay::SimpleBank* bank = PlumekGameplay::SimpleBank::Instance();
  if (bank == nullptr) throw Engine::MissingReferenceError("there is no bank");
  bank->Purchase(cost);
  const int newLevel = GetLevel(type) + 1;
  Prefs().SetInt(LevelKey(type), newLevel);
  SendUpgraded(type, newLevel);
}

void UpgradeManager::SendUpgraded(UpgradeType upgradeType, int level) { Upgraded.Raise(upgradeType, level); }

void UpgradeManager::OnApplicationPaused(bool paused) {
  const std::int32_t now = NowSeconds();
  if (paused) {
    Prefs().SetInt(TIMESTAMP, now);
    return;
  }
  const std::int32_t then = Prefs().GetInt(TIMESTAMP, now);
  const std::int64_t elapsed = static_cast<std::int64_t>(NowSeconds()) - then;
  // Two 32-bit times can lie further apart than a 32-bit count of seconds reaches (a pause time
  // far in the past); narrowed as it stands that would wrap to a negative time away and a negative
  // payout, so a longer absence counts as the longest one.
  if (elapsed > OFFLINE_THRESHOLD_SECONDS)
    ShowOfflineEarnings(static_cast<int>(std::min<std::int64_t>(elapsed, std::numeric_limits<std::int32_t>::max())));
}

void UpgradeManager::ShowOfflineEarnings(int elapsed) {
  auto* popup = PlumekCore::UI::PopUpBase::ShowPopup<WhileYouWereAwayPopUp>(OFFLINE_POPUP_PATH, nullptr);
  if (popup == nullptr) throw Engine::MissingReferenceError("the offline-earnings pop-up has no pop-up component or canvas");
  popup->Configure(elapsed);
}
