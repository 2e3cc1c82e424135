#include "game/game_feel.h"

#include <gtest/gtest.h>

#include "game/cube.h"
#include "gameplay/effects/floating_labels.h"
#include "line_rig.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace LineTest {
namespace {

// Two converted objects on the line, three cubes each worth 3, the second golden (its cubes pay
// 6); the effects with their labels on a full-screen canvas, seen by a camera in front.
class GameFeelTest : public LineFixture {
protected:
  GameFeelTest() {
    Screen::SetSize(720, 1280);
    Layout layout;
    layout.generatorX = 1;
    BuildLine({Level({ObjectTemplate({.valuePerCube = 3})}, 1000.0f)}, layout);
    auto camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 2, -10});
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto holder = GameObject::Create("Labels", &canvas->GetTransform());
    auto* rect = holder->AddComponent<RectTransform>();
    rect->m_anchorMin = {0, 0};
    rect->m_anchorMax = {1, 1};
    rect->m_sizeDelta = {0, 0};
    labels = holder->AddComponent<PlumekGameplay::FloatingLabels>();
    feel = GameObject::Create("Game Feel")->AddComponent<GameFeel>();
    feel->m_labels = labels;
    World().Step();
    plain = generator->Generate({-2, 0, 0});
    golden = generator->Generate({2, 0, 0});
    golden->SetAsGold();
    for (ConveyorObject* object : {&*plain, &*golden}) object->PrintEvent("converted");
    World().Step();  // the cube forms show at the end of the frame
  }
  static void Knock(ConveyorObject& object, size_t count) {
    const auto riding = object.RidingCubes();
    for (size_t i = 0; i < count && i < riding.size(); ++i) riding[i]->KnockLoose();
  }

  PlumekGameplay::FloatingLabels* labels = nullptr;
  GameFeel* feel = nullptr;
  Ref<ConveyorObject> plain, golden;
};

TEST_F(GameFeelTest, AGoldenObjectWearsX2AndEachObjectsHitsRiseAsOneGrowingValue) {
  EXPECT_EQ(labels->PinnedCount(), 1u) << "\"x2\" over the golden object from the moment it is golden";

  Knock(*plain, 2);
  World().Step();
  Knock(*plain, 1);
  Knock(*golden, 1);
  EXPECT_EQ(labels->RisingText(&*plain), "+$9") << "three hits of one object within the window: one label";
  EXPECT_EQ(labels->RisingText(&*golden), "+$6") << "the golden object's cube pays double, on its own label";
  EXPECT_EQ(labels->RisingCount(), 2u);

  World().StepSeconds(2.0);
  EXPECT_EQ(labels->RisingCount(), 0u) << "the values rose and faded";
  DestroyImmediate(&golden->GetGameObject());
  World().Step(2);
  EXPECT_EQ(labels->PinnedCount(), 0u) << "the \"x2\" goes with its object";
}

}  // namespace
}  // namespace LineTest
