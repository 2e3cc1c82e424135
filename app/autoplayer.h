#pragma once
// The built-in player of --autoplay: holds the touch area with one finger and sweeps the aim over
// the converted side of the belt (left of the scanner arch, where hits pay); once a second it
// weighs the three upgrades as a player who knows the game would: how much each raises the
// income per unit of its price (the cannon's bullets a second, the next level record's value per
// cube, the idle earnings), and saves for the best one. When the overlay of that button is hidden
// (affordable) it lifts the finger, taps it and puts the finger down again where it left off; a
// full rocket bar it fires the same way, at that look, before buying. Its moves depend on game
// time only, so a run with the same seed repeats exactly.
//
// It also samples the balance and the upgrade levels every game minute; the report carries them
// as "timeline" (docs/balance.md is made from it).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/upgrade_manager.h"
#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace App {

class Autoplayer {
public:
  /// Seconds between two looks at the upgrade buttons.
  static constexpr double PURCHASE_INTERVAL = 1.0;
  /// Game seconds between two timeline samples.
  static constexpr double SAMPLE_INTERVAL = 60.0;

  /// Queues this frame's input; `gameTime` in seconds, screen size in pixels.
  void Step(Engine::World& world, double gameTime, int screenWidth, int screenHeight);

  /// Adds the closing sample at the end of a run (none when the last sample is that recent).
  void Finish(Engine::World& world, double gameTime);

  /// The control tapped when the rocket bar is full.
  static constexpr const char* ROCKET_BUTTON = "RocketButton";

  /// Upgrade presses made so far (each a tap on an affordable button).
  int Purchases() const { return m_purchases; }
  /// Rocket presses made so far (each with a full bar).
  int Rockets() const { return m_rockets; }
  /// Game seconds of every upgrade press, in order.
  const std::vector<double>& PurchaseTimes() const { return m_purchaseTimes; }
  /// Game seconds at the first upgrade press; negative before it.
  double FirstPurchaseTime() const { return m_firstPurchase; }
  /// One sample per game minute: {"t", "money", "earned" (money plus what the taps spent),
  /// "levels": {one per upgrade type, by name}, "purchases", "rss_mb" (resident memory now),
  /// "objects" (scene objects alive)}.
  const nlohmann::json& Timeline() const { return m_timeline; }

  /// The button to tap: the one whose upgrade raises the income most per unit of price (see
  /// IncomeGain), when it is affordable; empty otherwise (the player saves for it). The first in
  /// the enumeration's order (SIZE first) wins a tie. `price`, when given, receives its price.
  static std::string ChooseButton(Engine::World& world, double income, int64_t* price = nullptr);

  /// Bullets a second at a FIRE_RATIO level: one, two or three a shot by band, 3 + the level's
  /// step inside its band shots a second.
  static double BulletsPerSecond(int level);
  /// What buying the next level of `type` is worth per unit of its price, as a fraction of the
  /// income while playing (idle earnings count as if the player were away as long as they play,
  /// against `income` money a second); a level that pays off only with the ones after it (two
  /// bullets a shot start slower than one) is judged with them, up to three levels.
  static double IncomeGain(UpgradeManager::UpgradeType type, double income);

private:
  enum class Phase { HOLDING, LIFTED, TAPPED };

  glm::vec2 SweepPoint(double gameTime, int screenWidth, int screenHeight) const;
  // Money a second over the last half minute (the earned total's slope).
  double Income(double gameTime) const;
  void Sample(Engine::World& world, double gameTime);

  Phase m_phase = Phase::HOLDING;
  bool m_holding = false;
  std::string m_button;
  double m_nextPurchase = PURCHASE_INTERVAL;
  double m_nextSample = 0.0;
  int m_purchases = 0;
  int m_rockets = 0;
  double m_firstPurchase = -1.0;
  double m_lastSample = -1.0;
  int64_t m_price = 0;
  int64_t m_spent = 0;
  std::vector<double> m_purchaseTimes;
  // (game time, money earned so far) once a second, for the income.
  std::vector<std::pair<double, int64_t>> m_earned;
  nlohmann::json m_timeline = nlohmann::json::array();
};

}  // namespace App
