// The usage blocks at the top of the economy headers, compiled and run as they are written there,
// on a fresh save file. Each block sits verbatim between BEGIN and END markers naming its header;
// only the scaffolding around it (the widget, the cube and the costs a block takes as given) is
// added here.
#include <gtest/gtest.h>

#include "economy_rig.h"
#include "gameplay/economy/resources_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(EconomyHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/economy/header_examples_test.cpp", "gameplay/economy"),
            std::vector<std::string>{});
}

struct Cube {
  std::int64_t m_value = 30;
};

class CoinWidget {
public:
  ~CoinWidget() { PlumekGameplay::SimpleBank::MoneyValueChanged.Remove(this, &CoinWidget::HandleMoneyEarned); }
  void Earn(const Cube& cube, std::int64_t cost) {
    // BEGIN simple_bank.h
    PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, &CoinWidget::HandleMoneyEarned);
    PlumekGameplay::SimpleBank::Instance()->AddMoney(cube.m_value);
    // END simple_bank.h
    auto bank = PlumekGameplay::SimpleBank::Instance();
    // BEGIN simple_bank.h (purchase)
    if (bank->Purchase(cost)) { /* paid: hand over what was bought */ }
    // END simple_bank.h (purchase)
  }
  void HandleMoneyEarned(std::int64_t money) { m_shown.push_back(money); }
  std::vector<std::int64_t> m_shown;
};

TEST(EconomyHeaderExamplesTest, BankAnnouncesTheEarningAndThePurchase) {
  EconomyTest::AppRun run;
  CoinWidget widget;
  widget.Earn(Cube{}, 20);
  EXPECT_EQ(widget.m_shown, (std::vector<std::int64_t>{0, 30, 10}));  // the bank announces its balance when set up
  EXPECT_EQ(PlumekGameplay::SimpleBank::Instance()->Money(), 10);
}

TEST(EconomyHeaderExamplesTest, ResourcePurchaseBeyondTheBalanceIsRefused) {
  EconomyTest::AppRun run;
  // BEGIN resources_manager.h
  auto resources = PlumekGameplay::ResourcesManager::Instance();
  resources->RegisterResource("gems");             // reads the stored balance, announces it
  resources->Add("gems", 5);
  if (resources->Purchase("gems", 20)) { /* paid */ }
  // END resources_manager.h
  EXPECT_EQ(resources->GetResource("gems"), 5);
}

}  // namespace
}  // namespace HeaderExamples
