#pragma once
// The built-in player of --autoplay: holds the touch area with one finger and sweeps the aim over
// the converted half of the belt; once a second it looks at the upgrade buttons as a player would
// (an overlay hidden means affordable) and, when one can be bought, lifts the finger, taps the
// cheapest such button and puts the finger down again where it left off. Its moves depend on game
// time only, so a run with the same seed repeats exactly.
//
// It also samples the balance and the upgrade levels every game minute; the report carries them
// as "timeline" (docs/balance.md is made from it).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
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

  /// Upgrade presses made so far (each a tap on an affordable button).
  int Purchases() const { return m_purchases; }
  /// Game seconds at the first upgrade press; negative before it.
  double FirstPurchaseTime() const { return m_firstPurchase; }
  /// One sample per game minute: {"t", "money", "earned" (money plus what the taps spent),
  /// "levels": {"SIZE", "FIRE_RATIO", "OFFLINE"}, "purchases", "rss_mb" (resident memory now),
  /// "objects" (scene objects alive)}.
  const nlohmann::json& Timeline() const { return m_timeline; }

  /// The button to tap: the affordable one with the lowest "$" price on its cost label, the first
  /// in SIZE, FIRE_RATIO, OFFLINE order on a tie; empty when none is affordable. `price`, when
  /// given, receives the chosen button's price.
  static std::string ChooseButton(Engine::World& world, int64_t* price = nullptr);

private:
  enum class Phase { HOLDING, LIFTED, TAPPED };

  glm::vec2 SweepPoint(double gameTime, int screenWidth, int screenHeight) const;
  void Sample(Engine::World& world, double gameTime);

  Phase m_phase = Phase::HOLDING;
  bool m_holding = false;
  std::string m_button;
  double m_nextPurchase = PURCHASE_INTERVAL;
  double m_nextSample = 0.0;
  int m_purchases = 0;
  double m_firstPurchase = -1.0;
  double m_lastSample = -1.0;
  int64_t m_price = 0;
  int64_t m_spent = 0;
  nlohmann::json m_timeline = nlohmann::json::array();
};

}  // namespace App
