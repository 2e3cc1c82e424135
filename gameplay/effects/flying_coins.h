#pragma once
/// Coins that fly across the heads-up display to the balance, so earning money is seen arriving.
/// Each coin is a round image on this component's canvas: it leaves its start point on a curve,
/// speeds up and lands on the target element, found by its scene object's name when a flight
/// begins (the balance usually lives in a screen opened after this component was created).
///
///   coins->LaunchFromWorld(hitPoint, 1);     // one coin from a point of the 3D scene
///   coins->LaunchFromScreen({360, 640}, 12); // a handful from the middle of the screen
///
/// Place it on an object under a root canvas whose rectangle fills the canvas (pivot at the
/// centre). Designer fields: "m_targetName" (the object coins fly to), "m_size" (canvas units),
/// "m_flightSeconds", "m_stagger" (seconds between coins of one launch), "m_maxInFlight",
/// "m_colour".

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Image;
struct Sprite;
}  // namespace Engine

namespace PlumekGameplay {

class FlyingCoins : public Engine::Component {
public:
  std::string m_targetName = "CoinWidget";
  float m_size = 24.0f;
  float m_flightSeconds = 0.45f;
  float m_stagger = 0.04f;
  int m_maxInFlight = 16;
  Engine::Color m_colour{1.0f, 0.82f, 0.18f, 1.0f};

  static void DescribeFields(Engine::FieldList<FlyingCoins>& f);

  /// Sends up to `count` coins from a point of the screen (pixels, bottom-left origin); coins
  /// beyond m_maxInFlight are not sent. Nothing flies when the target is not there.
  void LaunchFromScreen(glm::vec2 screenPixels, int count);
  /// The same from a world point as the main camera sees it.
  void LaunchFromWorld(glm::vec3 worldPosition, int count);
  /// Coins on their way now.
  int InFlight() const;
  /// Coins that reached the target since the start.
  int Landed() const { return m_landed; }

  /// A round coin picture: a disc with a darker rim, white so the image colour tints it.
  static std::shared_ptr<Engine::Sprite> MakeCoinSprite();

  void OnLateUpdate() override;

private:
  struct Coin {
    Engine::Ref<Engine::GameObject> object;
    glm::vec2 from{0.0f}, bend{0.0f};
    float delay = 0.0f, age = 0.0f;
    bool alive = false;
  };
  bool TargetPosition(glm::vec2& canvasPosition) const;
  Coin& Take();

  std::vector<Coin> m_coins;
  std::shared_ptr<Engine::Sprite> m_sprite;
  int m_landed = 0;
};

}  // namespace PlumekGameplay
