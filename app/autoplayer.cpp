#include "app/autoplayer.h"

#include <cmath>

#include "platform/input/input.h"

namespace App {

namespace {
std::function<void()>& Buyer() {
  static std::function<void()> s_buyer;
  return s_buyer;
}
}  // namespace

void Autoplayer::SetUpgradeBuyer(std::function<void()> buyer) { Buyer() = std::move(buyer); }

void Autoplayer::Step(double gameTime, int screenWidth, int screenHeight) {
  // A slow sweep over the middle of the screen, where the belt passes in front of the cannon.
  const float x = static_cast<float>(screenWidth) * (0.5f + 0.35f * static_cast<float>(std::sin(gameTime * 1.3)));
  const float y = static_cast<float>(screenHeight) * 0.55f;
  if (!m_holding) {
    Engine::Input::QueueDown(0, {x, y});
    m_holding = true;
  } else {
    Engine::Input::QueueMove(0, {x, y});
  }
  if (gameTime >= m_nextPurchase) {
    m_nextPurchase = gameTime + 1.0;
    if (Buyer()) Buyer()();
  }
}

}  // namespace App
