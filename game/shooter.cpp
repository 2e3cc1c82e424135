/*
 * Turns touch input into a moving aim marker and a stream of bullets pushed toward it. A press
 * records the finger and marker positions; while it is held, OnUpdate counts down, fires through
 * Shoot and then moves the marker through Aim. The FIRE_RATIO level sets both the interval and the
 * number of bullets, and is read on the first frame and again after each such upgrade. Handlers
 * added in OnCreated are removed in OnDestroyed, so the events do not keep calling a destroyed
 * cannon.
 */
#include "game/shooter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/process_state.h"
#include "game/game_manager.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

// Returns a reference to one shared counter, so bullets from different shooters add up in the same
// place.
std::int64_t& BulletCount() {
  static PlumekCore::Utils::ProcessState<std::int64_t> s_bulletsFired;
  return s_bulletsFired.Get();
}

enum class Sound { SHOT, SHOT_END };

void PlaySound(Sound sound) {
  PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
  if (audio == nullptr || audio->AudioSoundList() == nullptr) return;
  const PlumekAudio::AudioSoundList& list = *audio->AudioSoundList();
  Plumek::PlaySFX(sound == Sound::SHOT ? list.Shot : list.ShotEnd, 0, true, false, {}, 2, 1.0f);
}

glm::vec3 PointerPixels() {
  glm::vec2 p = Engine::Input::PointerPosition();
  return {p.x, p.y, 0.0f};
}

}  // namespace

void Shooter::DescribeFields(Engine::FieldList<Shooter>& f) {
  f.Field("m_target", &Shooter::m_target);
  f.Field("m_bullet", &Shooter::m_bullet);
  f.Field("delay", &Shooter::delay);
  f.Field("m_aimMin", &Shooter::m_aimMin);
  f.Field("m_aimMax", &Shooter::m_aimMax);
  f.Field("m_viewMargin", &Shooter::m_viewMargin);
}

std::int64_t Shooter::BulletsFired() { return BulletCount(); }

void Shooter::OnCreated() {
  PlumekGameplay::TouchArea::Input.Add(this, &Shooter::TouchArea_Input);
  UpgradeManager::Upgraded.Add(this, &Shooter::UpgradeManager_Upgraded);
}

void Shooter::OnDestroyed() {
  PlumekGameplay::TouchArea::Input.Remove(this, &Shooter::TouchArea_Input);
  UpgradeManager::Upgraded.Remove(this, &Shooter::UpgradeManager_Upgraded);
}

void Shooter::OnFirstFrame() { SetSpeed(); }

void Shooter::SetSpeed() {
  const int level = UpgradeManager::Instance()->GetLevel(UpgradeManager::UpgradeType::FIRE_RATIO);
  m_level = level;
  // Each band of bullets per shot starts again from the slowest interval.
  const int step = level >= HIGH ? level - HIGH : level >= LOW ? level - LOW : level;
  // Levels 0 to 3 run from 1/3 to 1/6 s. Level 4 starts again at 1/3 s with two bullets, level 8
  // reaches 1/7 s, and level 9 starts again at 1/3 s with three.
  m_speed = 1.0f / static_cast<float>(step + 3);
}

void Shooter::UpgradeManager_Upgraded(UpgradeManager::UpgradeType upgradeType, int) {
  if (upgradeType == UpgradeManager::UpgradeType::FIRE_RATIO) SetSpeed();
}

void Shooter::TouchArea_Input(PlumekGameplay::TouchArea::PressType press) {
  if (press == PlumekGameplay::TouchArea::PressType::UP) {
    m_pressed = false;
    PlaySound(Sound::SHOT_END);
    return;
  }
  if (press != PlumekGameplay::TouchArea::PressType::DOWN) return;
  m_pressed = true;
  // Finger and marker positions are taken together because Aim adds the finger's movement since
  // this point to the marker's position at this point. A new press therefore does not make the
  // marker jump.
  m_mouseSnitPoint = PointerPixels();
  m_ballInitPoint = m_target->GetTransform().Position();
}

void Shooter::OnUpdate() {
  // Taken before Aim moves the marker, so a shot in this frame uses the marker's position from
  // before that move.
  m_direction = m_target->GetTransform().Position() - GetTransform().Position();
  // While shooting is blocked, the countdown stands still and the marker does not follow the
  // finger either.
  if (GameManager::Instance()->ShootingBlocked() || !m_pressed) return;
  delay -= Engine::Time::DeltaTime();
  if (delay < 0.0f) {
    // With 0.01 s left and a frame of 0.03 s, the next wait is the full interval, not 0.02 s less.
    // At most one shot is fired per frame, even after a long one.
    delay = m_speed;  // the overshoot is dropped
    Shoot();
  }
  Aim();
}

void Shooter::Shoot() {
  static constexpr std::array<glm::vec3, 3> THREE = {glm::vec3{-0.4f, 0.0f, 0.0f}, glm::vec3{0.4f, 0.0f, 0.0f},
                                                     glm::vec3{0.0f, 0.0f, 0.0f}};
  static constexpr std::array<glm::vec3, 2> TWO = {glm::vec3{0.2f, 0.0f, 0.0f}, glm::vec3{-0.2f, 0.0f, 0.0f}};
  static constexpr std::array<glm::vec3, 1> ONE = {glm::vec3{0.0f}};
  const glm::vec3* offsets = m_level >= HIGH ? THREE.data() : m_level >= LOW ? TWO.data() : ONE.data();
  const size_t count = m_level >= HIGH ? THREE.size() : m_level >= LOW ? TWO.size() : ONE.size();

  Engine::GameObject& bulletTemplate = m_bullet->GetGameObject();
  for (size_t i = 0; i < count; ++i) {
    auto bullet = Engine::Ref<Engine::GameObject>(Engine::World::Current().Instantiate(bulletTemplate));
    // Destruction is booked at creation, so a bullet that hits nothing still goes away.
    Engine::Destroy(bullet.Get(), BULLET_LIFETIME);
    // Counted per bullet, not per shot: a three-bullet shot adds 3 points.
    GameManager::Instance()->rocketBarPoints += 1.0f;
    ++BulletCount();
    bullet->GetTransform().SetPosition(GetTransform().Position());
    Engine::Rigidbody& body = Engine::Ref<Engine::Rigidbody>(bullet->GetComponent<Engine::Rigidbody>()).Checked();
    // Bullets start at the same position and spread because the offset is part of the force. The
    // direction is not normalised, so a marker 10 units away gives a push of about 60000, twice
    // that of one 5 units away.
    body.AddForce(SHOT_FORCE * (m_direction + offsets[i]), Engine::ForceMode::FORCE);
    PlaySound(Sound::SHOT);
    body.SetUseGravity(false);
  }
}

glm::vec3 Shooter::KeepInView(const glm::vec3& point) const {
  const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
  if (!camera || m_viewMargin < 0.0f) return point;
  const Engine::CameraView view = camera->View();
  const glm::vec3 seen = view.WorldToViewportPoint(point);
  // Above 0.5 the clamp's bounds would cross: 0.7 would ask for at least 0.7 and at most 0.3. At
  // 0.5 the point is held at the centre.
  const float margin = std::min(m_viewMargin, 0.5f);
  const glm::vec2 kept = glm::clamp(glm::vec2(seen), glm::vec2(margin), glm::vec2(1.0f - margin));
  // A point behind the camera has no usable viewport position; one already inside is returned
  // exactly, without rounding from the trip through the ray.
  if (seen.z <= 0.0f || kept == glm::vec2(seen)) return point;
  // Where the ray through the kept viewport point meets the marker's plane.
  const Engine::Ray ray = view.ViewportPointToRay(glm::vec3(kept, 0.0f));
  // A ray almost parallel to the plane would meet it extremely far away or not at all.
  if (std::abs(ray.direction.z) < 1e-6f) return point;
  // Solves origin.z + distance * direction.z = point.z: an origin at z -10, a direction z of 0.5
  // and a plane at z 0 give 20. A negative result lies behind the ray's start and is refused
  // below.
  const float distance = (point.z - ray.origin.z) / ray.direction.z;
  return distance > 0.0f ? ray.GetPoint(distance) : point;
}

void Shooter::Aim() {
  // Both axes are divided by the width, so a drag keeps its angle: 108 pixels on a screen 1080
  // wide is 0.1, or 1 world unit.
  const glm::vec3 moved = (PointerPixels() - m_mouseSnitPoint) / static_cast<float>(Engine::Screen::Width());
  // If this gives x 7 and the box ends at 5, the anchor moves by -2 below, so the same finger
  // position asks for exactly 5 in the next frame.
  const glm::vec3 wanted = m_ballInitPoint + moved * AIM_UNITS_PER_SCREEN_WIDTH;
  // The box has the last word: the view only ever narrows it.
  const glm::vec3 marker = glm::clamp(KeepInView(glm::clamp(wanted, m_aimMin, m_aimMax)), m_aimMin, m_aimMax);
  // Held at an edge, the anchor slides with the finger: turning back moves the marker at once.
  m_ballInitPoint += marker - wanted;
  m_target->GetTransform().SetPosition(marker);
  GetTransform().LookAt(marker, {0.0f, 1.0f, 0.0f});
}
