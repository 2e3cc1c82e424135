/*
 * Checks the money label that counts towards the bank's balance instead of jumping to it. Each
 * pass moves the shown value by a quarter of the remaining distance, cut to a whole number and at
 * least 1, and passes are 0.03 s apart. The tests set a balance before the widget is placed, so
 * that the count starts from a known text, then change it through the bank, step frames and
 * compare the label texts in order.
 */
#include "gameplay/economy/coin_widget.h"

#include <gtest/gtest.h>

#include "economy_rig.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/game_object.h"

namespace {

using PlumekGameplay::CoinWidget;
using PlumekGameplay::SimpleBank;

class CoinWidgetTest : public ::testing::Test {
protected:
  // A widget whose designer fields are set before it is created, like one loaded from a scene.
  Engine::Ref<CoinWidget> PlaceWidget() {
    auto object = run.World().CreateDetached("Coins");
    label = object->AddComponent<Engine::Text>();
    auto widget = object->AddComponent<CoinWidget>();
    widget->m_currentMoney = label;
    widget->m_currencyPrefix = "$";
    // Placing runs the widget's set-up, which already writes the label, so the fields have to be
    // filled in by now.
    run.World().PlaceInScene(run.World().ActiveScene(), {object});
    return widget;
  }
  // Steps frames until the label has held still for 10 frames; returns each new text in order.
  std::vector<std::string> Count(int* frames = nullptr) {
    std::vector<std::string> texts;
    std::string last = label->GetText();
    int still = 0, n = 0;
    // Passes come about two frames apart, so 10 still frames mean the count is over; 1000 frames
    // bound a label that does not settle.
    while (still < 10 && n < 1000) {
      run.World().Step(1);
      ++n;
      if (label->GetText() != last) {
        last = label->GetText();
        texts.push_back(last);
        still = 0;
      } else {
        ++still;
      }
    }
    // Leaves out the still frames at the end: a last change on frame 34 stops the loop at n = 44
    // with still = 10, giving 34.
    if (frames) *frames = n - still;
    return texts;
  }
  void StepUntil(const std::string& text) {
    for (int n = 0; n < 100 && label->GetText() != text; ++n) run.World().Step(1);
    ASSERT_EQ(label->GetText(), text);
  }
  static std::vector<std::string> Dollars(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back("$" + std::to_string(v));
    return out;
  }

  EconomyTest::AppRun run;
  Engine::Ref<Engine::Text> label;
};

TEST_F(CoinWidgetTest, CountsFromOneHundredToTwoHundredInSeventeenPasses) {
  SimpleBank::Instance()->OverrideMoney(100);
  auto widget = PlaceWidget();
  EXPECT_EQ(label->GetText(), "$100");
  SimpleBank::Instance()->AddMoney(100);
  EXPECT_EQ(label->GetText(), "$100") << "the count starts from what was shown";
  int frames = 0;
  // 100/4 = 25 gives 125, then 75/4 = 18 gives 143 and 57/4 = 14 gives 157; from 193 on the
  // quarter is 1 or less and each pass adds 1.
  EXPECT_EQ(Count(&frames), Dollars({125, 143, 157, 167, 175, 181, 185, 188, 191, 193, 194, 195, 196, 197, 198,
                                     199, 200}));
  // Each wait of 0.03 s ends on the second frame of 1/60 s: 17 passes take 34 or 35 frames.
  EXPECT_NEAR(frames / 60.0, 17 * 0.03, 0.1) << "about half a second";
  EXPECT_EQ(widget->FollowValue(), 200);
}

TEST_F(CoinWidgetTest, CountsDownFromTenToZero) {
  SimpleBank::Instance()->OverrideMoney(10);
  PlaceWidget();
  SimpleBank::Instance()->AddMoney(-10);
  // 10/4 = 2 gives 8, 8/4 = 2 gives 6, and from there each pass takes 1.
  EXPECT_EQ(Count(), Dollars({8, 6, 5, 4, 3, 2, 1, 0}));
  SimpleBank::Instance()->AddMoney(-3);
  EXPECT_EQ(Count(), (std::vector<std::string>{"$-1", "$-2", "$-3"})) << "negative balances count the same way";
}

TEST_F(CoinWidgetTest, APaymentDuringACountJumpsToTheOldTargetAndCountsOnFromThere) {
  SimpleBank::Instance()->OverrideMoney(100);
  PlaceWidget();
  SimpleBank::Instance()->AddMoney(100);
  // Stops after the third pass, in the middle of the count. The new payment settles the old count
  // at 200 and the next one starts there: 200 + 100/4 = 225.
  StepUntil("$157");
  SimpleBank::Instance()->AddMoney(100);
  EXPECT_EQ(label->GetText(), "$200");
  const auto texts = Count();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "$225");
  EXPECT_EQ(texts.back(), "$300");
}

TEST_F(CoinWidgetTest, TheSameTargetAgainLeavesTheCountUndisturbed) {
  SimpleBank::Instance()->OverrideMoney(100);
  PlaceWidget();
  SimpleBank::Instance()->AddMoney(100);
  StepUntil("$157");
  // Announces the target already being counted to; the count goes on from 157 by 43/4 = 10.
  SimpleBank::SendMoneyValueChanged(200);
  EXPECT_EQ(label->GetText(), "$157");
  EXPECT_EQ(Count().front(), "$167");
}

TEST_F(CoinWidgetTest, AGainOfOneShowsWithinOnePass) {
  SimpleBank::Instance()->OverrideMoney(500);
  PlaceWidget();
  run.World().Step(3);
  // A quarter of 1 is 0 in whole numbers, so this relies on the least step of 1.
  SimpleBank::Instance()->AddMoney(1);
  run.World().Step(2);  // 0.033 s: at most one wait of 0.03 s
  EXPECT_EQ(label->GetText(), "$501");
}

TEST_F(CoinWidgetTest, CreatedBeforeTheBankItShowsTheStoredBalanceGroupedWithoutCounting) {
  SimpleBank::Instance()->OverrideMoney(1234567);
  run.Restart();  // the bank is set up again only when the widget reads it
  auto object = run.World().CreateDetached("Coins");
  label = object->AddComponent<Engine::Text>();
  auto widget = object->AddComponent<CoinWidget>();
  widget->m_currentMoney = label;
  widget->m_currencyPrefix = "$";
  widget->m_currencySuffix = " coins";
  run.World().PlaceInScene(run.World().ActiveScene(), {object});
  EXPECT_EQ(label->GetText(), "$1,234,567 coins");
  EXPECT_EQ(widget->FollowValue(), 1234567);
  EXPECT_TRUE(Count().empty()) << "nothing to count";
}

TEST_F(CoinWidgetTest, DestroyedWidgetStopsListening) {
  SimpleBank::Instance()->OverrideMoney(1);
  auto widget = PlaceWidget();
  // Taken while the widget listens; DestroyImmediate must remove exactly its one handler without
  // waiting for a frame.
  const size_t before = SimpleBank::MoneyValueChanged.Count();
  Engine::DestroyImmediate(&widget->GetGameObject());
  EXPECT_EQ(SimpleBank::MoneyValueChanged.Count(), before - 1);
  SimpleBank::Instance()->AddMoney(5);  // reaches nobody, fails nothing
}

}  // namespace
