#include "app/autoplayer.h"

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "game/conveyor_object.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/shooter.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace App {

namespace {


// Resident memory now, in megabytes (Linux; 0 elsewhere).
double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

double Autoplayer::BulletsPerSecond(int level) {
  const int perShot = level >= Shooter::HIGH ? 3 : level >= Shooter::LOW ? 2 : 1;
  const int step = level - (perShot == 3 ? Shooter::HIGH : perShot == 2 ? Shooter::LOW : 0);
  return perShot * (3.0 + step);
}

namespace {

// Mean money per cube of the objects of a SIZE level's record; 0 without a level manager.
double ValuePerCube(int level) {
  auto levels = LevelManager::Instance();
  if (levels == nullptr || levels->m_levelData.empty()) return 0.0;
  const auto record = levels->GetCurrentLevelData(level);
  double sum = 0.0;
  int count = 0;
  for (const auto& object : record->objectQueue)
    if (ConveyorObject* o = object.Get()) sum += o->ValuePerCube(), ++count;
  return count > 0 ? sum / count : 0.0;
}

// The price of the level after `level` as the upgrade manager computes it.
double PriceAt(const UpgradeManager& upgrades, UpgradeManager::UpgradeType type, int level) {
  return std::trunc(upgrades.GetStartingCost(type) + upgrades.GetMultiplier(type) * static_cast<float>(level));
}

}  // namespace

double Autoplayer::IncomeGain(UpgradeManager::UpgradeType type, double income) {
  auto upgrades = UpgradeManager::Instance();
  if (upgrades == nullptr) return 0.0;
  using Type = UpgradeManager::UpgradeType;
  const int level = upgrades->GetLevel(type);
  // The best growth of the yield per unit of price over the next one to three levels.
  auto growth = [&](double (*yield)(int)) {
    const double now = yield(level);
    if (now <= 0.0) return 0.0;
    double best = 0.0, price = 0.0;
    for (int k = 1; k <= 3; ++k) {
      price += std::max(1.0, PriceAt(*upgrades, type, level + k - 1));
      best = std::max(best, (yield(level + k) / now - 1.0) / price);
    }
    return best;
  };
  // No default: a new upgrade type needs its own case here.
  switch (type) {
    case Type::SIZE: return growth(ValuePerCube);
    case Type::FIRE_RATIO: return growth(BulletsPerSecond);
    case Type::OFFLINE: {
      // Money a minute while away, counted a sixtieth a second against the playing income.
      const double perSecond = upgrades->GetBenefitMult(type) / 60.0;
      return income > 0.0 ? perSecond / income / std::max(1.0, PriceAt(*upgrades, type, level)) : 0.0;
    }
  }
  return 0.0;
}

std::string Autoplayer::ChooseButton(Engine::World& world, double income, int64_t* price) {
  using Type = UpgradeManager::UpgradeType;
  std::string best;
  double bestGain = 0.0;
  Type bestType{};
  auto upgrades = UpgradeManager::Instance();
  for (Type type : Engine::EnumValues<Type>()) {
    if (upgrades != nullptr && upgrades->IsMaxLevel(type)) continue;  // nothing more to buy there
    const double gain = IncomeGain(type, income);
    if (gain > bestGain) bestGain = gain, best = UpgradeButton::ObjectName(type), bestType = type;
  }
  if (price != nullptr) *price = 0;
  if (best.empty()) return best;
  Engine::Ref<UpgradeButton> button;
  world.VisitActiveObjects([&](Engine::GameObject& object) {
    if (object.Name() == best) button = object.GetComponent<UpgradeButton>();
    return button != nullptr;
  });
  // What the player sees: the grey overlay hides while the price can be paid.
  Engine::GameObject* overlay = button != nullptr ? button->m_greyedOut.Get() : nullptr;
  if (overlay == nullptr || overlay->ActiveInHierarchy()) return {};
  if (price != nullptr && upgrades != nullptr) *price = upgrades->GetCost(bestType);
  return best;
}

glm::vec2 Autoplayer::SweepPoint(double gameTime, int screenWidth, int screenHeight) const {
  // The marker starts at the scanner arch and follows the finger's movement, so the sweep starts
  // at its right end: from there it swings left over the converted part of the forward belt and
  // back, never right of the arch where objects are not yet cubes, with a slow wobble in height
  // to reach the upper cubes too.
  const double w = screenWidth;
  const double x = w * (0.28 + 0.21 * std::cos(gameTime * 0.8));
  const double y = screenHeight * 0.55 + w * 0.03 * std::sin(gameTime * 2.3);
  return {static_cast<float>(x), static_cast<float>(y)};
}

double Autoplayer::Income(double gameTime) const {
  if (m_earned.size() < 2) return 0.0;
  size_t from = 0;
  while (from + 1 < m_earned.size() && m_earned[from].first < gameTime - 30.0) ++from;
  const auto& [t0, e0] = m_earned[from];
  const auto& [t1, e1] = m_earned.back();
  return t1 > t0 ? static_cast<double>(e1 - e0) / (t1 - t0) : 0.0;
}

void Autoplayer::Finish(Engine::World& world, double gameTime) {
  if (gameTime - m_lastSample >= 1.0) Sample(world, gameTime);
}

void Autoplayer::Sample(Engine::World& world, double gameTime) {
  m_lastSample = gameTime;
  nlohmann::json sample;
  sample["t"] = std::lround(gameTime);
  auto bank = PlumekGameplay::SimpleBank::Instance();
  const int64_t money = bank != nullptr ? bank->Money() : 0;
  sample["money"] = money;
  sample["earned"] = money + m_spent;
  nlohmann::json levels = nlohmann::json::object();
  if (auto upgrades = UpgradeManager::Instance()) {
    for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>())
      levels[UpgradeManager::TypeName(type)] = upgrades->GetLevel(type);
  }
  sample["levels"] = levels;
  sample["purchases"] = m_purchases;
  // The soak reads these: memory and live objects must level off after the first minutes.
  sample["rss_mb"] = std::round(ResidentMb() * 10.0) / 10.0;
  sample["objects"] = static_cast<int64_t>(world.ObjectCount());
  m_timeline.push_back(sample);
}

void Autoplayer::Step(Engine::World& world, double gameTime, int screenWidth, int screenHeight) {
  if (gameTime + 1e-6 >= m_nextSample) {
    Sample(world, gameTime);
    m_nextSample += SAMPLE_INTERVAL;
  }
  const glm::vec2 point = SweepPoint(gameTime, screenWidth, screenHeight);
  switch (m_phase) {
    case Phase::HOLDING:
      if (!m_holding) {
        Engine::Input::QueueDown(0, point);
        m_holding = true;
      } else {
        Engine::Input::QueueMove(0, point);
      }
      if (gameTime >= m_nextPurchase) {
        m_nextPurchase = gameTime + PURCHASE_INTERVAL;
        auto bank = PlumekGameplay::SimpleBank::Instance();
        m_earned.emplace_back(gameTime, (bank != nullptr ? bank->Money() : 0) + m_spent);
        if (m_earned.size() > 64) m_earned.erase(m_earned.begin());
        m_button = ChooseButton(world, Income(gameTime), &m_price);
        // A full rocket bar is fired before anything is bought (a press below full would only
        // empty it).
        auto manager = GameManager::Instance();
        if (manager != nullptr && manager->rocketBarMaxPoints > 0.0f &&
            manager->rocketBarPoints >= manager->rocketBarMaxPoints) {
          m_button = ROCKET_BUTTON;
          m_price = 0;
        }
        if (!m_button.empty()) {
          // A tap on a button needs the finger off the touch area first.
          Engine::Input::QueueUp(0, point);
          m_holding = false;
          m_phase = Phase::LIFTED;
        }
      }
      break;
    case Phase::LIFTED:
      if (m_button == ROCKET_BUTTON) {
        if (PressControl(world, m_button)) ++m_rockets;
      } else if (PressControl(world, m_button)) {
        if (m_purchases == 0) m_firstPurchase = gameTime;
        ++m_purchases;
        m_spent += m_price;
        m_purchaseTimes.push_back(std::round(gameTime * 100.0) / 100.0);
      }
      m_phase = Phase::TAPPED;
      break;
    case Phase::TAPPED:
      // Down again on the sweep, so the aim carries on from where the finger left it.
      Engine::Input::QueueDown(0, point);
      m_holding = true;
      m_phase = Phase::HOLDING;
      break;
  }
}

}  // namespace App
