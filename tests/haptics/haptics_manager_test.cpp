/*
 * Sends haptic requests through the manager, the core facade and taps on UI controls, and judges
 * them by the pulse counts of the desktop back end. Start installs the services and then has the
 * registered factory build the manager. The fixture's app run keeps its preferences in a temporary
 * folder, so a stored switch can be checked across a restart. Marked example blocks are also
 * compared with the headers they come from.
 */
#include "haptics/haptics_manager.h"

#include <gtest/gtest.h>

#include "../audio/audio_test_rig.h"
#include "../platform/scene/header_examples.h"
#include "core/bootstrap/core_service_factories.h"
#include "haptics/haptics_desktop.h"
#include "platform/scene/game_object.h"

using namespace AudioTest;
using PlumekHaptics::Haptics::HapticsDesktop;
using PlumekHaptics::Haptics::HapticsManager;
using HapticType = HapticsManager::HapticType;

namespace {

class HapticsManagerTest : public ::testing::Test {
protected:
  // Installing comes first because it provides the initHaptics factory called below. The unchecked
  // cast holds only while that factory adds a HapticsManager. After a restart the test must call
  // this again for a new manager.
  HapticsManager* Start() {
    PlumekHaptics::Haptics::InstallHapticsServices();
    auto object = Engine::GameObject::Create("Haptics");
    object->MarkSurviveSceneLoad();
    return static_cast<HapticsManager*>(PlumekCore::CoreServiceFactories::Get().initHaptics(*object).Get());
  }

  // Must stay above run, whose initialiser uses the path; the folder also outlives the run on
  // destruction.
  TempDir dir;
  AppRun run{dir.Path() / "prefs.sqlite3"};
};

TEST_F(HapticsManagerTest, HeaderExampleGivesAPulseAndABurstOfFifteen) {
  // An empty list means that every marked block here was found in a header, so an edit to a block
  // needs the same edit in its header.
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/haptics/haptics_manager_test.cpp", ""),
            std::vector<std::string>{});
  HapticsManager* haptics = Start();  // what the start-up does after the services are installed
  // BEGIN haptics/haptics_manager.h (use)
  haptics->Trigger(HapticsManager::HapticType::LIGHT);
  haptics->TriggerBurst();                  // 15 MEDIUM pulses, random gaps below 0.1 s
  // END haptics/haptics_manager.h (use)
  run.World().StepSeconds(2.0);
  // Fifteen pulses with gaps below 0.1 s fit well inside the two seconds stepped.
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::LIGHT)), 1);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::MEDIUM)), 15);
}

// Hands back the object's name as the untyped service, so the test can read which object reached
// the factory.
std::shared_ptr<void> StartAudioLayer(Engine::GameObject& audioInterface) {
  return std::make_shared<std::string>(audioInterface.Name());
}

TEST_F(HapticsManagerTest, ServiceFactoriesHeaderExampleFillsBothSlots) {
  // BEGIN core/bootstrap/core_service_factories.h
  auto& f = PlumekCore::CoreServiceFactories::Get();
  f.initAudio = [](Engine::GameObject* audioInterface) -> std::shared_ptr<void> {
    return audioInterface != nullptr ? StartAudioLayer(*audioInterface) : nullptr;   // the layer's own
  };
  f.initHaptics = [](Engine::GameObject& haptics) { return haptics.AddComponent<HapticsManager>(); };
  // END core/bootstrap/core_service_factories.h
  auto audio = Engine::GameObject::Create("Audio");
  // The cast back from void has no type check; it is valid because StartAudioLayer made a
  // std::string.
  EXPECT_EQ(*std::static_pointer_cast<std::string>(f.initAudio(audio.Get())), "Audio");
  EXPECT_EQ(f.initAudio(nullptr), nullptr);
  auto hapticsObject = Engine::GameObject::Create("Haptics");
  EXPECT_NE(dynamic_cast<HapticsManager*>(f.initHaptics(*hapticsObject).Get()), nullptr);
}

TEST_F(HapticsManagerTest, RequestsPulseThroughTheDesktopBackEndAndTheFacade) {
  HapticsManager* haptics = Start();
  EXPECT_TRUE(haptics->Supported());
  EXPECT_TRUE(haptics->Enabled()) << "on when nothing is stored";
  haptics->Trigger(HapticType::LIGHT);
  // The same manager is reached by a second route, so both requests land in one total.
  PlumekCore::Umbrella::Instance().Haptics()->Trigger(HapticType::HEAVY);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 2);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::LIGHT)), 1);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::HEAVY)), 1);
  EXPECT_TRUE(PlumekCore::Umbrella::Instance().Haptics()->GetSupported());
}

TEST_F(HapticsManagerTest, StoredSwitchOffSilencesRequestsTapsAndBurstsAfterARestart) {
  Start()->SetEnabled(false);
  EXPECT_EQ(run.SaveData().GetBucketForKey("haptic_enabled")->GetBucketKey(), "BUCKET_HAPTIC_MANAGER");
  // The fallback of -1 differs from both switch states, so a missing entry cannot pass for a
  // stored 0.
  EXPECT_EQ(run.SaveData().GetIntInternal("haptic_enabled", "", -1), 0);
  run.Restart();

  HapticsManager* haptics = Start();
  PressableUi ui;
  EXPECT_FALSE(PlumekCore::Umbrella::Instance().Haptics()->GetEnabled());
  haptics->Trigger(HapticType::SELECTION);
  haptics->TriggerBurst(5, 0.01f);
  Tap(run.World(), PressableUi::ButtonPoint());
  // Five pulses with gaps up to 0.01 s would be over within 0.05 s, so 0.2 s is enough to expose a
  // burst that was not silenced.
  run.World().StepSeconds(0.2);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 0);

  // Read at every use: switching back on takes effect at the next pulse.
  PlumekCore::Umbrella::Instance().Haptics()->SetEnabled(true);
  haptics->Trigger(HapticType::SELECTION);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 1);
}

struct TapCase {
  const char* name;
  glm::vec2 point;
  bool tagged;
  int pulses;
};
// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class HapticsTapTest : public HapticsManagerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HapticsTapTest, ATapOnAnUntaggedControlGivesOneSelectionPulse) {
  const TapCase c = GetParam();
  PressableUi ui;
  // The tag goes on before the manager starts and before the tap, so the press already sees it.
  if (c.tagged) ui.button->SetTag(HapticsManager::DONT_TRIGGER_HAPTIC_TAG);
  Start();
  run.World().Step(1);
  Tap(run.World(), c.point);
  EXPECT_EQ(HapticsDesktop::PulseCount(), c.pulses);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::SELECTION)), c.pulses);
  run.World().Step(5);
  EXPECT_EQ(HapticsDesktop::PulseCount(), c.pulses) << "one pulse per press, not per frame held";
}

// The names become part of the test names, where GoogleTest allows no spaces. Only the untagged
// button expects a pulse.
INSTANTIATE_TEST_SUITE_P(Taps, HapticsTapTest,
                         ::testing::Values(TapCase{"Button", PressableUi::ButtonPoint(), false, 1},
                                           TapCase{"TaggedButton", PressableUi::ButtonPoint(), true, 0},
                                           TapCase{"EmptyScreen", PressableUi::EmptyPoint(), false, 0},
                                           TapCase{"PlainText", PressableUi::TextPoint(), false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HapticsManagerTest, DefaultBurstGivesFifteenMediumPulsesWithinOneAndAHalfSeconds) {
  HapticsManager* haptics = Start();
  PlumekCore::Umbrella::Instance().Haptics()->TriggerBurst();
  EXPECT_EQ(HapticsDesktop::PulseCount(), 1) << "the first pulse comes at once";
  double elapsed = 0.0;
  const double frame = run.World().FrameSeconds();
  // The 3 s limit ends the loop if a burst stalls. One immediate pulse and 14 gaps below 0.1 s add
  // up to less than 1.4 s of waiting, which leaves room for frame steps under the 1.5 s bound.
  while (HapticsDesktop::PulseCount() < 15 && elapsed < 3.0) {
    run.World().Step(1);
    elapsed += frame;
  }
  EXPECT_EQ(HapticsDesktop::PulseCount(), 15);
  EXPECT_LT(elapsed, 1.5);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::MEDIUM)), 15);
  // A further second shows that no sixteenth pulse follows.
  run.World().StepSeconds(1.0);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 15);

  // A burst stops with its object.
  haptics->TriggerBurst(10, 0.5f, HapticType::LIGHT);
  // The first LIGHT pulse came at once. Nine more, with gaps up to 0.5 s, would start to show
  // within the 3 s stepped below if the burst outlived its object.
  Engine::DestroyImmediate(&haptics->GetGameObject());
  run.World().StepSeconds(3.0);
  EXPECT_EQ(HapticsDesktop::PulseCount(static_cast<int>(HapticType::LIGHT)), 1);
  // The facade still refers to the destroyed manager, and a request through it throws instead of
  // being dropped.
  EXPECT_THROW(PlumekCore::Umbrella::Instance().Haptics()->Trigger(HapticType::LIGHT), Engine::MissingReferenceError);
}

class UnsupportedDevice : public PlumekHaptics::Haptics::HapticsBase {
public:
  // The count lives with the caller because the manager takes ownership of the device; the
  // referenced int must outlive the last Trigger call.
  explicit UnsupportedDevice(int& pulses) : m_pulses(pulses) {}
  bool IsSupported() override { return false; }
  void Trigger(int) override { ++m_pulses; }

private:
  int& m_pulses;
};

TEST_F(HapticsManagerTest, WithoutBackEndOrSupportNothingPulses) {
  auto haptics = Engine::GameObject::Create("Haptics")->AddComponent<HapticsManager>();
  EXPECT_FALSE(haptics->Supported());
  haptics->Trigger(HapticType::FAIL);  // before Initialise: no back end
  int pulses = 0;
  haptics->Initialise(std::make_unique<UnsupportedDevice>(pulses));
  haptics->Trigger(HapticType::FAIL);
  EXPECT_EQ(pulses, 0);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 0);
}

TEST(HapticsDesktopTest, CountsEveryPulseByTypeAndIgnoresUnknownTypesInTheTable) {
  std::optional<Engine::TestWorld> world;
  world.emplace();
  HapticsDesktop device;
  for (int type : {0, 3, 3, 7, 42, -1}) device.Trigger(type);
  EXPECT_EQ(HapticsDesktop::PulseCount(), 6);
  // The total of 6 includes 42 and -1, but a query for 42 by type gives 0.
  EXPECT_EQ(HapticsDesktop::PulseCount(3), 2);
  EXPECT_EQ(HapticsDesktop::PulseCount(7), 1);
  EXPECT_EQ(HapticsDesktop::PulseCount(42), 0);
  world.reset();
  world.emplace();  // a new test world starts counting from zero
  EXPECT_EQ(HapticsDesktop::PulseCount(), 0);
}

}  // namespace
