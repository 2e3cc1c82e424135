/*
 * Turns the game manager's rocket points into the bar's width each frame, and a button press into
 * a reset that may launch a rocket.
 */
#include "game/rocket_bar_ui.h"

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "game/rocket_launcher.h"
#include "platform/scene/world.h"
#include "platform/scene/transform.h"

void RocketBarUI::ButtonPressed() {
  GameManager& manager = *GameManager::Instance();
  // Must be read before the reset below, which would otherwise hide a full bar.
  const bool full = manager.rocketBarPoints >= manager.rocketBarMaxPoints;
  manager.rocketBarPoints = 0.0f;
  if (!full) return;
  if (auto launcher = Engine::World::Current().FindFirstActive<RocketLauncher>()) launcher->Launch();
}

float RocketBarUI::Fill(float points, float maxPoints) {
  const float fill = points / maxPoints;
  // A maximum of 0 with no points gives 0/0; an empty bar is the only sensible reading of it.
  if (std::isnan(fill)) return 0.0f;
  // 120 of 100 points gives 1.2, held at 1; positive points over a maximum of 0 give infinity,
  // also held at 1.
  return std::clamp(fill, 0.0f, 1.0f);
}

void RocketBarUI::OnUpdate() {
  GameManager& manager = *GameManager::Instance();
  GetTransform().SetLocalScale({Fill(manager.rocketBarPoints, manager.rocketBarMaxPoints), 1.0f, 1.0f});
}
