#include "app/game_report.h"

#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

#include "core/ui/ui_events.h"
#include "core/umbrella/plumek.h"
#include "core/utils/process_state.h"
#include "game/shooter.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/application.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/counters.h"
#include "platform/scene/world.h"

namespace App {

namespace {

struct RunState {
  std::optional<std::int64_t> moneyAtStart;  // the balance the bank announced first (from its Init)
  std::int64_t popupsShown = 0;
};

RunState& State() {
  static PlumekCore::Utils::ProcessState<RunState> s_state;
  return s_state.Get();
}

// Token of this module's event entries.
const int s_token = 0;

std::int64_t CurrentMoney() {
  // Reading the bank's Instance would make one at exit when the scene had none; the live one or
  // the stored balance it would read.
  if (auto world = Engine::World::CurrentOrNull())
    if (auto bank = world->FindFirstActive<PlumekGameplay::SimpleBank>()) return bank->Money();
  return Plumek::GetLong(PlumekGameplay::SimpleBank::MONEY_KEY, 0);
}

}  // namespace

void RegisterGameReportWriters() {
  State() = RunState{};
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(&s_token, [](std::int64_t money) {
    if (!State().moneyAtStart) State().moneyAtStart = money;
  });
  PlumekCore::Events::UIEvents::PopUpShown.Add(&s_token, [](int) { ++State().popupsShown; });
  Engine::Counters::AddReportWriter(&WriteGameReport);
}

void WriteGameReport(nlohmann::json& report) {
  const std::int64_t money = CurrentMoney();
  report["money"] = money;
  report["money_at_start"] = State().moneyAtStart.value_or(money);
  nlohmann::json levels = nlohmann::json::object();
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>())
    levels[UpgradeManager::TypeName(type)] =
        Engine::Application::Preferences().GetInt(UpgradeManager::LevelKey(type), UpgradeManager::DEFAULT_LEVEL);
  report["levels"] = levels;
  report["bullets_fired"] = Shooter::BulletsFired();
  // The cubes, the floor and the generator count these as they happen.
  for (const char* name : {"cubes_knocked", "cubes_piped", "objects_spawned", "golden_spawned"})
    report[name] = Engine::Counters::Get(name);
  report["popups_shown"] = State().popupsShown;
  // Each time a label started to overflow its box (the text logs a warning then).
  report["ui_text_overflows"] = Engine::Counters::Get("ui_text_overflows");
}

}  // namespace App
