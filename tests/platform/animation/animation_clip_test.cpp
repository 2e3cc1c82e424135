/*
 * Checks animation clips loaded from JSON and clips built in code. The file tests write assets
 * through the fixture's folder, load them by resource path and look at the result, which holds
 * either a clip shared through a cache or an error text. That text starts with the file and then
 * names the field. The sampling test skips files: it adds curves to a clip and writes one moment
 * of it onto a small object tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_dir.h"
#include "platform/animation/animation_clip.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class AnimationClipTest : public ::testing::Test {
protected:
  TestWorld world;
  AnimationTest::AssetDir assets;
};

TEST_F(AnimationClipTest, LoadsFromItsResourcePathAndIsShared) {
  // The events are listed with 0.5 before 0.1 and no length is given, so the file exercises both
  // the sorting and the derived length.
  assets.Write("Animations/PopupIntro", R"({
    "loop": true,
    "curves": [{"property": "localScale.x", "curve": {"keys": [[0, 0], [0.5, 1]]}},
               {"path": "Panel", "property": "active", "curve": {"keys": [[0, 0], [0.25, 1]]}}],
    "events": [{"time": 0.5, "function": "OnIntroFinished", "argument": "intro"},
               {"time": 0.1, "function": "OnSound"}]
  })");
  auto clip = LoadAnimationClip("Animations/PopupIntro");
  ASSERT_TRUE(clip) << clip.Error();
  EXPECT_EQ(clip.Value()->Name(), "Animations/PopupIntro");
  EXPECT_FLOAT_EQ(clip.Value()->Length(), 0.5f) << "the last key or event when no length is given";
  EXPECT_TRUE(clip.Value()->Loop());
  ASSERT_EQ(clip.Value()->Events().size(), 2u);
  EXPECT_EQ(clip.Value()->Events()[0].functionName, "OnSound") << "events in time order";
  EXPECT_EQ(clip.Value()->Events()[1].argument, "intro");
  // Clip pointers are compared, so an equal but separately parsed clip would fail.
  EXPECT_EQ(LoadAnimationClip("Animations/PopupIntro").Value(), clip.Value()) << "loaded once, then cached";

  // The generic asset route must end in the same cache as the direct call.
  EXPECT_EQ(AssetTraits<const AnimationClip>::Load("Animations/PopupIntro").Value(), clip.Value());
  auto missing = AssetTraits<const AnimationClip>::Load("Animations/Missing");
  EXPECT_FALSE(missing);
  EXPECT_THAT(missing.Error(), HasSubstr("Missing.json: cannot open"));
}

TEST_F(AnimationClipTest, BadFilesNameTheFileAndTheField) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Each message gives the path to the fault with zero-based indexes. In LateEvent the event at
  // 0.5 fits a length of 1 and the one at 2 does not, so the error names events[1].
  const Case cases[] = {
      {"NotJson", R"({"curves": [)", "not valid JSON"},
      {"NotAnObject", R"([1, 2])", "expected an object, found [1,2]"},
      {"Misspelt", R"({"lenght": 1})", "lenght: unknown field"},
      {"BadKey",
       R"({"curves": [{"property": "localPosition.y", "curve": {"keys": [[0, 0], {"time": "x", "value": 1}]}}]})",
       "curves[0].curve.keys[1].time: expected a number, found \"x\""},
      {"BadProperty", R"({"curves": [{"property": "localPos.x", "curve": {"keys": []}}]})",
       "curves[0].property: unknown property \"localPos.x\""},
      {"NoCurve", R"({"curves": [{"property": "active"}]})", "curves[0].curve: missing"},
      {"NoFunction", R"({"events": [{"time": 0}]})", "events[0].function: missing"},
      {"EmptyFunction", R"({"events": [{"time": 0, "function": ""}]})", "events[0].function: must name a method"},
      {"LateEvent", R"({"length": 1, "events": [{"time": 0.5, "function": "A"}, {"time": 2, "function": "B"}]})",
       "events[1].time: must lie within the clip"},
      {"NegativeLength", R"({"length": -1})", "length: must not be negative"},
      {"BadLoop", R"({"loop": "yes"})", "loop: expected true or false"},
  };
  for (const Case& c : cases) {
    std::string file = assets.Write(std::string("Animations/") + c.name, c.text);
    auto clip = LoadAnimationClip(std::string("Animations/") + c.name);
    EXPECT_FALSE(clip) << c.name;
    // Write returns the file's path, which must open the message so that the faulty asset can be
    // found.
    EXPECT_THAT(clip.Error(), StartsWith(file + ": ")) << c.name;
    EXPECT_THAT(clip.Error(), HasSubstr(c.message)) << c.name;
  }
  auto missing = LoadAnimationClip("Animations/Nowhere");
  EXPECT_THAT(missing.Error(), HasSubstr("Animations/Nowhere.json: cannot open"));
  // A path that climbs out of the folder is refused with its own message, not reported as a file
  // that cannot be opened.
  EXPECT_THAT(LoadAnimationClip("../Outside").Error(), HasSubstr("path leaves the asset folder"));
}

TEST_F(AnimationClipTest, SampleWritesThePoseOfTheObjectAndItsChildren) {
  auto root = GameObject::Create("Root");
  auto arm = GameObject::Create("Arm", &root->GetTransform());
  auto hand = GameObject::Create("Hand", &arm->GetTransform());
  // Non-zero start values make it visible that y, which has no curve, is left at 2.
  root->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});

  AnimationClip clip;
  // Arguments are start time, start value, end time, end value. Sampling at 1 is halfway through 0
  // to 2, so position x is 2, scale y is 2 and the angle is 45.
  clip.AddCurve("", AnimatedProperty::LOCAL_POSITION_X, AnimationCurve::Linear(0, 0, 2, 4));
  clip.AddCurve("Arm/Hand", AnimatedProperty::LOCAL_SCALE_Y, AnimationCurve::Linear(0, 1, 2, 3));
  clip.AddCurve("Arm", AnimatedProperty::LOCAL_EULER_Z, AnimationCurve::Linear(0, 0, 2, 90));
  clip.AddCurve("", AnimatedProperty::LOCAL_POSITION_Z, AnimationCurve::Constant(0, 2, -1));
  // No child has this name; sampling must pass over the curve and still write the others.
  clip.AddCurve("Arm/Missing", AnimatedProperty::LOCAL_POSITION_X, AnimationCurve::Constant(0, 2, 9));
  clip.Sample(*root, 1.0f);

  glm::vec3 p = root->GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f) << "properties without a curve keep their value";
  EXPECT_FLOAT_EQ(p.z, -1.0f);
  EXPECT_FLOAT_EQ(hand->GetTransform().LocalScale().y, 2.0f);
  EXPECT_FLOAT_EQ(hand->GetTransform().LocalScale().x, 1.0f);
  EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
  // No length was set, so it comes from the last key at time 2.
  EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
}

}  // namespace
