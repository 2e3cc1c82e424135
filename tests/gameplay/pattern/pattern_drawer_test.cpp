/*
 * Puts three movements on one object, two of them POSITION, and checks that PatternDrawer builds a
 * line for each of those two, running from m_initial to m_end, and none for the SCALE one.
 */
#include "gameplay/pattern/pattern_drawer.h"

#include <gtest/gtest.h>

#include "gameplay/pattern/pattern_movement.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::PatternMovement;

TEST(PatternDrawerTest, OneLinePerPositionMovement) {
  Engine::TestWorld world;
  auto go = Engine::GameObject::Create("Mover");
  for (auto type : {PatternMovement::TYPE::POSITION, PatternMovement::TYPE::SCALE, PatternMovement::TYPE::POSITION}) {
    auto m = go->AddComponent<PatternMovement>();
    m->m_type = type;
    m->m_initial = {1, 2, 3};
    m->m_end = {4, 5, 6};
  }
  go->AddComponent<PlumekGameplay::PatternDrawer>();
  world.Step();
  auto lines = go->GetComponentsInChildren<Engine::LineRenderer>();
  // The middle one of the three movements is SCALE, so lines[1] belongs to the third.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->GetGameObject().Name(), "LineRender");
  EXPECT_EQ(lines[0]->GetPosition(0), glm::vec3(1, 2, 3));
  EXPECT_EQ(lines[1]->GetPosition(1), glm::vec3(4, 5, 6));
}

}  // namespace
