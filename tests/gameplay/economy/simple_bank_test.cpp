/*
 * Checks the bank's single balance, which has to agree in memory, in the save data and in the last
 * announcement. Each test starts its own run on a fresh preferences file; the first Instance()
 * call sets the bank up, reads the saved balance and announces it. Restart() saves as a pause does
 * and begins a new run on the same file, so what comes back is what was stored. The last tests
 * plant damaged records and check the balance, the error line and the copy kept aside.
 */
#include "gameplay/economy/simple_bank.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/umbrella/plumek.h"
#include "core/utils/compression.h"
#include "economy_rig.h"

using PlumekGameplay::SimpleBank;

namespace {

// Every MoneyValueChanged value, in order.
struct MoneyEvents {
  // Create this after the AppRun, whose start clears the static events, and use a new one after a
  // Restart() for the same reason. The destructor takes the listener out before values goes.
  MoneyEvents() { SimpleBank::MoneyValueChanged.Add(this, [this](std::int64_t v) { values.push_back(v); }); }
  ~MoneyEvents() { SimpleBank::MoneyValueChanged.Remove(this); }
  std::vector<std::int64_t> values;
};

// LLONG_MIN stands for a missing entry; no balance in these tests reaches it.
std::int64_t Stored() { return Plumek::GetLong(SimpleBank::MONEY_KEY, LLONG_MIN); }

TEST(SimpleBankTest, FirstStartReadsZeroAndAnnouncesItOnce) {
  EconomyTest::AppRun run;
  // Listening has to begin before the first Instance(), which announces the balance it read.
  MoneyEvents events;
  auto bank = SimpleBank::Instance();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->Money(), 0);
  EXPECT_EQ(events.values, std::vector<std::int64_t>{0});
  SimpleBank::Instance();
  EXPECT_EQ(events.values.size(), 1u) << "Init runs once";
}

// After every operation the balance in memory, the saved value and the last announcement agree.
TEST(SimpleBankTest, MemoryStoreAndLastEventAgreeThroughPurchasesAndRestart) {
  EconomyTest::AppRun run;
  struct Step {
    const char* what;
    std::function<bool(SimpleBank&)> op;  // the purchase's answer, true for the others
    bool expectedAnswer;
    std::int64_t balance;
    bool raises;
  };
  // Purchase compares with the balance, so even 0 is refused at -30. The large sum lands on
  // exactly 2^63 - 1; adding 1, or buying at -1, which adds as well, holds there instead of
  // wrapping to a negative balance.
  const std::vector<Step> steps = {
      {"AddMoney(150)", [](SimpleBank& b) { b.AddMoney(150); return true; }, true, 150, true},
      {"Purchase(50)", [](SimpleBank& b) { return b.Purchase(50); }, true, 100, true},
      {"Purchase(101) refused", [](SimpleBank& b) { return b.Purchase(101); }, false, 100, false},
      {"Purchase(100) at exactly the price", [](SimpleBank& b) { return b.Purchase(100); }, true, 0, true},
      {"Purchase(0) at 0", [](SimpleBank& b) { return b.Purchase(0); }, true, 0, true},
      {"AddMoney(-30) below zero", [](SimpleBank& b) { b.AddMoney(-30); return true; }, true, -30, true},
      {"Purchase(0) below zero refused", [](SimpleBank& b) { return b.Purchase(0); }, false, -30, false},
      {"OverrideMoney beyond 32 bits", [](SimpleBank& b) { b.OverrideMoney(5'000'000'000'123LL); return true; }, true,
       5'000'000'000'123LL, true},
      {"AddMoney to the largest value", [](SimpleBank& b) { b.AddMoney(LLONG_MAX - 5'000'000'000'123LL); return true; },
       true, LLONG_MAX, true},
      {"AddMoney past the largest value holds there", [](SimpleBank& b) { b.AddMoney(1); return true; }, true,
       LLONG_MAX, true},
      {"Purchase(-1) at the largest value holds there", [](SimpleBank& b) { return b.Purchase(-1); }, true,
       LLONG_MAX, true},
  };
  // The bank comes first here, so its opening announcement is not recorded and the list starts
  // empty.
  SimpleBank& bank = *SimpleBank::Instance();
  MoneyEvents events;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t before = events.values.size();
    EXPECT_EQ(step.op(bank), step.expectedAnswer);
    EXPECT_EQ(bank.Money(), step.balance);
    EXPECT_EQ(Stored(), step.balance);
    EXPECT_EQ(events.values.size(), before + (step.raises ? 1 : 0));
    if (!events.values.empty()) {
      EXPECT_EQ(events.values.back(), step.balance);
    }
  }

  run.Restart();
  MoneyEvents afterRestart;
  // Goes through Instance() because the earlier reference belongs to the run that has ended.
  EXPECT_EQ(SimpleBank::Instance()->Money(), LLONG_MAX);
  EXPECT_EQ(afterRestart.values, std::vector<std::int64_t>{LLONG_MAX});
}

TEST(SimpleBankTest, CanAffordComparesWithTheBalanceAndNegativeBalancesAffordNoPositiveCost) {
  EconomyTest::AppRun run;
  SimpleBank& bank = *SimpleBank::Instance();
  bank.OverrideMoney(20);
  EXPECT_TRUE(bank.CanAfford(20));
  EXPECT_FALSE(bank.CanAfford(21));
  // 20 - 21 = -1, which covers a cost of -1 but not of 1.
  bank.AddMoney(-21);
  EXPECT_FALSE(bank.CanAfford(1));
  EXPECT_TRUE(bank.CanAfford(-1));
}

TEST(SimpleBankTest, SubscriberSeesTheNewBalanceInsideTheEvent) {
  EconomyTest::AppRun run;
  SimpleBank& bank = *SimpleBank::Instance();
  std::vector<std::int64_t> seen;
  // The handler reads the bank and the save data itself: both have to be updated before the
  // announcement, or it would see the old balance.
  SimpleBank::MoneyValueChanged.Add(&seen, [&](std::int64_t) {
    seen.push_back(bank.Money());
    seen.push_back(Stored());
  });
  bank.AddMoney(7);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{7, 7}));
}

TEST(SimpleBankTest, WithoutSaveDataTheBankReadsZeroAndKeepsNothing) {
  EconomyTest::AppRun run(/*withSaveData=*/false);
  SimpleBank& bank = *SimpleBank::Instance();
  bank.AddMoney(40);
  EXPECT_EQ(bank.Money(), 40) << "the balance in memory still counts";
  // With no save data there is nothing to write on the pause, so the 40 ends with this run.
  run.Restart();
  EXPECT_EQ(SimpleBank::Instance()->Money(), 0);
}

// Error lines of the save data, caught while the object lives.
struct ErrorLines {
  ErrorLines() {
    // The sink holds this object's address, so the destructor has to put the earlier sink back.
    previous = PlumekCore::Debugging::DiagnosticsLogger::SetErrorSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~ErrorLines() { PlumekCore::Debugging::DiagnosticsLogger::SetErrorSink(previous); }
  std::vector<std::string> lines;
  PlumekCore::Debugging::DiagnosticsLogger::ErrorSink previous;
};

constexpr const char* BUCKET = "BUCKET_GAMEPLAYSUBMODULE";

// Builds a record in the compressed form: the table goes into "data" as compressed text, and the
// flag says that it has to be unpacked.
std::string Record(const std::string& table) {
  return R"({"version": "0.0.1.0", "compressed": true, "data": ")" +
         PlumekCore::Utils::Compression::CompressStringGZip(table).Value() + "\"}";
}

// A balance that does not read as a 64-bit integer of 0 or more is damage from outside: the bank
// starts at 0, one line says what was found, and the record as it was stays beside the new one.
TEST(SimpleBankTest, ADamagedStoredBalanceReadsZeroWithOneLineAndTheRecordKeptAside) {
  // A record without the "compressed" flag is read as the table itself. The balance has to be
  // text, so the bare number 1500 is refused, and a flag that is no boolean spoils the record
  // although its balance would read.
  const struct {
    const char* name;
    std::string record;
    std::int64_t balance;
    const char* logged;  // null: a sound record
  } cases[] = {
      {"compressed", Record(R"({"simple_bank_money": "1500"})"), 1500, nullptr},
      {"the table itself", R"({"simple_bank_money": "9223372036854775807"})", LLONG_MAX, nullptr},
      {"letters", Record(R"({"simple_bank_money": "abc"})"), 0, "text \"abc\" is no decimal 64-bit integer"},
      {"NaN", Record(R"({"simple_bank_money": "NaN"})"), 0, "text \"NaN\""},
      {"2^63", Record(R"({"simple_bank_money": "9223372036854775808"})"), 0, "\"9223372036854775808\""},
      {"empty text", Record(R"({"simple_bank_money": ""})"), 0, "text \"\""},
      {"a JSON number", Record(R"({"simple_bank_money": 1500})"), 0, "the number 1500, not the decimal text"},
      {"negative", Record(R"({"simple_bank_money": "-500"})"), 0, "a negative balance -500"},
      {"an empty record", "", 0, "record is empty"},
      {"compressed: yes", R"({"compressed": "yes", "simple_bank_money": "1500"})", 0,
       "\"compressed\" is neither true nor false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyTest::AppRun run;
    // Planted while a run is going, so the restart is what brings it in; the pause inside
    // Restart() has to leave it as it is. The error sink is in place by then to catch the line.
    run.Store().SetString(BUCKET, c.record);
    ErrorLines errors;
    run.Restart();
    EXPECT_EQ(SimpleBank::Instance()->Money(), c.balance);
    if (c.logged == nullptr) {
      // The message is built only when the check fails, and then the list is not empty, so front()
      // has a line to return.
      EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
      EXPECT_FALSE(run.Store().HasKey(std::string(BUCKET) + ".corrupt"));
      continue;
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.logged), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(std::string(BUCKET) + ".corrupt"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(run.Store().GetString(std::string(BUCKET) + ".corrupt"), c.record);

    // Play goes on from 0; the pause that saves it leaves the copy as it was.
    SimpleBank::Instance()->AddMoney(25);
    // Saves 25 in place of the damaged balance, so the next reading is sound and adds no second
    // line.
    run.Restart();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 25);
    EXPECT_EQ(run.Store().GetString(std::string(BUCKET) + ".corrupt"), c.record);
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

TEST(SimpleBankTest, ASecondDamageKeepsItsOwnCopyAndTheSameDamageAgainNoNewOne) {
  EconomyTest::AppRun run;
  const std::string first = Record(R"({"simple_bank_money": "abc"})");
  const std::string second = Record(R"({"simple_bank_money": "-1"})");
  // The first pass makes the plain copy, the second finds the same text already kept, and the
  // third differs and gets the suffix -2 instead of replacing the first copy.
  for (const std::string& record : {first, first, second}) {
    run.Store().SetString(BUCKET, record);
    run.Restart();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 0);
  }
  EXPECT_EQ(run.Store().GetString(std::string(BUCKET) + ".corrupt"), first);
  EXPECT_EQ(run.Store().GetString(std::string(BUCKET) + ".corrupt-2"), second);
  EXPECT_FALSE(run.Store().HasKey(std::string(BUCKET) + ".corrupt-3"));
}

}  // namespace
