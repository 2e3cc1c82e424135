/*
 * Checks that a coin counter with no label assigned picks up the Text on its own object once
 * frames run, and that doing so leaves the label's designed text untouched.
 */
#include "game/coin_counter_ui.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/text.h"

namespace {

TEST(CoinCounterUITest, TakesItsOwnLabelOnTheFirstFrameAndShowsNothing) {
  Engine::TestWorld world;
  auto object = Engine::GameObject::Create("Coins");
  auto label = object->AddComponent<Engine::Text>();
  label->SetText("as designed");
  auto counter = object->AddComponent<CoinCounterUI>();
  EXPECT_FALSE(counter->coinText);
  world.Step(2);
  EXPECT_EQ(counter->coinText.Get(), label);
  EXPECT_EQ(label->GetText(), "as designed");
}

}  // namespace
