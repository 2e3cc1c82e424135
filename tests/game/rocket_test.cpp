#include "game/rocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "game/rocket_bar_ui.h"
#include "game/rocket_launcher.h"
#include "gameplay/economy/simple_bank.h"
#include "line_rig.h"
#include "platform/scene/counters.h"

namespace LineTest {
namespace {

// Two converted objects on the line, three cubes each worth 3: `near` at x = -2 under the aim
// marker, `far` at x = 4, golden (its cubes pay 6); between them and the marker, at x = -2.5, one
// still unconverted. The cannon with its launcher stands in front.
class RocketTest : public LineFixture {
protected:
  RocketTest() {
    Layout layout;
    layout.generatorX = 1;
    BuildLine({Level({ObjectTemplate({.valuePerCube = 3})}, 1000.0f)}, layout);
    World().Step();
    near = generator->Generate({-2, 0, 0});
    far = generator->Generate({4, 0, 0});
    far->SetAsGold();
    unconverted = generator->Generate({-2.5f, 0, 0});  // nearer the marker, not converted
    for (ConveyorObject* object : {&*near, &*far}) object->PrintEvent("converted");
    World().Step();  // the cube forms show at the end of the frame

    auto rocketTemplate = World().CreateTemplateObject("Rocket");
    rocketTemplate->AddComponent<Rocket>()->m_flightSeconds = 0.3f;
    aim = GameObject::Create("Aim");
    aim->GetTransform().SetPosition({-2.4f, 1.0f, -1.5f});
    auto cannon = GameObject::Create("Cannon");
    cannon->GetTransform().SetPosition({0, 1, -5});
    auto launcher = cannon->AddComponent<RocketLauncher>();
    launcher->m_aim = aim;
    launcher->m_rocket = rocketTemplate->GetComponent<Rocket>();
    bar = GameObject::Create("RocketBar")->AddComponent<RocketBarUI>();
    Cube::Knocked.Add(this, [this](Cube& cube) { ++knocks[cube.m_parent.Get()]; });
  }

  static int64_t Money() { return PlumekGameplay::SimpleBank::Instance()->Money(); }
  static int Riding(const ConveyorObject& object) { return static_cast<int>(object.RidingCubes().size()); }
  size_t Rockets() { return World().FindAllActive<Rocket>().size(); }
  void Press(float points) {
    gameManager->rocketBarPoints = points;
    bar->ButtonPressed();
  }

  Ref<ConveyorObject> near, far, unconverted;
  Ref<GameObject> aim;
  Engine::Ref<RocketBarUI> bar;
  std::map<const ConveyorObject*, int> knocks;
};

TEST_F(RocketTest, AFullBarBlastsTheNearestConvertedObjectAndPaysEachOfItsCubesOnce) {
  const int64_t before = Money();
  Press(gameManager->rocketBarMaxPoints);
  EXPECT_EQ(gameManager->rocketBarPoints, 0.0f) << "the press empties the bar as always";
  ASSERT_EQ(Rockets(), 1u);
  ASSERT_EQ(Audio().Count("Rocket"), 1) << "the launch sounds once";
  const MusicCall& launch = Audio().played.back();
  EXPECT_TRUE(launch.force) << "over a sound already playing";
  EXPECT_FALSE(launch.looping);
  EXPECT_EQ(launch.channel, 2);
  World().StepSeconds(0.5);
  EXPECT_EQ(Rockets(), 0u) << "the rocket burst and is gone";
  EXPECT_EQ(Riding(*near), 0) << "every riding cube knocked loose";
  EXPECT_EQ(Money() - before, 9);
  EXPECT_EQ(knocks[&*near], 3);
  EXPECT_EQ(Riding(*far), 3) << "the farther object is untouched";
  EXPECT_EQ(Riding(*unconverted), 0) << "still a smooth model: its cube form is not shown";
  EXPECT_EQ(Counters::Get("cubes_knocked"), 3);

  // The next full bar goes for the nearest object that still carries cubes, and the first one's
  // cubes do not pay again.
  Press(gameManager->rocketBarMaxPoints + 50.0f);
  World().StepSeconds(0.5);
  EXPECT_EQ(Riding(*far), 0);
  EXPECT_EQ(Money() - before, 9 + 3 * 6) << "the golden object's cubes pay double, once each";
  EXPECT_EQ(knocks[&*near], 3);
  EXPECT_EQ(knocks[&*far], 3);
  EXPECT_EQ(Counters::Get("rocket_blasts"), 2);

  // Nothing left to blast: the full bar empties and no rocket leaves.
  Press(gameManager->rocketBarMaxPoints);
  EXPECT_EQ(Rockets(), 0u);
  EXPECT_EQ(gameManager->rocketBarPoints, 0.0f);
}

TEST_F(RocketTest, TheRocketFliesAnArcAboveTheStraightLineToItsTarget) {
  Press(gameManager->rocketBarMaxPoints);
  ASSERT_EQ(Rockets(), 1u);
  auto rocket = World().FindAllActive<Rocket>()[0];
  const glm::vec3 start = rocket->GetTransform().Position();
  float highest = start.y;
  for (int frame = 0; frame < 12; ++frame) {
    World().Step();
    ASSERT_EQ(Rockets(), 1u) << "still flying at frame " << frame;
    const glm::vec3 p = rocket->GetTransform().Position();
    const glm::vec3 aim = rocket->Aim();
    // Seen from above, the rocket stays on the line from its start to its target.
    const glm::vec2 along = glm::normalize(glm::vec2(aim.x - start.x, aim.z - start.z));
    const glm::vec2 offset(p.x - start.x, p.z - start.z);
    EXPECT_NEAR(along.x * offset.y - along.y * offset.x, 0.0f, 0.1f) << "frame " << frame;
    highest = std::max(highest, p.y);
  }
  // Halfway it is m_arcHeight above the straight line (2 units by default).
  EXPECT_GT(highest, (start.y + rocket->Aim().y) * 0.5f + 1.5f);
}

TEST_F(RocketTest, APartFullBarOnlyEmptiesTheBar) {
  const int64_t before = Money();
  for (float points : {0.0f, 1.0f, 150.0f, 199.5f}) {
    Press(points);
    EXPECT_EQ(gameManager->rocketBarPoints, 0.0f) << points;
    EXPECT_EQ(Rockets(), 0u) << points;
  }
  World().StepSeconds(0.5);
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(Riding(*near), 3);
  EXPECT_EQ(Riding(*far), 3);
}

TEST_F(RocketTest, ARocketWhoseTargetVanishesBurstsWhereItWasHeading) {
  Press(gameManager->rocketBarMaxPoints);
  ASSERT_EQ(Rockets(), 1u);
  const glm::vec3 heading = World().FindAllActive<Rocket>()[0]->Aim();
  std::vector<glm::vec3> bursts;
  Rocket::Blasted.Add(this, [&bursts](glm::vec3 position, int cubes) {
    EXPECT_EQ(cubes, 0);
    bursts.push_back(position);
  });
  DestroyImmediate(&near->GetGameObject());
  World().StepSeconds(0.5);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(glm::distance(bursts[0], heading), 0.0f, 1e-3f);
  EXPECT_EQ(Rockets(), 0u);
}

}  // namespace
}  // namespace LineTest
