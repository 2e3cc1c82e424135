/*
 * Checks the placer that sets copies of an object along a spline. The fixture's control points run
 * evenly along x from 0 to 3, so a copy at t stands at x = 3t. Copies are made on the world step,
 * and density, facing and references can be changed until then. Placed lists them in order from
 * the start of the spline.
 */
#include "gameplay/spline/spline_placer.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/scene/world.h"

namespace {

using PlumekGameplay::Spline;
using PlumekGameplay::SplinePlacer;

class SplinePlacerTest : public ::testing::Test {
protected:
  Engine::Ref<SplinePlacer> MakePlacer(float density) {
    spline = Engine::GameObject::Create("Spline")->AddComponent<Spline>();
    spline->m_points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    auto placer = Engine::GameObject::Create("Placer")->AddComponent<SplinePlacer>();
    placer->m_spline = spline;
    placer->m_density = density;
    placer->m_objectToSpawn = Engine::World::Current().CreateTemplateObject("Post");
    return placer;
  }
  Engine::TestWorld world;
  Engine::Ref<Spline> spline;
};

TEST_F(SplinePlacerTest, CopiesAtStepsOfOneOverDensity) {
  struct Case {
    float density;
    std::vector<float> xs;
  };
  // Copies stand at t = 0, 1 / density, 2 / density and so on while t is below 1. Density 3
  // therefore leaves the end at x = 3 empty, and 2.5 still gives three copies, at t = 0, 0.4 and
  // 0.8. Zero and negative densities place nothing and log no error.
  for (const Case& c : std::vector<Case>{{3, {0, 1, 2}}, {2.5f, {0, 1.2f, 2.4f}}, {0, {}}, {-2, {}}}) {
    SCOPED_TRACE(c.density);
    auto placer = MakePlacer(c.density);
    int errors = Engine::Log::ErrorCount();
    world.Step();
    EXPECT_EQ(Engine::Log::ErrorCount(), errors);
    ASSERT_EQ(placer->Placed().size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(placer->Placed()[i]->GetTransform().Position().x, c.xs[i], 1e-4f);
      EXPECT_EQ(placer->Placed()[i]->GetTransform().Parent(), &placer->GetTransform());
    }
  }
}

TEST_F(SplinePlacerTest, WorldSpaceSplineIsPopulatedInWorldPositions) {
  // Density 2 puts the second copy at t = 0.5, which is x = 1.5. Its z of 4 comes from the
  // spline's transform, while the placer's own offset of 7 does not enter.
  auto placer = MakePlacer(2);
  spline->m_isInWorldSpace = true;
  spline->GetTransform().SetPosition({0, 0, 4});
  placer->GetTransform().SetPosition({7, 0, 0});
  world.Step();
  ASSERT_EQ(placer->Placed().size(), 2u);
  glm::vec3 p = placer->Placed()[1]->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.5f, 1e-4f);
  EXPECT_NEAR(p.z, 4.0f, 1e-4f);
}

TEST_F(SplinePlacerTest, FacingLooksAlongTheVelocityFromThePlacersPosition) {
  auto placer = MakePlacer(1);
  placer->m_faceDirection = true;
  // The path now runs along z, and density 1 places a single copy at t = 0, whose forward axis
  // must point the same way.
  spline->m_points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  world.Step();
  ASSERT_EQ(placer->Placed().size(), 1u);
  glm::vec3 forward = placer->Placed()[0]->GetTransform().Forward();
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
}

TEST_F(SplinePlacerTest, MissingReferencesAreLogged) {
  auto placer = MakePlacer(3);
  placer->m_objectToSpawn = nullptr;
  world.Step();
  EXPECT_NE(Engine::Log::LastError().find("Object to spawn on spline is null"), std::string::npos);
  EXPECT_TRUE(placer->Placed().empty());
  // This placer has neither a spline nor an object, and the missing spline is the error found last
  // in the log.
  auto other = Engine::GameObject::Create("Other")->AddComponent<SplinePlacer>();
  world.Step();
  EXPECT_NE(Engine::Log::LastError().find("Spline is null"), std::string::npos);
  EXPECT_TRUE(other->Placed().empty());
}

}  // namespace
