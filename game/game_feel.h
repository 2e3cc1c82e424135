#pragma once
/// What the player sees happen: the value of each knocked cube rising from where it was hit
/// (merged per object), sparks at hits, a flash where an object turns into cubes, coins flying to
/// the balance when money comes in, golden objects that shimmer and sparkle under an "x2", and the
/// rocket's burst with a shake of the camera. It only listens: Cube::Knocked,
/// ConveyorObject::Converted and MadeGolden, Rocket::Blasted and SimpleBank::MoneyValueChanged.
///
/// Designer fields ({"ref"} each unless said): "m_sparks" and "m_flashes" (Particles; the flashes'
/// material transparent), "m_labels" (FloatingLabels), "m_coins" (FlyingCoins), "m_shake"
/// (CameraShake), "m_goldenMaterial" (a material path: the one golden objects wear, made to
/// shimmer), "m_goldenLabelHeight" (world units of "x2" above a golden object's root).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Material;
}
namespace PlumekGameplay {
class CameraShake;
class FloatingLabels;
class FlyingCoins;
class Particles;
}  // namespace PlumekGameplay
class ConveyorObject;
class Cube;

class GameFeel : public Engine::Component {
public:
  Engine::Ref<PlumekGameplay::Particles> m_sparks;
  Engine::Ref<PlumekGameplay::Particles> m_flashes;
  Engine::Ref<PlumekGameplay::FloatingLabels> m_labels;
  Engine::Ref<PlumekGameplay::FlyingCoins> m_coins;
  Engine::Ref<PlumekGameplay::CameraShake> m_shake;
  std::shared_ptr<Engine::Material> m_goldenMaterial;
  float m_goldenLabelHeight = 2.7f;

  /// Sparks thrown per knocked cube, and the most thrown in one frame (a rocket knocks hundreds).
  static constexpr int SPARKS_PER_HIT = 6;
  static constexpr int SPARKS_PER_FRAME = 90;
  /// Seconds between two coins sent by hits.
  static constexpr float COIN_INTERVAL = 0.25f;
  /// Coins sent when money comes in without a hit (the pop-up paying).
  static constexpr int COINS_PER_PAYMENT = 14;
  /// Coins sent from a rocket's burst.
  static constexpr int ROCKET_COINS = 10;

  static void DescribeFields(Engine::FieldList<GameFeel>& f);

  void Cube_Knocked(Cube& cube);
  void ConveyorObject_Converted(ConveyorObject& object);
  void ConveyorObject_MadeGolden(ConveyorObject& object);
  void ConveyorObject_Retired(ConveyorObject& object);
  void Rocket_Blasted(glm::vec3 position, int cubesKnocked);
  void SimpleBank_MoneyValueChanged(std::int64_t money);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroyed() override;

private:
  void Sparkle();

  std::vector<Engine::Ref<ConveyorObject>> m_golden;
  glm::vec4 m_goldenBase{1.0f};
  float m_time = 0.0f;
  float m_sinceCoin = 1.0f;
  float m_sinceSparkle = 0.0f;
  int m_sparksThisFrame = 0;
  std::int64_t m_knockedValue = 0;  // paid by hits this frame
  std::int64_t m_gained = 0;        // money that came in this frame
  std::int64_t m_money = 0;
  bool m_haveMoney = false;
};
