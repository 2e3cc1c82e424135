#include "app/autoplayer.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace App {

namespace {

// The price a cost label shows ("$150"); none when it reads otherwise.
int64_t PriceOf(const std::string& label) {
  if (label.size() < 2 || label[0] != '$') return -1;
  int64_t price = 0;
  for (size_t i = 1; i < label.size(); ++i) {
    if (label[i] == ',') continue;
    if (label[i] < '0' || label[i] > '9') return -1;
    price = price * 10 + (label[i] - '0');
  }
  return price;
}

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

std::string Autoplayer::ChooseButton(Engine::World& world, int64_t* price) {
  std::string best;
  int64_t bestPrice = std::numeric_limits<int64_t>::max();
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>()) {
    const std::string name = UpgradeButton::ObjectName(type);
    UpgradeButton* button = nullptr;
    world.VisitActiveObjects([&](Engine::GameObject& object) {
      if (object.Name() == name) button = object.GetComponent<UpgradeButton>();
      return button != nullptr;
    });
    if (button == nullptr) continue;
    // What the player sees: the grey overlay hides while the price can be paid.
    Engine::GameObject* overlay = button->m_greyedOut.Get();
    if (overlay == nullptr || overlay->ActiveInHierarchy()) continue;
    Engine::Text* cost = button->m_cost.Get();
    const int64_t shown = cost != nullptr ? PriceOf(cost->GetText()) : -1;
    if (shown >= 0 && shown < bestPrice) {
      bestPrice = shown;
      best = name;
    }
  }
  if (price != nullptr) *price = best.empty() ? 0 : bestPrice;
  return best;
}

glm::vec2 Autoplayer::SweepPoint(double gameTime, int screenWidth, int screenHeight) const {
  // Converted objects ride the left part of the forward belt and the whole return lane behind
  // it, so the sweep spends most of its time left of the converter, with a slow vertical wobble
  // to reach the upper cubes too.
  const double w = screenWidth;
  const double x = w * (0.49 + 0.31 * std::sin(gameTime * 0.9));
  const double y = screenHeight * 0.55 + w * 0.04 * std::sin(gameTime * 2.3);
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Autoplayer::Finish(Engine::World& world, double gameTime) {
  if (gameTime - m_lastSample >= 1.0) Sample(world, gameTime);
}

void Autoplayer::Sample(Engine::World& world, double gameTime) {
  m_lastSample = gameTime;
  nlohmann::json sample;
  sample["t"] = std::lround(gameTime);
  auto* bank = PlumekGameplay::SimpleBank::Instance();
  const int64_t money = bank != nullptr ? bank->Money() : 0;
  sample["money"] = money;
  sample["earned"] = money + m_spent;
  nlohmann::json levels = nlohmann::json::object();
  if (auto* upgrades = UpgradeManager::Instance()) {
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
        m_button = ChooseButton(world, &m_price);
        if (!m_button.empty()) {
          // A tap on a button needs the finger off the touch area first.
          Engine::Input::QueueUp(0, point);
          m_holding = false;
          m_phase = Phase::LIFTED;
        }
      }
      break;
    case Phase::LIFTED:
      if (PressControl(world, m_button)) {
        if (m_purchases == 0) m_firstPurchase = gameTime;
        ++m_purchases;
        m_spent += m_price;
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
