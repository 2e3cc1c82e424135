/*
 * Checks the effects that answer play: sparks, flashes, rising and pinned labels, flying coins,
 * camera shake and the shimmer of golden objects. Two fixtures build a line and convert objects on
 * it; the first wires only the labels, the second adds particles, coins, shake and the golden
 * material. The tests knock cubes loose, raise the conversion and rocket events or change the bank
 * balance, then count what is alive. Some effects appear within the call and others need a frame,
 * which decides where a test steps before counting.
 */
#include "game/game_feel.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/cube.h"
#include "game/rocket.h"
#include "gameplay/economy/simple_bank.h"
#include "gameplay/effects/camera_shake.h"
#include "gameplay/effects/floating_labels.h"
#include "gameplay/effects/flying_coins.h"
#include "gameplay/effects/particles.h"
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
    auto rect = holder->AddComponent<RectTransform>();
    // Anchors in opposite corners with no extra size stretch the label layer over the whole
    // canvas.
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
    // Naming the event by hand converts both objects where they stand, without a trip along the
    // belt to the beam.
    for (ConveyorObject* object : {&*plain, &*golden}) object->PrintEvent("converted");
    World().Step();  // the cube forms show at the end of the frame
  }
  // The loop walks its own copy of the list, so a cube that leaves the object cannot shift the
  // ones still to come. A later call asks again and gets only cubes still riding: Knock with 2 and
  // then 1 hits three different cubes. A count above the number riding knocks them all.
  static void Knock(ConveyorObject& object, size_t count) {
    const auto riding = object.RidingCubes();
    for (size_t i = 0; i < count && i < riding.size(); ++i) riding[i]->KnockLoose();
  }

  Engine::Ref<PlumekGameplay::FloatingLabels> labels;
  Engine::Ref<GameFeel> feel;
  Ref<ConveyorObject> plain, golden;
};

TEST_F(GameFeelTest, AGoldenObjectWearsX2AndEachObjectsHitsRiseAsOneGrowingValue) {
  EXPECT_EQ(labels->PinnedCount(), 1u) << "\"x2\" over the golden object from the moment it is golden";

  Knock(*plain, 2);
  World().Step();
  Knock(*plain, 1);
  Knock(*golden, 1);
  // Two hits before the step and one after it share a label: 2 × 3 + 3 = 9.
  EXPECT_EQ(labels->RisingText(&*plain), "+$9") << "three hits of one object within the window: one label";
  EXPECT_EQ(labels->RisingText(&*golden), "+$6") << "the golden object's cube pays double, on its own label";
  EXPECT_EQ(labels->RisingCount(), 2u);

  World().StepSeconds(2.0);
  EXPECT_EQ(labels->RisingCount(), 0u) << "the values rose and faded";
  DestroyImmediate(&golden->GetGameObject());
  // The label is not expected to vanish in the same frame as its object, so frames pass before the
  // count.
  World().Step(2);
  EXPECT_EQ(labels->PinnedCount(), 0u) << "the \"x2\" goes with its object";
}

using PlumekGameplay::CameraShake;
using PlumekGameplay::FloatingLabels;
using PlumekGameplay::FlyingCoins;
using PlumekGameplay::Particles;

// The line with one converted object of 20 cubes worth 3 each, and the game's feel wired to its
// own particle pools, labels, coins and camera shake.
class GameFeelEffectsTest : public LineFixture {
protected:
  GameFeelEffectsTest() {
    Screen::SetSize(720, 1280);
    Layout layout;
    layout.generatorX = 1;
    BuildLine({Level({ObjectTemplate({.valuePerCube = 3, .cubes = 20})}, 1000.0f)}, layout);
    World().Step();

    auto camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 2, -10});
    // Uses the canvas already in the world, where the first fixture makes one of its own.
    auto canvas = World().FindFirstActive<Canvas>();
    auto balance = GameObject::Create("Balance", &canvas->GetTransform());
    balance->AddComponent<RectTransform>()->m_sizeDelta = {100, 50};
    auto overlay = GameObject::Create("Overlay", &canvas->GetTransform());
    auto rect = overlay->AddComponent<RectTransform>();
    rect->m_anchorMin = {0, 0};
    rect->m_anchorMax = {1, 1};
    rect->m_sizeDelta = {0, 0};
    coins = overlay->AddComponent<FlyingCoins>();
    coins->m_targetName = "Balance";
    // A high cap, so that the coin counts in the tests reflect what was sent and not a full
    // overlay.
    coins->m_maxInFlight = 100;
    labels = overlay->AddComponent<FloatingLabels>();

    auto feelObject = GameObject::Create("GameFeel");
    // The object stays inactive while its fields are filled in, so the component does not start
    // work with half of its references set.
    feelObject->SetActive(false);
    feel = feelObject->AddComponent<GameFeel>();
    feel->m_sparks = GameObject::Create("Sparks")->AddComponent<Particles>();
    feel->m_flashes = GameObject::Create("Flashes")->AddComponent<Particles>();
    feel->m_labels = labels;
    feel->m_coins = coins;
    feel->m_shake = camera->AddComponent<CameraShake>();
    // Set before the effect starts, because this is the colour that has to return once the effect
    // is gone.
    goldenBonus->SetColour(GOLDEN_BASE);
    feel->m_goldenMaterial = goldenBonus;
    feelObject->SetActive(true);
    World().Step();

    object = generator->Generate({-2, 0, 0});
    object->PrintEvent("converted");
    World().Step();  // the cube form shows at the end of the frame
    World().StepSeconds(1.0);  // the conversion's flash and sparks are gone
  }

  static constexpr glm::vec4 GOLDEN_BASE{1.0f, 0.8f, 0.2f, 1.0f};

  size_t Sparks() const { return feel->m_sparks->Alive(); }
  size_t Flashes() const { return feel->m_flashes->Alive(); }
  std::vector<Ref<Cube>> Riding() const { return object->RidingCubes(); }

  Engine::Ref<FlyingCoins> coins;
  Engine::Ref<FloatingLabels> labels;
  Engine::Ref<GameFeel> feel;
  Ref<ConveyorObject> object;
};

TEST_F(GameFeelEffectsTest, KnockedCubesThrowSparksUpToALimitAFrameRiseAsOneNumberAndSendACoinAQuarterSecond) {
  ASSERT_EQ(Sparks(), 0u);
  ASSERT_EQ(coins->InFlight(), 0);
  std::vector<Ref<Cube>> cubes = Riding();
  ASSERT_EQ(cubes.size(), 20u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cubes[static_cast<size_t>(i)]->KnockLoose());
  // Fifteen hits make 90 sparks, so one hit makes 6 and these three make 18, well under the limit
  // for a frame.
  EXPECT_EQ(Sparks(), 3u * GameFeel::SPARKS_PER_HIT);
  EXPECT_EQ(labels->RisingText(&*object), "+$9") << "one number for the object's hits";
  EXPECT_EQ(coins->InFlight(), 1) << "one coin for hits less than a quarter second apart";

  // Sixteen more hits in the next frame: sparks for fifteen (90), then none.
  World().Step();
  // Sparks of the first three hits may still be alive, so the new ones are measured as a
  // difference. No step lies between the two counts, so no spark can die and distort it.
  const size_t before = Sparks();
  for (size_t i = 3; i < 19; ++i) ASSERT_TRUE(cubes[i]->KnockLoose());
  EXPECT_EQ(Sparks() - before, static_cast<size_t>(GameFeel::SPARKS_PER_FRAME));

  // A quarter second later the next hit sends the next coin, and the number has grown.
  World().StepSeconds(GameFeel::COIN_INTERVAL + 0.02);
  const int inFlight = coins->InFlight();
  ASSERT_TRUE(cubes[19]->KnockLoose());
  EXPECT_EQ(coins->InFlight(), inFlight + 1);
  // All 20 cubes have now been hit on the same label: 20 × 3 = 60.
  EXPECT_EQ(labels->RisingText(&*object), "+$60");
}

TEST_F(GameFeelEffectsTest, MoneyWithoutAHitSendsAHandfulOfCoinsAndMoneyFromHitsDoesNot) {
  auto bank = PlumekGameplay::SimpleBank::Instance();
  ASSERT_NE(bank, nullptr);
  bank->AddMoney(100);  // the pop-up paying
  // Coins for a payment are counted after a frame, unlike a hit's coin, which is in flight as soon
  // as KnockLoose returns.
  World().Step();
  EXPECT_EQ(coins->InFlight(), GameFeel::COINS_PER_PAYMENT);
  World().StepSeconds(3.0);
  ASSERT_EQ(coins->InFlight(), 0);

  ASSERT_TRUE(Riding()[0]->KnockLoose());  // pays 3 into the bank
  // This frame is the chance for the 3 just paid in to be taken for a separate payment and send a
  // handful as well.
  World().Step();
  EXPECT_EQ(coins->InFlight(), 1) << "the hit's own coin only";
  World().StepSeconds(3.0);
  // The 100 paid in and the 3 from the hit cover the 50, so the purchase goes through.
  ASSERT_TRUE(bank->Purchase(50));
  World().Step();
  EXPECT_EQ(coins->InFlight(), 0) << "spending sends nothing";
}

TEST_F(GameFeelEffectsTest, AGoldenObjectCarriesX2SparklesWhileShownAndShimmersUntilTheFeelGoes) {
  object->SetAsGold();
  EXPECT_EQ(labels->PinnedCount(), 1u);
  World().StepSeconds(0.5);
  EXPECT_GT(Sparks(), 0u) << "twinkles around the golden object";
  bool changed = false;
  // Ten frames are sampled because a shimmer may pass through the base colour at a single moment.
  for (int i = 0; i < 10; ++i, World().Step()) changed = changed || goldenBonus->Colour() != GOLDEN_BASE;
  EXPECT_TRUE(changed) << "the golden material brightens and dims";

  object->GetGameObject().SetActive(false);
  // A second is long enough for the sparks already alive to die out, so a remaining one would have
  // to be new.
  World().StepSeconds(1.0);
  EXPECT_EQ(Sparks(), 0u) << "a hidden golden object does not sparkle";

  Destroy(&feel->GetGameObject());
  // Destroy is deferred, unlike DestroyImmediate, so the colour is checked only after a step.
  World().Step();
  EXPECT_EQ(goldenBonus->Colour(), GOLDEN_BASE) << "the material is left as it was";
}

TEST_F(GameFeelEffectsTest, AConversionFlashesAndARocketBurstsShakesAndSendsCoins) {
  ConveyorObject::Converted.Raise(*object);
  EXPECT_EQ(Flashes(), 1u);
  EXPECT_EQ(Sparks(), 14u);
  // Lets the conversion's flash and 14 sparks die, so the counts below belong to the rocket alone.
  World().StepSeconds(1.0);

  Rocket::Blasted.Raise(glm::vec3{-2, 1, 0}, 20);
  EXPECT_EQ(Flashes(), 1u);
  EXPECT_EQ(Sparks(), 90u);
  EXPECT_TRUE(feel->m_shake->Shaking());
  EXPECT_EQ(coins->InFlight(), GameFeel::ROCKET_COINS);
  World().StepSeconds(0.3);
  EXPECT_TRUE(feel->m_shake->Shaking()) << "the shake lasts 0.4 s";
  // 0.3 + 0.2 = 0.5 s since the blast, past the end of the shake.
  World().StepSeconds(0.2);
  EXPECT_FALSE(feel->m_shake->Shaking());
}

}  // namespace
}  // namespace LineTest
