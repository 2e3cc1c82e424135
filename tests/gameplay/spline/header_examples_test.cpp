// The usage block at the top of the spline header, compiled and run as it is written there. The
// block sits verbatim between BEGIN and END markers naming its header.
#include <gtest/gtest.h>

#include "gameplay/spline/spline.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(SplineHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/spline/header_examples_test.cpp", "gameplay/spline"),
            std::vector<std::string>{});
}

TEST(SplineHeaderExamplesTest, NewSplineGainsASegmentAndIsSampledAlongIt) {
  Engine::TestWorld world;
  auto object = Engine::GameObject::Create("Path");
  // BEGIN spline.h
  auto spline = object->AddComponent<PlumekGameplay::Spline>();   // four points on the x axis
  spline->AddPointAtIndex(1);                                       // a second segment
  spline->CalculateDistribution();                                  // after editing
  glm::vec3 p = spline->GetPoint(0.5f);
  // END spline.h
  EXPECT_EQ(spline->m_points.size(), 7u);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
}  // namespace HeaderExamples
