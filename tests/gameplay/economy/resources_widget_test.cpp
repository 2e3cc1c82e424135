/*
 * Checks the label that counts towards one named resource. Each pass moves by the remaining
 * distance divided by the widget's own divisor, in whole numbers and at least 1. The resource has
 * to be registered before the widget is placed, since set-up reads its balance; the fixture does
 * this and adds a second resource to show that announcements for other ids are ignored.
 */
#include "gameplay/economy/resources_widget.h"

#include <gtest/gtest.h>

#include "gameplay/economy/resources_manager.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::ResourcesManager;
using PlumekGameplay::ResourcesWidget;

class ResourcesWidgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    resources = ResourcesManager::Instance();
    resources->RegisterResource("gems");
    resources->OverrideValue("gems", 10);
    resources->RegisterResource("keys");
  }
  Engine::Ref<ResourcesWidget> Place(const std::string& id, int divisor) {
    auto object = world.CreateDetached("Gems");
    label = object->AddComponent<Engine::Text>();
    auto widget = object->AddComponent<ResourcesWidget>();
    widget->m_currentValue = label;
    widget->m_resource = id;
    widget->m_resourcePrefix = "";
    widget->m_resourceSuffix = " gems";
    widget->m_valueInterpSpeed = divisor;
    world.PlaceInScene(world.ActiveScene(), {object});
    return widget;
  }
  // Each new label text until it holds still for 10 frames.
  std::vector<std::string> Count() {
    std::vector<std::string> texts;
    for (int still = 0; still < 10;) {
      const std::string before = label->GetText();
      world.Step(1);
      if (label->GetText() != before) {
        texts.push_back(label->GetText());
        still = 0;
      } else {
        ++still;
      }
    }
    return texts;
  }

  Engine::TestWorld world;
  Engine::Ref<ResourcesManager> resources;
  Engine::Ref<Engine::Text> label;
};

TEST_F(ResourcesWidgetTest, CountsWithItsOwnDivisorAndIgnoresOtherResources) {
  Place("gems", 2);
  EXPECT_EQ(label->GetText(), "10 gems");
  resources->Add("keys", 500);
  EXPECT_TRUE(Count().empty());
  resources->Add("gems", 10);
  // 10/2 = 5 gives 15, 5/2 = 2 gives 17, 3/2 = 1 gives 18, then 1 at a time up to 20.
  EXPECT_EQ(Count(), (std::vector<std::string>{"15 gems", "17 gems", "18 gems", "19 gems", "20 gems"}));
  resources->Add("gems", 1000);
  EXPECT_EQ(Count().back(), "1,020 gems");
}

TEST_F(ResourcesWidgetTest, ADivisorOfZeroOrBelowMovesOneUnitPerPass) {
  for (int divisor : {0, -4}) {
    SCOPED_TRACE(divisor);
    auto widget = Place("gems", divisor);
    resources->Add("gems", 4);
    const auto texts = Count();
    // Four units make four texts: 11 to 14 in the first round, 15 to 18 in the second.
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.back(), std::to_string(resources->GetResource("gems")) + " gems");
    // Without this the first widget would go on counting beside the second.
    Engine::DestroyImmediate(&widget->GetGameObject());
  }
}

TEST_F(ResourcesWidgetTest, AnUnregisteredResourceFailsAtSetUpAndShowsNothing) {
  auto widget = Place("coins", 4);
  EXPECT_EQ(label->GetText(), "");
  // An announcement for another id must not make the widget show anything after its set-up failed.
  resources->OverrideValue("tickets", 3);
  world.Step(5);
  EXPECT_EQ(label->GetText(), "");
  EXPECT_EQ(widget->Value(), 0);
}

}  // namespace
