/*
 * Drives a Bezier spline component through its public fields and methods and compares positions,
 * tangents, lengths and handle corrections with values worked out by hand. The fixture writes
 * points and modes straight into the component and then recomputes the length shares, because
 * distributed evaluation reads those shares and not the points alone. Points run anchor, handle,
 * handle, anchor, so n curves need 3n + 1 points and n + 1 modes. Most geometry lies on the x axis
 * with evenly spaced handles, which makes position linear in the parameter of a segment and the
 * expected numbers easy to check.
 */
#include "gameplay/spline/spline.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::Spline;
using Mode = Spline::BezierControlPointMode;

// Compares each component by absolute difference. The default tolerance suits closed-form results;
// callers widen it where the expected value depends on a sampled curve length.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplineTest : public ::testing::Test {
protected:
  Engine::Ref<Spline> MakeSpline(std::vector<glm::vec3> points, std::vector<Mode> modes = {}) {
    auto spline = Engine::GameObject::Create("Spline")->AddComponent<Spline>();
    // One mode per anchor: 7 points give (7 - 1) / 3 + 1 = 3 modes. An empty point list would
    // underflow the unsigned subtraction, so callers pass at least one point.
    if (modes.empty()) modes.assign((points.size() - 1) / 3 + 1, Mode::Free);
    spline->m_points = std::move(points);
    spline->m_modes = std::move(modes);
    // Must follow both assignments, since writing the fields directly leaves the shares computed
    // for the points the component started with.
    spline->CalculateDistribution();
    return spline;
  }
  // Two straight segments along x, the first three times as long as the second.
  Engine::Ref<Spline> LongThenShort() {
    // The handles sit at thirds of each segment, so a segment's local parameter maps linearly to
    // x: halfway through the second one is 3.5.
    return MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3 + 1 / 3.0f, 0, 0}, {3 + 2 / 3.0f, 0, 0}, {4, 0, 0}});
  }
  Engine::TestWorld world;
};

TEST_F(SplineTest, CubicAndQuadraticBezierPointsAndDerivatives) {
  const glm::vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 0}, p3{4, 0, 0};
  struct Case {
    float t;
    glm::vec3 point, derivative;
  };
  // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x = (0 + 3 + 9 + 4) / 8 = 2 and y = (6 + 6)
  // / 8 = 1.5. Parameters outside 0..1 must give the same point and tangent as the nearer end.
  for (const Case& c : std::vector<Case>{{0.0f, p0, {3, 6, 0}},
                                         {0.5f, {2, 1.5f, 0}, {4.5f, 0, 0}},
                                         {1.0f, p3, {3, -6, 0}},
                                         {-1.0f, p0, {3, 6, 0}},  // clamped
                                         {2.0f, p3, {3, -6, 0}}}) {
    SCOPED_TRACE(c.t);
    ExpectVec(Spline::GetPoint(p0, p1, p2, p3, c.t), c.point);
    ExpectVec(Spline::GetFirstDerivative(p0, p1, p2, p3, c.t), c.derivative);
  }
  // The three-point overload is quadratic, with weights 1/4, 1/2, 1/4 at the middle: x = 0.5 + 1 =
  // 1.5 and y = 1.
  ExpectVec(Spline::GetPoint(p0, p1, p3, 0.5f), {1.5f, 1.0f, 0});
  ExpectVec(Spline::GetPoint(p0, p1, p3, 3.0f), p3);
  // The quadratic derivative alone takes t as it comes.
  ExpectVec(Spline::GetFirstDerivative(p0, p1, p3, 2.0f), 2.0f * -1.0f * (p1 - p0) + 4.0f * (p3 - p1));
}

TEST_F(SplineTest, SegmentSelectionAtAndBeyondTheEnds) {
  auto spline = LongThenShort();
  ASSERT_EQ(spline->CurveCount(), 2);
  ExpectVec(spline->GetPoint(1.0f), {4, 0, 0});
  ExpectVec(spline->GetPoint(5.0f), {4, 0, 0});
  ExpectVec(spline->GetPoint(-1.0f), {0, 0, 0});
  SCOPED_TRACE("uniform: half the parameter is the junction");
  // Without distribution each segment gets an equal part of the parameter, whatever its length. So
  // 0.5 is the junction at x = 3, and 0.75 is the middle of the short segment.
  ExpectVec(spline->GetPoint(0.5f), {3, 0, 0});
  ExpectVec(spline->GetPoint(0.75f), {3.5f, 0, 0});
  // The tangent is three times the gap between an end anchor and its handle: 3 * 1/3 = 1 at the
  // far end, 3 * 1 = 3 at the start. It is per segment parameter and is not scaled by the number
  // of curves.
  ExpectVec(spline->GetVelocity(1.0f), {1, 0, 0});
  ExpectVec(spline->GetVelocity(0.0f), {3, 0, 0});
  EXPECT_EQ(Engine::GameObject::Create("Few")->AddComponent<Spline>()->CurveCount(), 1) << "starts with Reset's points";
}

TEST_F(SplineTest, VelocitySubtractsTheLocalPosition) {
  auto spline = LongThenShort();
  spline->GetTransform().SetLocalPosition({0, 1, 0});
  // The curve's own tangent at the start is (3, 0, 0); taking away the local position (0, 1, 0)
  // leaves y at -1.
  ExpectVec(spline->GetVelocity(0.0f), {3, -1, 0});
}

TEST_F(SplineTest, DistributedEvaluationSpreadsByLength) {
  auto spline = LongThenShort();
  const auto& d = spline->SegmentDistribution();
  ASSERT_EQ(d.size(), 2u);
  // Lengths 3 and 1 out of a total of 4 give these shares, which are fractions of the whole and
  // not distances.
  EXPECT_NEAR(d[0], 0.75f, 1e-3f);
  EXPECT_NEAR(d[1], 0.25f, 1e-3f);
  spline->m_distributedEvaluation = true;
  // With distribution on, the parameter follows length. 0.375 is half of the first share of 0.75,
  // so x = 1.5; 0.875 is (0.875 - 0.75) / 0.25 = 0.5 into the second segment, so x = 3.5.
  ExpectVec(spline->GetPoint(0.75f), {3, 0, 0}, 5e-3f);
  ExpectVec(spline->GetPoint(0.375f), {1.5f, 0, 0}, 5e-3f);
  ExpectVec(spline->GetPoint(0.875f), {3.5f, 0, 0}, 5e-3f);
  // Shares that fall short of 1: a parameter beyond their sum stays on the last segment's end.
  const_cast<std::vector<float>&>(d)[1] = 0.2f;
  ExpectVec(spline->GetPoint(0.999f), {4, 0, 0});
  ExpectVec(spline->GetPointInternal(0.9999f, true), {4, 0, 0});
}

TEST_F(SplineTest, StaleDistributionFallsBackToUniform) {
  auto spline = LongThenShort();
  spline->m_distributedEvaluation = true;
  spline->AddPointAtIndex(2);  // three segments now, shares still for two
  EXPECT_EQ(spline->CurveCount(), 3);
  ExpectVec(spline->GetPoint(0.0f), {0, 0, 0});
  // A third of the parameter is the first junction only if the three segments are weighted
  // equally; the two old shares would put it inside the first segment.
  ExpectVec(spline->GetPoint(1.0f / 3.0f), spline->GetControlPoint(3));
}

TEST_F(SplineTest, LengthIsSymmetricAndZeroForAPoint) {
  auto spline = LongThenShort();
  EXPECT_NEAR(spline->GetLengthApproximately(0, 1, 100), 4.0f, 1e-3f);
  // Swapped bounds must give the same length, not a negative one or zero.
  EXPECT_FLOAT_EQ(spline->GetLengthApproximately(0.8f, 0.2f, 100), spline->GetLengthApproximately(0.2f, 0.8f, 100));
  EXPECT_FLOAT_EQ(spline->GetLengthApproximately(0.3f, 0.3f, 100), 0.0f);
  // The lower bound -2 becomes 0, and 0..0.5 covers just the first segment, whose length is 3.
  EXPECT_NEAR(spline->GetLengthApproximately(-2, 0.5f, 100), 3.0f, 1e-3f) << "clamped to 0..1";
}

TEST_F(SplineTest, AccuracyToStepSize) {
  struct Case {
    float accuracy, step;
  };
  // The results equal 1 / accuracy held between 0.001 and 0.2: an accuracy of 10 gives 0.1, 2
  // gives 0.2 instead of 0.5, and 5000 gives 0.001. Zero and negative input take the largest step,
  // so there is no division by zero to handle in the caller.
  for (Case c : std::vector<Case>{{0, 0.2f}, {-5, 0.2f}, {2, 0.2f}, {5, 0.2f}, {10, 0.1f}, {100, 0.01f}, {5000, 0.001f}})
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(c.accuracy), c.step) << c.accuracy;
}

TEST_F(SplineTest, FindClosestPointSamplesBelowOne) {
  auto spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  float t = 0.0f;
  // Past the end: the end anchor itself is never a candidate, the last sample below 1 wins.
  glm::vec3 p = spline->FindClosestPoint({5, 0, 0}, t, 10);
  EXPECT_NEAR(t, 0.9f, 1e-4f);
  ExpectVec(p, {2.7f, 0, 0});
  // Accuracy 10 samples every 0.1, which is 0.3 along x. The true nearest x is 1.24, but the
  // answer is the sample at 1.2, as no refinement happens between samples.
  p = spline->FindClosestPoint({1.24f, 1, 0}, t, 10);
  EXPECT_NEAR(t, 0.4f, 1e-4f);
  ExpectVec(p, {1.2f, 0, 0});
  // A loop back through the start: of equally near samples the earliest wins.
  auto loop = MakeSpline({{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}});
  loop->FindClosestPoint({0, -1, 0}, t, 10);
  EXPECT_FLOAT_EQ(t, 0.0f);
}

TEST_F(SplineTest, WorldSpaceConvertsGetAndSet) {
  auto spline = LongThenShort();
  spline->m_isInWorldSpace = true;
  spline->GetTransform().SetPosition({10, 0, 0});
  ExpectVec(spline->GetPoint(0.0f), {10, 0, 0});
  // The argument is a world position; with the object at x = 10 it is stored as (5, 1, 0). The
  // anchor moved from (4, 0, 0) by (1, 1, 0), and its handle takes the same shift.
  spline->SetControlPoint(6, {15, 1, 0});
  ExpectVec(spline->GetControlPoint(6), {5, 1, 0});
  SCOPED_TRACE("the handle moves with its anchor");
  ExpectVec(spline->GetControlPoint(5), {3 + 2 / 3.0f + 1, 1, 0});
}

TEST_F(SplineTest, ModesUnderSetControlPointMode) {
  auto spline = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {5, 2, 0}, {6, 1, 0}, {7, 0, 0}});
  // Points 2, 3 and 4 share the mode of the anchor at 3. Selecting the anchor keeps point 2 fixed
  // and reflects it: 2 * (3, 0) - (2, 1) = (4, -1).
  spline->SetControlPointMode(3, Mode::Mirrored);
  SCOPED_TRACE("the handle after mirrors the one before");
  ExpectVec(spline->GetControlPoint(4), {4, -1, 0});
  spline->SetControlPointMode(4, Mode::Aligned);  // point 4 fixed, point 2 corrected
  ExpectVec(spline->GetControlPoint(2), {2, 1, 0});
  EXPECT_EQ(spline->GetControlPointMode(2), Mode::Aligned);
  EXPECT_EQ(spline->GetControlPointMode(4), Mode::Aligned);
  // Aligned keeps the corrected handle's own length.
  spline->SetControlPoint(4, {3, 2, 0});
  ExpectVec(spline->GetControlPoint(2), {3, -std::sqrt(2.0f), 0});
  // The first anchor of an open spline is never enforced.
  spline->SetControlPointMode(0, Mode::Mirrored);
  ExpectVec(spline->GetControlPoint(1), {1, 1, 0});
}

TEST_F(SplineTest, AnchorsCarryTheirHandlesAndEnforceTheMode) {
  auto spline = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {6, 1, 0}, {7, 0, 0}},
                              {Mode::Free, Mode::Mirrored, Mode::Free});
  // The anchor moves by (0, 2, 0) and both handles move along, so they are still mirrored
  // afterwards.
  spline->SetControlPoint(3, {3, 2, 0});
  ExpectVec(spline->GetControlPoint(2), {2, 3, 0});
  ExpectVec(spline->GetControlPoint(4), {4, 1, 0});
  // Moving a handle corrects the one across the anchor.
  spline->SetControlPoint(2, {1, 2, 0});
  ExpectVec(spline->GetControlPoint(4), {5, 2, 0});
}

TEST_F(SplineTest, LoopKeepsTheEndsTogether) {
  auto spline = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}, {1, -1, 0}, {0.5f, 0, 0}},
                              {Mode::Mirrored, Mode::Free, Mode::Free});
  // Closing the loop copies the first anchor and its mode onto the last. Point 5 then acts as the
  // handle before the seam, and point 1 becomes its reflection through the origin: (1, -1) gives
  // (-1, 1).
  spline->SetLoop(true);
  EXPECT_TRUE(spline->Loop());
  ExpectVec(spline->GetControlPoint(6), {0, 0, 0});
  EXPECT_EQ(spline->m_modes.back(), Mode::Mirrored);
  SCOPED_TRACE("the first anchor's mode mirrors across the seam");
  ExpectVec(spline->GetControlPoint(1), {-1, 1, 0});
  // Moving the shared anchor up by 1 shifts the handles on both sides of the seam, points 5 and 1,
  // along with the copy at the other end. The same holds in reverse when the last point is set.
  spline->SetControlPoint(0, {0, 1, 0});
  ExpectVec(spline->GetControlPoint(6), {0, 1, 0});
  ExpectVec(spline->GetControlPoint(5), {1, 0, 0});
  ExpectVec(spline->GetControlPoint(1), {-1, 2, 0});
  spline->SetControlPoint(6, {0, 0, 0});
  ExpectVec(spline->GetControlPoint(0), {0, 0, 0});
  spline->SetControlPointMode(6, Mode::Aligned);
  EXPECT_EQ(spline->m_modes.front(), Mode::Aligned);
}

TEST_F(SplineTest, AddPointAtIndex) {
  auto spline = Engine::GameObject::Create("Spline")->AddComponent<Spline>();
  spline->AddPointAtIndex(0);
  spline->AddPointAtIndex(2);
  EXPECT_EQ(spline->ControlPointCount(), 4) << "index 0 and past the end change nothing";
  // A new anchor arrives with two handles, so 4 points become 7 and the modes grow to 3. The old
  // end anchor moves from index 3 to index 6 with its position unchanged.
  spline->AddPointAtIndex(1);
  ASSERT_EQ(spline->ControlPointCount(), 7);
  ExpectVec(spline->GetControlPoint(2), {1.5f, 0, 0});
  ExpectVec(spline->GetControlPoint(3), {2.5f, 0, 0});
  ExpectVec(spline->GetControlPoint(4), {3.5f, 0, 0});
  ExpectVec(spline->GetControlPoint(6), {4, 0, 0});
  EXPECT_EQ(spline->m_modes.size(), 3u);
}

TEST_F(SplineTest, ResetAndBadIndices) {
  auto spline = LongThenShort();
  spline->m_loop = true;
  spline->Reset();
  EXPECT_EQ(spline->ControlPointCount(), 4);
  EXPECT_TRUE(spline->m_loop) << "Reset keeps the settings";
  // Emptying the list by hand gives a state with no curve: evaluation must throw, and InitSpline
  // must refill the four starting points. Index 4 is then one past the last valid index.
  spline->m_points.clear();
  EXPECT_EQ(spline->CurveCount(), 0);
  EXPECT_THROW(spline->GetPoint(0.5f), Engine::IndexError);
  spline->InitSpline();
  EXPECT_EQ(spline->ControlPointCount(), 4);
  EXPECT_THROW(spline->GetControlPoint(4), Engine::IndexError);
}

}  // namespace
