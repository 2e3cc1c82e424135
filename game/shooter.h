#pragma once
/// The cannon. While the touch area is held it fires at the interval of the FIRE_RATIO upgrade,
/// one, two (from level LOW) or three (from level HIGH) bullets side by side, each pushed toward
/// the aim marker and adding one point to the game manager's rocket bar. The marker follows the
/// finger's movement since the press, 10 world units per screen width, and the cannon looks at it.
///
/// The marker stays inside the box m_aimMin..m_aimMax (the part of the line the cannon can
/// usefully hit) and inside what the main camera shows, m_viewMargin of the viewport in from each
/// edge, so a narrow screen or a close camera leaves no marker position off screen. Past an edge
/// the press's anchor slides along with the finger, so the marker stops at the edge and moves
/// back the moment the finger turns.
///
/// The countdown runs only while held and carries over across releases, so a new press fires when
/// the rest of the last interval has run out (the very first shot comes 0.3 s after the press).

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "game/upgrade_manager.h"
#include "gameplay/input/touch_area.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class Shooter : public Engine::Component {
public:
  /// The FIRE_RATIO level from which two bullets are fired per shot.
  static constexpr int LOW = 4;
  /// The FIRE_RATIO level from which three bullets are fired per shot.
  static constexpr int HIGH = 9;
  /// Force per world unit of aim direction, applied once over one physics step.
  static constexpr float SHOT_FORCE = 6000.0f;
  /// Seconds a bullet lives.
  static constexpr float BULLET_LIFETIME = 3.0f;
  /// World units the marker moves for a finger movement of one screen width.
  static constexpr float AIM_UNITS_PER_SCREEN_WIDTH = 10.0f;

  /// The aim marker (designer data): the cannon looks at it and bullets are pushed toward it.
  Engine::Ref<Engine::GameObject> m_target;
  /// The rigid body of the bullet template (designer data); its object is copied for each bullet.
  Engine::Ref<Engine::Rigidbody> m_bullet;
  /// Seconds left until the next shot; runs down only while the touch area is held.
  float delay = 0.3f;
  /// The corners of the box the marker is kept in, world units (designer data; unbounded unless
  /// the scene gives them).
  glm::vec3 m_aimMin{-std::numeric_limits<float>::max()};
  glm::vec3 m_aimMax{std::numeric_limits<float>::max()};
  /// How far inside the main camera's viewport the marker stays, a fraction of its width and
  /// height (designer data); a negative margin lets the marker leave the view.
  float m_viewMargin = 0.0f;

  /// Designer fields: "m_target", "m_bullet" ({"ref"} or {"template"}), "delay", "m_aimMin",
  /// "m_aimMax", "m_viewMargin".
  static void DescribeFields(Engine::FieldList<Shooter>& f);

  /// Reads the FIRE_RATIO level: one to three bullets per shot by band, and an interval of
  /// 1 / (3 + the level's step inside its band) seconds.
  void SetSpeed();
  /// DOWN starts firing and records where the aim starts; UP stops it and plays the shot-end sound.
  void TouchArea_Input(PlumekGameplay::TouchArea::PressType press);
  /// A FIRE_RATIO purchase re-reads the rate (from the store; `level` is not used).
  void UpgradeManager_Upgraded(UpgradeManager::UpgradeType upgradeType, int level);

  /// Seconds between shots.
  float Speed() const { return m_speed; }
  /// The FIRE_RATIO level last read.
  int Level() const { return m_level; }
  /// Whether the touch area is held.
  bool Pressed() const { return m_pressed; }
  /// Marker minus cannon at the start of this frame, in world units (not normalised).
  glm::vec3 Direction() const { return m_direction; }

  /// `point` moved within its plane of constant z until the main camera shows it m_viewMargin in
  /// from the viewport's edges; unchanged when it is already there, without a main camera, or
  /// with a negative margin.
  glm::vec3 KeepInView(const glm::vec3& point) const;

  /// Bullets fired by every shooter since the start of the run (for the run report).
  static std::int64_t BulletsFired();

  /// Subscribes to the touch area and to purchases.
  void OnCreated() override;
  /// Reads the rate (SetSpeed).
  void OnFirstFrame() override;
  /// Direction, then, while held and not blocked: countdown, shot, aim.
  void OnUpdate() override;
  /// Unsubscribes the same handlers, in the same order.
  void OnDestroyed() override;

private:
  void Shoot();
  void Aim();

  glm::vec3 m_direction{0.0f};
  glm::vec3 m_mouseSnitPoint{0.0f};
  glm::vec3 m_ballInitPoint{0.0f};
  bool m_pressed = false;
  float m_speed = 0.0f;
  int m_level = 0;
};
