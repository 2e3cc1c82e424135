/*
 * Plays the cannon's shooter with simulated fingers in a headless world and checks its fire rate,
 * bullets, aim, sounds and clean-up. A queued touch reaches the touch area during a world step and
 * is passed on to the shooter, which moves the marker, turns the cannon and counts down to the
 * next shot. The fire-rate level lives in the preferences store, so a test stores it before the
 * first frame or announces an upgrade afterwards. Results are read from the marker's position, the
 * static bullet counter and the recording audio part.
 */
#include "game/shooter.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

#include "game/bullet.h"
#include "game/game_manager.h"
#include "gameplay/input/touch_area.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "play_rig.h"

namespace {

using Type = UpgradeManager::UpgradeType;
using PlumekGameplay::TouchArea;

/// The game manager without its scene duties (root canvas, start screen, belt), with a switch for
/// the shooting block.
class QuietGameManager : public GameManager {
public:
  void OnFirstFrame() override {}
  // Sets the flag directly, so a test can block shooting without bringing up the screen that would
  // normally do it.
  void Block(bool blocked) { m_blockShooting = blocked; }

protected:
  void Init() override {}
};

constexpr int BULLET_LAYER = 10;
constexpr glm::vec3 CANNON{0.0f, 1.0f, 0.0f};
// Ten units straight ahead of the cannon, so the undisturbed aim direction is (0, 0, 10).
constexpr glm::vec3 MARKER{0.0f, 1.0f, 10.0f};
// Must equal the world's default step, because the tests turn frame counts into seconds with it.
constexpr float FRAME = 1.0f / 60.0f;

class ShooterTest : public PlayTest::PlayFixture {
protected:
  // The base fixture has already built the world by the time this initialiser creates the upgrade
  // manager in it.
  ShooterTest() : upgrades(MakeUpgradeManager()) {
    // Bullets of one shot start inside each other; here they do not collide, so each flies as
    // its force sent it.
    Engine::PhysicsSettings physics;
    physics.SetCollide(BULLET_LAYER, BULLET_LAYER, false);
    World().GetSystem<Engine::PhysicsWorld>()->SetSettings(physics);

    manager = Engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto area = Engine::GameObject::Create("TouchArea", &canvas->GetTransform());
    // As wide as the 720 pixel screen, so a press at (360, 640) lands in its middle and 72 pixels
    // are a tenth of the width.
    area->AddComponent<Engine::RectTransform>()->m_sizeDelta = {720.0f, 1280.0f};
    area->AddComponent<Engine::Image>();
    area->AddComponent<TouchArea>();

    bulletTemplate = World().CreateTemplateObject("Bullet");
    bulletTemplate->SetTag("Bullet");
    bulletTemplate->SetLayer(BULLET_LAYER);
    bulletTemplate->AddComponent<Engine::SphereCollider>();
    auto body = bulletTemplate->AddComponent<Engine::Rigidbody>();
    bulletTemplate->AddComponent<Bullet>()->m_rigidBody = body;

    marker = Engine::GameObject::Create("Marker");
    marker->GetTransform().SetPosition(MARKER);
    auto cannon = Engine::GameObject::Create("Cannon");
    cannon->GetTransform().SetPosition(CANNON);
    shooter = cannon->AddComponent<Shooter>();
    shooter->m_target = marker;
    // The shooter is given the template's rigid body, not its Bullet component.
    shooter->m_bullet = body;
  }

  /// Sets the level before the shooter's first frame reads it.
  void StartAtLevel(int level) {
    SetLevel(Type::FIRE_RATIO, level);
    World().Step(1);
  }
  std::vector<Engine::Ref<Bullet>> Bullets() { return World().FindAllActive<Bullet>(); }
  glm::vec3 MarkerPosition() const { return marker->GetTransform().Position(); }

  UpgradeManager& upgrades;
  Engine::Ref<QuietGameManager> manager;
  Engine::Ref<Engine::GameObject> bulletTemplate;
  Engine::Ref<Engine::GameObject> marker;
  Engine::Ref<Shooter> shooter;
};

// The denominator grows by one per level and falls back to 3 at levels 4 and 9. It is level + 3 up
// to level 3, level - 1 from 4 to 8 and level - 6 from 9 on: level 8 gives 1/7 s, level 9 gives
// 1/3 s and level 99 gives 1/93 s.
TEST_F(ShooterTest, IntervalRestartsFromTheSlowestInEachBand) {
  StartAtLevel(0);
  struct Case {
    int level, denominator;
  };
  const Case cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 3},  {5, 4},   {8, 7},
                        {9, 3}, {10, 4}, {12, 6}, {20, 14}, {99, 93}};  // 99: the highest level
  for (const Case& c : cases) {
    SetLevel(Type::FIRE_RATIO, c.level);
    UpgradeManager::SendUpgraded(Type::FIRE_RATIO, -1);  // the level is read from the store
    EXPECT_EQ(shooter->Level(), c.level);
    EXPECT_EQ(shooter->Speed(), 1.0f / static_cast<float>(c.denominator)) << "level " << c.level;
  }
  // The store now says 0, but the shooter still holds 99 from the last case. A SIZE upgrade must
  // not make it read the store again.
  SetLevel(Type::FIRE_RATIO, 0);
  UpgradeManager::SendUpgraded(Type::SIZE, 1);
  EXPECT_EQ(shooter->Level(), 99) << "other upgrades leave the rate alone";
  upgrades.Upgrade(Type::FIRE_RATIO);  // a real purchase: the stored 0 becomes 1
  EXPECT_EQ(shooter->Level(), 1);
}

// One row of the fire table: the stored level, the bullets that leave together and the seconds
// between shots.
struct Band {
  int level;
  int bulletsPerShot;
  float interval;
};

class ShooterBandTest : public ShooterTest, public ::testing::WithParamInterface<Band> {};

// Holds one finger down for 120 frames, or 2 s, and finds the shots by watching the bullet
// counter. Bullets of one shot leave in the same frame, so each jump of the counter must equal the
// band's bullet count.
TEST_P(ShooterBandTest, HeldFireShootsTheBandsBulletsAtItsInterval) {
  const Band band = GetParam();
  StartAtLevel(band.level);
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  std::vector<double> shotTimes;
  std::int64_t fired = 0;
  // Counting starts at 1 so that frame * FRAME is the time at the end of the step just taken.
  for (int frame = 1; frame <= 120; ++frame) {
    World().Step(1);
    const std::int64_t now = Shooter::BulletsFired();
    if (now != fired) {
      EXPECT_EQ(now - fired, band.bulletsPerShot) << "frame " << frame;
      shotTimes.push_back(frame * static_cast<double>(FRAME));
      fired = now;
    }
  }
  ASSERT_GE(shotTimes.size(), 3u);
  // The press frame starts the countdown: the first shot once 0.3 s have run out.
  EXPECT_NEAR(shotTimes[0], 0.3 + FRAME, FRAME + 1e-6);
  // A shot can leave only on a frame, so gaps are rounded up. At level 8 the interval of 1/7 s is
  // about 8.6 frames, giving gaps of 9 frames or 0.15 s. Carrying the overshoot into the next
  // countdown would produce some gaps of 8 frames, about 0.133 s, which the lower bound rejects.
  for (size_t i = 1; i < shotTimes.size(); ++i) {
    const double gap = shotTimes[i] - shotTimes[i - 1];
    EXPECT_GE(gap, band.interval - 1e-6) << "shot " << i;
    EXPECT_LE(gap, band.interval + FRAME + 1e-6) << "shot " << i << ": the overshoot is dropped, never carried";
  }
  EXPECT_FLOAT_EQ(manager->rocketBarPoints, static_cast<float>(fired)) << "one rocket point per bullet";
  EXPECT_EQ(Audio().Count("Shot"), fired) << "one shot sound per bullet";
  for (const PlayTest::Played& p : Audio().played)
    EXPECT_TRUE(p.channel == 2 && p.delay == 0 && p.force && !p.looping && !p.hasCallback && p.pitch == 1.0f);
}

// Takes the first level of each band and a later one, so both the bullet count and the interval's
// restart are covered. The generator names the cases Level0, Level3 and so on.
INSTANTIATE_TEST_SUITE_P(Bands, ShooterBandTest,
                         ::testing::Values(Band{0, 1, 1.0f / 3}, Band{3, 1, 1.0f / 6}, Band{4, 2, 1.0f / 3},
                                           Band{8, 2, 1.0f / 7}, Band{9, 3, 1.0f / 3}, Band{12, 3, 1.0f / 6}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ShooterTest, BulletsStartAtTheCannonAndArePushedTowardTheMarkerSideBySide) {
  StartAtLevel(9);
  // Clears the initial 0.3 s countdown so the first frame that sees the press can fire.
  shooter->delay = 0.0f;
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  World().Step(2);  // the press is told after the frame's updates; the next frame fires
  auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  for (const auto& b : bullets) {
    EXPECT_EQ(b->GetGameObject().Tag(), "Bullet");
    EXPECT_EQ(b->GetTransform().Parent(), nullptr) << "at the top level of the scene";
    EXPECT_FALSE(b->m_rigidBody->UseGravity());
  }
  World().Step(1);  // at least one physics step has applied the force
  // 6000 x (direction + offset) over one step of 1/50 s on a body of 1 kg: 120 units/s per unit.
  const float offsets[] = {-0.4f, 0.4f, 0.0f};
  // Bullets are matched to offsets by index, so this relies on the search returning them in the
  // order they were fired. The direction is (0, 0, 10), hence 1200 units/s along z, and an offset
  // of 0.4 adds 48 units/s sideways.
  for (size_t i = 0; i < 3; ++i) {
    const glm::vec3 v = bullets[i]->m_rigidBody->Velocity();
    EXPECT_NEAR(v.z, 120.0f * 10.0f, 1.0f) << "bullet " << i;
    EXPECT_NEAR(v.x, 120.0f * offsets[i], 0.5f) << "bullet " << i;
    EXPECT_NEAR(v.y, 0.0f, 0.5f) << "gravity off";
  }
  // The finger stays down and more bullets keep coming, so one particular bullet is followed
  // instead of counting them. It is still there after 2.8 s and gone once 3.1 s have passed.
  Engine::Ref<Engine::GameObject> first = &bullets[0]->GetGameObject();
  World().StepSeconds(2.8);
  EXPECT_TRUE(first);
  World().StepSeconds(0.3);
  EXPECT_FALSE(first) << "each bullet lives 3 seconds";
}

// Dragging by one screen width equals 10 units on both axes. Here 72 / 720 gives 1 unit right and
// 144 / 720 gives 2 units up; dividing by the height of 1280 would give 1.125 instead.
TEST_F(ShooterTest, AimFollowsTheFingerInScreenWidthsAndTheCannonLooksAtIt) {
  StartAtLevel(0);
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  World().Step(1);
  EXPECT_NEAR(glm::distance(MarkerPosition(), MARKER), 0.0f, 1e-5f) << "a press without moving keeps the marker";

  // A tenth of the width right and a fifth of the width (not of the height) up.
  Engine::Input::QueueMove(0, {360.0f + 72.0f, 640.0f + 144.0f});
  World().Step(1);
  const glm::vec3 aimed = MARKER + glm::vec3{1.0f, 2.0f, 0.0f};
  EXPECT_NEAR(glm::distance(MarkerPosition(), aimed), 0.0f, 1e-4f);
  const glm::vec3 forward = shooter->GetTransform().Forward();
  EXPECT_NEAR(glm::distance(forward, glm::normalize(aimed - CANNON)), 0.0f, 1e-4f);
  EXPECT_NEAR(shooter->GetTransform().Right().y, 0.0f, 1e-4f) << "turned about the world's up: no roll";
  // The marker moved in the previous step; one more frame lets the shooter take its direction from
  // the new position.
  World().Step(1);
  EXPECT_NEAR(glm::distance(shooter->Direction(), aimed - CANNON), 0.0f, 1e-4f) << "direction is not normalised";

  // The whole width moves the marker 10 units.
  Engine::Input::QueueMove(0, {360.0f + 720.0f, 640.0f});
  World().Step(1);
  // The result is 10 and not 11: the offset is taken from the press point, not added to the
  // earlier move of 1 unit.
  EXPECT_NEAR(MarkerPosition().x, 10.0f, 1e-4f);
}

TEST_F(ShooterTest, ReleasePlaysTheShotEndOnceStopsAtOnceAndKeepsTheMarker) {
  StartAtLevel(0);
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  World().StepSeconds(0.5);
  // The first shot falls shortly after 0.3 s and the next would need another 1/3 s, so half a
  // second holds exactly one.
  ASSERT_EQ(Shooter::BulletsFired(), 1);
  Engine::Input::QueueMove(0, {432.0f, 640.0f});
  World().Step(1);
  const glm::vec3 aimed = MarkerPosition();
  Engine::Input::QueueUp(0);
  World().Step(1);
  EXPECT_FALSE(shooter->Pressed());
  EXPECT_EQ(Audio().Count("ShotEnd"), 1);
  // What is left of the countdown at release, roughly 0.12 s of the 1/3 s interval.
  const float rest = shooter->delay;
  World().StepSeconds(2.0);
  EXPECT_EQ(Shooter::BulletsFired(), 1) << "no shot while released";
  EXPECT_EQ(shooter->delay, rest) << "the countdown holds while released";
  EXPECT_EQ(MarkerPosition(), aimed);
  EXPECT_EQ(Audio().Count("ShotEnd"), 1);

  // A new press fires when the rest of the countdown has run out, not a whole interval later.
  Engine::Input::QueueDown(0, {100.0f, 100.0f});
  int frames = 0;
  // The limit of 60 frames ends the loop if no shot comes; the check below then fails instead of
  // the test hanging.
  while (Shooter::BulletsFired() == 1 && frames < 60) {
    World().Step(1);
    ++frames;
  }
  // The two extra frames allow for the press reaching the shooter after that frame's update and
  // for the shot waiting for a whole frame.
  EXPECT_LE(frames * FRAME, rest + 2 * FRAME + 1e-5f);
  EXPECT_EQ(MarkerPosition(), aimed) << "the aim starts again where the marker stands";
}

TEST_F(ShooterTest, SecondFingerRestartsTheAimAndLiftingTheFirstStopsFiring) {
  StartAtLevel(0);
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  World().Step(1);
  Engine::Input::QueueMove(0, {432.0f, 640.0f});
  World().Step(1);
  const glm::vec3 afterFirst = MarkerPosition();
  EXPECT_NEAR(afterFirst.x, 1.0f, 1e-4f);

  // Finger 1 lands far from finger 0, so a marker that followed the new finger's position would
  // jump here.
  Engine::Input::QueueDown(1, {100.0f, 100.0f});
  World().Step(1);
  EXPECT_NEAR(glm::distance(MarkerPosition(), afterFirst), 0.0f, 1e-5f) << "the second press starts the aim anew";
  // Finger 0 stood at 432 when the second press came, so moving to 504 adds 72 pixels, or 1 unit,
  // to the 1 unit already reached.
  Engine::Input::QueueMove(0, {504.0f, 640.0f});
  World().Step(1);
  EXPECT_NEAR(MarkerPosition().x, 2.0f, 1e-4f) << "measured from where the pointer stood at the second press";

  Engine::Input::QueueUp(0);
  World().Step(1);
  // Being pressed is a single state and not a count of fingers: one release ends it, and the later
  // release of finger 1 still plays its own end sound.
  EXPECT_FALSE(shooter->Pressed()) << "the first finger's release stops the fire";
  EXPECT_EQ(Audio().Count("ShotEnd"), 1);
  const std::int64_t fired = Shooter::BulletsFired();
  World().StepSeconds(1.0);
  EXPECT_EQ(Shooter::BulletsFired(), fired) << "although the second finger is still down";
  Engine::Input::QueueUp(1);
  World().Step(1);
  EXPECT_EQ(Audio().Count("ShotEnd"), 2);
}

TEST_F(ShooterTest, BlockedShootingNeitherFiresNorAimsButReleaseStillSounds) {
  StartAtLevel(0);
  manager->Block(true);
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  World().Step(1);
  // Unblocked, this move of 240 pixels would carry the marker more than 3 units, and the second
  // that follows would bring several shots.
  Engine::Input::QueueMove(0, {600.0f, 640.0f});
  World().StepSeconds(1.0);
  EXPECT_EQ(Shooter::BulletsFired(), 0);
  EXPECT_EQ(MarkerPosition(), MARKER);
  // Still the starting value, so the countdown does not run while shooting is blocked.
  EXPECT_FLOAT_EQ(shooter->delay, 0.3f);
  Engine::Input::QueueUp(0);
  World().Step(1);
  EXPECT_EQ(Audio().Count("ShotEnd"), 1);
}

TEST_F(ShooterTest, MissingMarkerFailsTheFrameAndDestructionUnsubscribes) {
  StartAtLevel(0);
  // Both events are static and outlive the shooter. A subscription left behind would call into a
  // destroyed object, so the counts must fall from 1 to 0.
  EXPECT_EQ(TouchArea::Input.Count(), 1u);
  EXPECT_EQ(UpgradeManager::Upgraded.Count(), 1u);
  Engine::DestroyImmediate(marker);
  // Calling the update directly lets the exception reach this check.
  EXPECT_THROW(shooter->OnUpdate(), Engine::MissingReferenceError);
  Engine::DestroyImmediate(&shooter->GetGameObject());
  EXPECT_EQ(TouchArea::Input.Count(), 0u);
  EXPECT_EQ(UpgradeManager::Upgraded.Count(), 0u);
}

}  // namespace

namespace {

// The box reaches from (-2, 0.5) to (3, 2) and is lopsided around the marker, so mixed-up limits
// would show. Each direction starts where the last one left the marker, which works because the
// limits are fixed positions and not distances from the press.
TEST_F(ShooterTest, ADragOfThreeScreenWidthsInAnyDirectionLeavesTheMarkerInItsBox) {
  const glm::vec3 lo = MARKER - glm::vec3(2.0f, 0.5f, 0.0f);
  const glm::vec3 hi = MARKER + glm::vec3(3.0f, 1.0f, 0.0f);
  shooter->m_aimMin = lo;
  shooter->m_aimMax = hi;
  StartAtLevel(0);
  const glm::vec2 centre{360.0f, 640.0f};
  // Three widths ask for 30 units, far past every edge of the box.
  const float reach = 3.0f * 720.0f;
  const glm::vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                  {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
  for (glm::vec2 dir : directions) {
    SCOPED_TRACE(testing::Message() << "direction (" << dir.x << ", " << dir.y << ")");
    Engine::Input::QueueDown(0, centre);
    World().Step(1);
    // In steps, as a finger sweeps, then the whole way at once.
    for (int i = 1; i <= 6; ++i) {
      Engine::Input::QueueMove(0, centre + dir * (reach * static_cast<float>(i) / 6.0f));
      World().Step(1);
      const glm::vec3 m = MarkerPosition();
      EXPECT_TRUE(m.x >= lo.x - 1e-4f && m.x <= hi.x + 1e-4f && m.y >= lo.y - 1e-4f && m.y <= hi.y + 1e-4f)
          << "marker at (" << m.x << ", " << m.y << ")";
      EXPECT_NEAR(m.z, MARKER.z, 1e-5f) << "the marker never leaves its plane";
    }
    // Turning back a tenth of the width moves the marker one unit off the edge at once.
    const glm::vec3 atEdge = MarkerPosition();
    // Movement past the edge must not be stored up. With the finger 30 units out, a marker that
    // only clamped the total drag would stay at the edge. Instead it goes from x = 3 to x = 2 for
    // the direction (1, 0). The box is 1.5 units high, so a full unit back fits vertically as
    // well.
    Engine::Input::QueueMove(0, centre + dir * reach - dir * 72.0f);
    World().Step(1);
    const glm::vec3 back = MarkerPosition() - atEdge;
    EXPECT_NEAR(back.x, -dir.x, 1e-3f);
    EXPECT_NEAR(back.y, -dir.y, 1e-3f);
    // Lifting the finger makes the next direction begin with a fresh press.
    Engine::Input::QueueUp(0);
    World().Step(1);
  }
}

}  // namespace

namespace {

TEST_F(ShooterTest, TheMarkerStaysItsMarginInsideWhatTheMainCameraShows) {
  // The camera beside the cannon looks along +z at the marker's plane, 9 units away.
  Engine::Screen::SetSize(720, 1280);
  auto eye = Engine::GameObject::Create("Camera");
  // The tag marks this camera as the main one, whose view limits the marker.
  eye->SetTag("MainCamera");
  Engine::Camera& camera = *eye->AddComponent<Engine::Camera>();
  eye->GetTransform().SetPosition({0.0f, 1.0f, 1.0f});
  shooter->m_viewMargin = 0.1f;
  StartAtLevel(0);
  const glm::vec2 centre{360.0f, 640.0f};
  // One unit right, inside the margin: half the view's width there is 9 tan(30 degrees) 0.5625.
  const float inside = 0.5f / (9.0f * std::tan(glm::radians(30.0f)) * 0.5625f);
  struct Case {
    glm::vec2 drag;  // screen widths
    glm::vec2 viewport;
  };
  for (const Case& c : {Case{{3, 0}, {0.9f, 0.5f}}, Case{{-3, 0}, {0.1f, 0.5f}}, Case{{0, 3}, {0.5f, 0.9f}},
                        Case{{-3, -3}, {0.1f, 0.1f}}, Case{{0.1f, 0}, {0.5f + inside, 0.5f}}}) {
    SCOPED_TRACE(testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
    // Put back before the press, because a drag is measured from where the marker stands when the
    // finger goes down.
    marker->GetTransform().SetPosition(MARKER);
    Engine::Input::QueueDown(0, centre);
    World().Step(1);
    Engine::Input::QueueMove(0, centre + c.drag * 720.0f);
    World().Step(1);
    const glm::vec3 seen = camera.WorldToViewportPoint(MarkerPosition());
    EXPECT_NEAR(seen.x, c.viewport.x, 1e-3f);
    EXPECT_NEAR(seen.y, c.viewport.y, 1e-3f);
    EXPECT_NEAR(MarkerPosition().z, MARKER.z, 1e-4f) << "the marker never leaves its plane";
    Engine::Input::QueueUp(0);
    World().Step(1);
  }
  // A negative margin lets it go where the finger sends it.
  shooter->m_viewMargin = -1.0f;
  marker->GetTransform().SetPosition(MARKER);
  Engine::Input::QueueDown(0, centre);
  World().Step(1);
  Engine::Input::QueueMove(0, centre + glm::vec2{3.0f * 720.0f, 0.0f});
  World().Step(1);
  // Three widths at 10 units each, with no limit applied although the main camera is still there.
  EXPECT_NEAR(MarkerPosition().x, 30.0f, 1e-3f);
}

}  // namespace
