/*
 * Checks keyframe curves from three sides: evaluation, key order and loading. One table compares
 * evaluated values with hand-worked ones for curves built in code and curves parsed from JSON,
 * inside and outside the key range. Bad JSON must raise a FieldError that names the field. The
 * last test passes a curve through the component field table, which loads it from JSON and copies
 * it to a second component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_curve.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

using namespace Engine;

namespace {

// Takes the curve by value, so the ramp shared by several cases keeps its own wrap modes.
AnimationCurve Wrapped(AnimationCurve curve, WrapMode pre, WrapMode post) {
  curve.SetPreWrapMode(pre);
  curve.SetPostWrapMode(post);
  return curve;
}

// A fault in the text throws, which would end the whole table test and not just one case.
AnimationCurve FromJson(const char* text) { return ParseAnimationCurve(nlohmann::json::parse(text)); }

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

// Expected values worked by hand from the Hermite basis:
// h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s², v = h00·v0 + h10·dt·out0 + h01·v1 + h11·dt·in1.
TEST(AnimationCurveTest, ValuesAtKeysAndBetweenThem) {
  // Each key is time, value, in tangent, out tangent. At time 1, s is 1/2 and dt is 2: h10·dt·out0
  // = 0.125·2·2 = 0.5, h01·v1 = 0.5 and h11·dt·in1 = -0.125·2·-1 = 0.25, which makes 1.25.
  const AnimationCurve tangents({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}});
  const AnimationCurve ramp = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // The shifted ease at 1.5 has s = 0.5 / 2 = 0.25, so it gives 10 + 10·0.15625 = 11.5625. Looping
  // takes 1.25 to 0.25 and -0.25 to 0.75, while ping-pong mirrors 1.25 to 0.75 and -0.25 to 0.25.
  // The explicit-tangent file describes the same curve as tangents above, hence the same 1.25 at
  // time 1.
  const CurveCase cases[] = {
      {"linear at first key", AnimationCurve::Linear(0, 0, 2, 4), 0.0f, 0.0f},
      {"linear between", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"linear at last key", AnimationCurve::Linear(0, 0, 2, 4), 2.0f, 4.0f},
      {"ease at start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.0f, 0.0f},
      {"ease at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease at half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease at three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
      {"ease at end", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.0f, 1.0f},
      {"ease shifted and scaled", AnimationCurve::EaseInOut(1, 10, 3, 20), 1.5f, 11.5625f},
      {"constant", AnimationCurve::Constant(0, 5, 3.5f), 2.7f, 3.5f},
      {"tangents, s = 1/4", tangents, 0.5f, 0.8125f},
      {"tangents, s = 1/2", tangents, 1.0f, 1.25f},
      {"tangents at last key", tangents, 2.0f, 1.0f},
      {"clamp before", ramp, -0.25f, 0.0f},
      {"clamp after", ramp, 7.0f, 1.0f},
      {"loop after", Wrapped(ramp, WrapMode::CLAMP, WrapMode::LOOP), 1.25f, 0.25f},
      {"loop before", Wrapped(ramp, WrapMode::LOOP, WrapMode::CLAMP), -0.25f, 0.75f},
      {"ping-pong, second pass runs back", Wrapped(ramp, WrapMode::CLAMP, WrapMode::PING_PONG), 1.25f, 0.75f},
      {"ping-pong, third pass forward", Wrapped(ramp, WrapMode::CLAMP, WrapMode::PING_PONG), 2.25f, 0.25f},
      {"ping-pong before", Wrapped(ramp, WrapMode::PING_PONG, WrapMode::CLAMP), -0.25f, 0.25f},
      {"no key", AnimationCurve(), 3.0f, 0.0f},
      {"one key", AnimationCurve({{1.0f, 7.0f}}), -3.0f, 7.0f},
      {"file: linear tangents follow the polyline", FromJson(R"({"keys": [[0, 0], [1, 2], [2, 0]]})"), 1.5f, 1.0f},
      {"file: flat tangents ease", FromJson(R"({"keys": [[0, 0], [1, 1]], "tangents": "flat"})"), 0.25f, 0.15625f},
      {"file: constant holds until the next key",
       FromJson(R"({"keys": [[0, 1], [1, 0], [2, 1]], "tangents": "constant"})"), 0.99f, 1.0f},
      {"file: constant switches at the key",
       FromJson(R"({"keys": [[0, 1], [1, 0], [2, 1]], "tangents": "constant"})"), 1.0f, 0.0f},
      {"file: explicit tangent wins over the mode",
       FromJson(R"({"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 2, "value": 1, "inTangent": -1}]})"),
       1.0f, 1.25f},
      {"file: loop", FromJson(R"({"keys": [[0, 0], [1, 1]], "postWrapMode": "loop"})"), 3.5f, 0.5f},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey({1.0f, 10.0f}), 0);
  // The result is the index where the key landed, so an earlier key gets 0 and pushes the first
  // one up.
  EXPECT_EQ(curve.AddKey({0.0f, 0.0f}), 0);
  EXPECT_EQ(curve.AddKey({0.5f, 5.0f}), 1);
  EXPECT_EQ(curve.AddKey({0.5f, 99.0f}), -1) << "a key already sits at that time";
  // The rejected key neither adds an entry nor replaces the one at 0.5.
  ASSERT_EQ(curve.KeyCount(), 3u);
  EXPECT_EQ(curve.Keys()[2].value, 10.0f);
  EXPECT_EQ(curve.EndTime(), 1.0f);
}

TEST(AnimationCurveTest, BadCurvesNameTheFieldAtFault) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "expected an object"},
      {R"({"kees": []})", "kees: unknown field"},
      {R"({})", "keys: missing"},
      {R"({"keys": [[0, "a"]]})", "keys[0][1]: expected a number, found \"a\""},
      {R"({"keys": [[0, 1, 2]]})", "keys[0]: expected [time, value]"},
      {R"({"keys": [{"time": 0}]})", "keys[0].value: missing"},
      {R"({"keys": [[1, 0], [0, 1]]})", "keys[1].time: keys must be in increasing time order"},
      {R"({"keys": [], "postWrapMode": "bounce"})", "postWrapMode: expected \"clamp\", \"loop\" or \"pingPong\""},
      {R"({"keys": [], "tangents": "smooth"})", "tangents: expected \"linear\", \"flat\" or \"constant\""},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseAnimationCurve(nlohmann::json::parse(text));
      // Reached only when parsing did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << text << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(message)) << text;
    }
  }
}

// A curve is a designer field like any other: it loads from a component's file entry and is
// copied into instances.
class EasedMover : public Component {
public:
  AnimationCurve m_curve;
  // This entry makes the curve visible to the generic load and copy functions used below.
  static void DescribeFields(FieldList<EasedMover>& f) { f.Field("m_curve", &EasedMover::m_curve); }
};

// Both lookups throw, so a curve that tried to resolve an object or template while loading would
// fail the test.
class NoFileContext : public FieldLoadContext {
public:
  GameObject* ResolveObject(const nlohmann::json&) override { throw FieldError("no objects"); }
  GameObject* ResolveTemplate(const std::string&) override { throw FieldError("no templates"); }
};

TEST(AnimationCurveTest, LoadsAsADesignerField) {
  const ComponentType& type = ComponentTypeOf<EasedMover>();
  ASSERT_EQ(type.fields.size(), 1u);
  // A bare component is enough here, because the field functions work on the address they are
  // given.
  EasedMover mover;
  NoFileContext context;
  type.fields[0].load(&mover, nlohmann::json::parse(R"({"keys": [[0, 0], [1, 1]], "tangents": "flat"})"), context);
  EXPECT_NEAR(mover.m_curve.Evaluate(0.75f), 0.84375f, 1e-5f);
  EasedMover copy;
  // The clone map can be empty because a curve refers to no scene object that would need
  // remapping.
  type.fields[0].copy(&copy, &mover, CloneMap{});
  EXPECT_NEAR(copy.m_curve.Evaluate(0.75f), 0.84375f, 1e-5f);
  // A number where the key list belongs must surface as the same FieldError that the parser
  // raises.
  EXPECT_THROW(type.fields[0].load(&mover, nlohmann::json::parse(R"({"keys": 3})"), context), FieldError);
}

}  // namespace
