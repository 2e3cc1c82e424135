/*
 * Launches coins from a screen point towards a named canvas object and follows them until they
 * land. The fixture builds a canvas with the target near its top and a full-size holder for the
 * coins. Tests set the limit or target name first, launch, then step the world and read the
 * counts.
 */
#include "gameplay/effects/flying_coins.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::FlyingCoins;

class FlyingCoinsTest : public ::testing::Test {
protected:
  FlyingCoinsTest() : world(0.05f) {
    Engine::Screen::SetSize(720, 1280);
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto balance = Engine::GameObject::Create("Balance", &canvas->GetTransform());
    auto rect = balance->AddComponent<Engine::RectTransform>();
    rect->m_sizeDelta = {100, 50};
    // With the 1280-high canvas centred on 0, the target sits at y = 500, in the upper part of the
    // screen.
    rect->SetAnchoredPosition({0, 500});
    auto holder = Engine::GameObject::Create("Coins", &canvas->GetTransform());
    auto own = holder->AddComponent<Engine::RectTransform>();
    own->m_anchorMin = {0, 0};
    own->m_anchorMax = {1, 1};
    own->m_sizeDelta = {0, 0};
    coins = holder->AddComponent<FlyingCoins>();
    coins->m_targetName = "Balance";
  }
  Engine::TestWorld world;
  Engine::Ref<FlyingCoins> coins;
};

TEST_F(FlyingCoinsTest, CoinsFlyToTheTargetAndLandUpToTheLimitInFlight) {
  coins->m_maxInFlight = 5;
  coins->LaunchFromScreen({360, 100}, 8);
  EXPECT_EQ(coins->InFlight(), 5) << "no more than the limit at once";
  world.Step(4);
  for (const auto& image : coins->GetGameObject().GetComponentsInChildren<Engine::Image>()) {
    const glm::vec2 p = image->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    // The launch point (360, 100) is canvas (0, 100 - 640) = (0, -540); the extra 30 leaves room
    // for coins that start a little below it.
    EXPECT_GT(p.y, -540.0f - 30.0f) << "on the way up from the start";
    EXPECT_LT(p.y, 500.0f);
    EXPECT_FALSE(image->m_raycastTarget) << "coins never take a press";
  }
  world.Step(40);
  EXPECT_EQ(coins->InFlight(), 0);
  // Five landings out of eight asked for: the three over the limit were dropped, not queued for
  // later.
  EXPECT_EQ(coins->Landed(), 5);
}

TEST_F(FlyingCoinsTest, NothingFliesWithoutATarget) {
  // No object has this name, so the launch must do nothing rather than send coins to a default
  // place.
  coins->m_targetName = "Nowhere";
  coins->LaunchFromScreen({360, 100}, 3);
  EXPECT_EQ(coins->InFlight(), 0);
}

}  // namespace
