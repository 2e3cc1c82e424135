/*
 * Checks how time away turns into money: whole minutes times the offline benefit give an amount,
 * and the label and the bank must both round it the same way. The fixture builds one template with
 * a label under it, and tests open pop-ups from it through Open. Benefit, level and balance are
 * set before opening, since the pop-up is configured at once. Pressing collect pays and starts the
 * closing; the object goes on the next frame.
 */
#include "game/while_you_were_away_pop_up.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/ui/pop_up_base.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "play_rig.h"

namespace {

using Type = UpgradeManager::UpgradeType;

class WhileYouWereAwayTest : public PlayTest::PlayFixture {
protected:
  WhileYouWereAwayTest() : manager(MakeUpgradeManager()) {
    popUpTemplate = World().CreateTemplateObject("WhileYouWereAwayPopUp");
    auto label = World().CreateTemplateObject("Amount");
    label->GetTransform().SetParent(&popUpTemplate->GetTransform());
    auto popup = popUpTemplate->AddComponent<WhileYouWereAwayPopUp>();
    popup->m_amountUI = label->AddComponent<Engine::Text>();
  }

  // The returned reference is good until the pop-up has closed and a frame has passed; after that
  // the object is gone.
  WhileYouWereAwayPopUp& Open(int secondsAway) {
    auto popup = PlumekCore::UI::PopUpBase::ShowPopup<WhileYouWereAwayPopUp>(popUpTemplate, nullptr);
    EXPECT_NE(popup, nullptr);
    popup->Configure(secondsAway);
    return *popup;
  }
  // The benefit per minute is start plus perLevel for each level: 2.5 + 0.5 * 2 = 3.5, so 600 s
  // pay 10 * 3.5 = 35.
  void SetOfflineBenefit(float start, float perLevel) { manager.m_offlineSettings.benefit = {start, perLevel}; }

  UpgradeManager& manager;
  Engine::Ref<Engine::GameObject> popUpTemplate;
};

TEST_F(WhileYouWereAwayTest, AmountOfWholeMinutesIsShownAndPaidRoundedHalfToEven) {
  struct Case {
    float start, perLevel;
    int level, seconds;
    float amount;
    const char* label;
    std::int64_t paid;
  };
  const Case cases[] = {
      {2.5f, 0.0f, 0, 180, 7.5f, "$8", 8},          // half goes to the even neighbour, up
      {0.5f, 0.0f, 0, 300, 2.5f, "$2", 2},          // and down: never shown $3 and paid $2
      {2.5f, 0.0f, 0, 119, 2.5f, "$2", 2},          // 119 s is one whole minute
      {2.5f, 0.0f, 0, 61, 2.5f, "$2", 2},           // the least time that opens the pop-up
      {2.5f, 0.5f, 2, 600, 35.0f, "$35", 35},       // the benefit of the current level
      {0.0f, 0.0f, 0, 6000, 0.0f, "$0", 0},         // no benefit shows and pays nothing
      {2.6f, 0.0f, 0, 60, 2.6f, "$3", 3},
      {1500.0f, 0.0f, 0, 60 * 20000, 3.0e7f, "$30,000,000", 30000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.start));
    SetOfflineBenefit(c.start, c.perLevel);
    SetLevel(Type::OFFLINE, c.level);
    // Each case starts from 100 again, so the payment can be read off as the difference.
    Bank().OverrideMoney(100);
    WhileYouWereAwayPopUp& popup = Open(c.seconds);
    EXPECT_FLOAT_EQ(popup.Amount(), c.amount);
    EXPECT_EQ(popup.m_amountUI->GetText(), c.label);
    popup.OnCollectPressed();
    EXPECT_EQ(Bank().Money(), 100 + c.paid);
    // Lets the closed pop-up go before the next case opens one.
    World().Step(1);
  }
  EXPECT_FALSE(PlumekCore::UI::PopUpBase::IsTherePopupActive());
}

TEST_F(WhileYouWereAwayTest, OpeningPlaysThePopUpSoundOnTheEffectsChannel) {
  Open(600);
  ASSERT_EQ(Audio().Count("PopUp"), 1);
  EXPECT_EQ(Audio().played.back().channel, 2);
}

TEST_F(WhileYouWereAwayTest, CollectPaysOnceAndClosesOtherWaysPayNothing) {
  SetOfflineBenefit(4.0f, 0.0f);
  WhileYouWereAwayPopUp& first = Open(600);
  // Taken before the pop-up closes: a Ref reads as empty once its object is destroyed, while the
  // plain reference would dangle.
  Engine::Ref<Engine::GameObject> firstObject = &first.GetGameObject();
  first.OnCollectPressed();
  first.OnCollectPressed();  // a second press before it is gone
  // 10 minutes at 4.0 make 40; a second payment would show as 80.
  EXPECT_EQ(Bank().Money(), 40);
  EXPECT_TRUE(first.IsClosing());
  World().Step(1);
  EXPECT_FALSE(firstObject);

  WhileYouWereAwayPopUp& second = Open(600);
  second.OnClosedPopUpPressed();
  World().Step(1);
  EXPECT_EQ(Bank().Money(), 40) << "closing without collecting pays nothing";
}

TEST_F(WhileYouWereAwayTest, PaymentSaturatesInsteadOfWrapping) {
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(0.5f), 0);
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(1.5f), 2);
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(-2.5f), -2);
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(4.0e9f), 4000000000) << "beyond 32 bits is paid as it is";
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(1.0e30f), std::numeric_limits<std::int64_t>::max());
  // A float cannot hold 2^63 - 1; the nearest value is 2^63, so the upper limit has to catch
  // equality too before the conversion to an integer.
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(9.223372e18f), std::numeric_limits<std::int64_t>::max())
      << "2^63 exactly, one past the largest balance";
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int64_t>::max());
  // NaN compares false with every number, so range checks that look for too large or too small
  // would let it through.
  EXPECT_EQ(WhileYouWereAwayPopUp::PaidAmount(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
