#pragma once
// The built-in player of --autoplay: holds the screen with one finger and sweeps the aim across the
// belt, and every second asks the game to buy whatever upgrade it can afford.

#include <functional>

namespace App {

class Autoplayer {
public:
  /// The game's "buy every affordable upgrade" step; none until the game provides one.
  static void SetUpgradeBuyer(std::function<void()> buyer);

  /// Queues this frame's input; `gameTime` in seconds, screen size in pixels.
  void Step(double gameTime, int screenWidth, int screenHeight);

private:
  bool m_holding = false;
  double m_nextPurchase = 1.0;
};

}  // namespace App
