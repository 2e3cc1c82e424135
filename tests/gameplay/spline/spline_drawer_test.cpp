/*
 * Checks the drawer that samples a spline into a line renderer on a child object. The fixture's
 * control points lie evenly on the x axis from 0 to 3, so the sample at t has x = 3t and expected
 * values can be worked out by hand. The line is built on the world step, which lets a test change
 * fields after MakeDrawer.
 */
#include "gameplay/spline/spline_drawer.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/scene/world.h"

namespace {

using PlumekGameplay::Spline;
using PlumekGameplay::SplineDrawer;

class SplineDrawerTest : public ::testing::Test {
protected:
  Engine::Ref<SplineDrawer> MakeDrawer(float accuracy) {
    // Each call makes a new spline, and the member refers to the latest one.
    spline = Engine::GameObject::Create("Spline")->AddComponent<Spline>();
    spline->m_points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    auto drawer = Engine::GameObject::Create("Drawer")->AddComponent<SplineDrawer>();
    drawer->m_spline = spline;
    drawer->m_accuracy = accuracy;
    return drawer;
  }
  Engine::TestWorld world;
  Engine::Ref<Spline> spline;
};

TEST_F(SplineDrawerTest, SamplesFloorAccuracyPlusOnePoints) {
  struct Case {
    float accuracy;
    std::vector<float> xs;
  };
  // Samples lie 1 / accuracy apart. An accuracy of 2.5 gives floor(2.5) + 1 = 3 samples at t = 0,
  // 0.4 and 0.8, so the line stops at x = 2.4, short of the end. Zero leaves just the start point,
  // and -1 gives no points.
  for (const Case& c : std::vector<Case>{{4, {0, 0.75f, 1.5f, 2.25f, 3}}, {0, {0}}, {-1, {}}, {2.5f, {0, 1.2f, 2.4f}}}) {
    SCOPED_TRACE(c.accuracy);
    auto drawer = MakeDrawer(c.accuracy);
    world.Step();
    ASSERT_NE(drawer->LineRender(), nullptr);
    EXPECT_EQ(drawer->LineRender()->GetGameObject().Name(), "LineRender");
    EXPECT_EQ(&drawer->LineRender()->GetTransform().Parent()->Owner(), &drawer->GetGameObject());
    ASSERT_EQ(drawer->LineRender()->PositionCount(), static_cast<int>(c.xs.size()));
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_NEAR(drawer->LineRender()->GetPosition(static_cast<int>(i)).x, c.xs[i], 1e-4f);
  }
}

TEST_F(SplineDrawerTest, RealtimeRebuildFollowsAWorldSpaceSpline) {
  auto drawer = MakeDrawer(2);
  // In world space the spline's own transform counts, so raising it by 5 raises the samples too.
  // Accuracy 2 gives three points, and index 2 is the far end of the line.
  spline->m_isInWorldSpace = true;
  drawer->m_updateInRealtime = true;
  world.Step();
  spline->GetTransform().SetPosition({0, 5, 0});
  world.StepSeconds(0.1);
  EXPECT_NEAR(drawer->LineRender()->GetPosition(2).y, 5.0f, 1e-4f);
  // Without the realtime switch the line stays as drawn.
  drawer->m_updateInRealtime = false;
  spline->GetTransform().SetPosition({0, 0, 0});
  world.StepSeconds(0.1);
  EXPECT_NEAR(drawer->LineRender()->GetPosition(2).y, 5.0f, 1e-4f);
}

TEST_F(SplineDrawerTest, ATemplateWithoutALineRendererDrawsNothingAndNeverRebuilds) {
  auto drawer = MakeDrawer(4);
  auto bare = Engine::World::Current().CreateTemplateObject("Bare");
  drawer->m_lineRenderTemplate = bare;
  drawer->m_updateInRealtime = true;
  // With the realtime switch on and several frames run, a repeated attempt would show up as a new
  // error or a second child.
  int errors = Engine::Log::ErrorCount();
  world.StepSeconds(0.1);
  EXPECT_EQ(drawer->LineRender(), nullptr);
  EXPECT_EQ(Engine::Log::ErrorCount(), errors);
  EXPECT_EQ(drawer->GetTransform().ChildCount(), 1u) << "the template's copy";
}

TEST_F(SplineDrawerTest, ATemplateLineRendererIsUsed) {
  auto drawer = MakeDrawer(4);
  auto templ = Engine::World::Current().CreateTemplateObject("Line");
  // The width marks the template's renderer: finding 0.5 on the drawn line proves that the copy is
  // in use, here with 4 + 1 = 5 points.
  templ->AddComponent<Engine::LineRenderer>()->m_startWidth = 0.5f;
  drawer->m_lineRenderTemplate = templ;
  world.Step();
  ASSERT_NE(drawer->LineRender(), nullptr);
  EXPECT_FLOAT_EQ(drawer->LineRender()->m_startWidth, 0.5f);
  EXPECT_EQ(drawer->LineRender()->PositionCount(), 5);
}

TEST_F(SplineDrawerTest, MissingSplineIsLogged) {
  // No spline is assigned, so the step logs an error and leaves the drawer without a line.
  auto drawer = Engine::GameObject::Create("Drawer")->AddComponent<SplineDrawer>();
  world.Step();
  EXPECT_EQ(Engine::Log::LastError().find("Spline is null") != std::string::npos, true) << Engine::Log::LastError();
  EXPECT_EQ(drawer->LineRender(), nullptr);
}

}  // namespace
