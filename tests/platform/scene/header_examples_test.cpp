// The usage blocks at the top of the scene headers, compiled and run as they are written there, so
// an example never teaches a call that no longer exists. Each test holds its header's block
// verbatim between the BEGIN and END markers; only the scaffolding around it is added here.
#include <gtest/gtest.h>

#include "platform/scene/application.h"
#include "platform/scene/component_type.h"
#include "platform/scene/event.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/result.h"
#include "platform/testing/test_world.h"
#include "header_examples.h"

namespace HeaderExamples {

TEST(HeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/scene/header_examples_test.cpp", "platform/scene"),
            std::vector<std::string>{});
}

// --- component.h ---------------------------------------------------------------------------------
// BEGIN component.h
class Spinner : public Engine::Component {
public:
  float m_degreesPerSecond = 90.0f;                    // designer field
  static void DescribeFields(Engine::FieldList<Spinner>& f) {
    f.Field("m_degreesPerSecond", &Spinner::m_degreesPerSecond);
  }
protected:
  void OnUpdate() override {
    GetTransform().Rotate({0.0f, m_degreesPerSecond * Engine::Time::DeltaTime(), 0.0f});
  }
};
// END component.h

TEST(HeaderExamplesTest, ComponentSpinsItsObjectAndIsNamedByItsTypeName) {
  Engine::TestWorld world;
  // BEGIN component.h (registration)
  Engine::ComponentRegistry::Register<Spinner>();   // in its library's Register...Components()
  // END component.h (registration)
  auto object = Engine::GameObject::Create("Spinning");
  object->AddComponent("HeaderExamples.Spinner");
  world.Step(30);  // half a second at 90 degrees per second, its hook protected as in the example
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(object->GetTransform().Rotation()).y), 45.0f, 0.5f);
}

// --- game_object.h -------------------------------------------------------------------------------
TEST(HeaderExamplesTest, GameObjectIsCreatedPlacedGivenAComponentAndDestroyed) {
  Engine::TestWorld world;
  // BEGIN game_object.h
  auto cube = Engine::GameObject::Create("Cube");   // a Ref: reads as none once destroyed
  cube->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  auto spinner = cube->AddComponent<Spinner>();    // the component of component.h's example
  spinner->m_degreesPerSecond = 45.0f;
  cube->SetActive(false);                           // disabled hooks run, routines stop
  Engine::Destroy(cube);                            // at the end of the frame
  // END game_object.h
  EXPECT_TRUE(cube);
  world.Step(1);
  EXPECT_FALSE(cube);
}

// --- world.h -------------------------------------------------------------------------------------
Engine::Status BuildSceneFromFile(const std::string& name, std::vector<Engine::GameObject*>& roots) {
  struct QuitAfterThreeFrames : Engine::Component {
    int frames = 0;
    void OnUpdate() override {
      if (++frames == 3) Engine::Application::RequestQuit();
    }
  };
  if (name != "Game") return Engine::Fail("no scene \"" + name + "\"");
  auto root = Engine::World::Current().CreateDetached("Quitter");
  root->AddComponent<QuitAfterThreeFrames>();
  roots.push_back(root.Get());
  return Engine::Status::Ok();
}

TEST(HeaderExamplesTest, WorldLoadsItsFirstSceneAndRunsFramesUntilAskedToQuit) {
  Engine::Application::Reset();
  const int64_t firstFrame = Engine::Time::FrameCount();
  {
    // BEGIN world.h
    Engine::World world;                                  // becomes World::Current()
    world.SetSceneLoader(BuildSceneFromFile);             // the asset module installs its own
    if (Engine::Status loaded = world.LoadScene("Game"); !loaded) Engine::Log::Error(loaded.Error());
    while (!Engine::Application::QuitRequested()) world.Frame(1.0f / 60.0f);
    // END world.h
    EXPECT_TRUE(world.Find("Quitter"));
  }
  EXPECT_EQ(Engine::Time::FrameCount() - firstFrame, 3);
  Engine::Application::Reset();
}

// --- object.h ------------------------------------------------------------------------------------
TEST(HeaderExamplesTest, RefReadsAsNoneAndThrowsOnceItsObjectIsDestroyed) {
  Engine::TestWorld world;
  auto example = [] {
    // BEGIN object.h
    Engine::Ref<Engine::GameObject> target = Engine::GameObject::Create("Target");
    Engine::DestroyImmediate(target);          // or any destruction, at any time
    if (target) target->SetActive(false);      // none after destruction: skipped
    target->SetActive(false);                  // throws MissingReferenceError when none
    // END object.h
  };
  EXPECT_THROW(example(), Engine::MissingReferenceError);
}

// --- routine.h -----------------------------------------------------------------------------------
// BEGIN routine.h
class Blinker : public Engine::Component {
public:
  Engine::Ref<Engine::GameObject> m_light;                        // designer field
  void OnEnabled() override { m_blink = StartRoutine(Blink()); }  // first step runs at once
  void OnDisabled() override { StopRoutine(m_blink); }

private:
  Engine::Routine Blink() {
    while (true) {
      m_light->SetActive(!m_light->ActiveSelf());
      co_await Engine::WaitSeconds{0.5f};                         // game time
    }
  }
  Engine::RoutineHandle m_blink;
};
// END routine.h

TEST(HeaderExamplesTest, RoutineBlinksEveryHalfSecondUntilItsComponentIsDisabled) {
  Engine::TestWorld world;
  auto light = Engine::GameObject::Create("Light");
  auto lamp = Engine::GameObject::Create("Lamp");
  lamp->SetActive(false);
  lamp->AddComponent<Blinker>()->m_light = light;
  lamp->SetActive(true);
  EXPECT_FALSE(light->ActiveSelf()) << "the first step ran at once";
  world.StepSeconds(0.55);
  EXPECT_TRUE(light->ActiveSelf());
  lamp->GetComponent<Blinker>()->SetEnabled(false);
  world.StepSeconds(1.0);
  EXPECT_TRUE(light->ActiveSelf()) << "stopped";
}

// --- result.h ------------------------------------------------------------------------------------
struct LevelData {
  std::string path;
};
std::vector<std::string>& Used() {
  static std::vector<std::string> s_used;
  return s_used;
}
void Use(const LevelData& level) { Used().push_back(level.path); }

// BEGIN result.h
Engine::Result<LevelData> ReadLevel(const std::string& path) {
  if (path.empty()) return Engine::Fail("no path given");
  LevelData level;
  level.path = path;
  return level;                                // success
}
// END result.h

void LoadFirstLevel() {
  // BEGIN result.h (use)
  auto level = ReadLevel("Levels/Level1");
  if (!level) { Engine::Log::Error(level.Error()); return; }
  Use(*level);                                   // or level.Value()
  // END result.h (use)
}

TEST(HeaderExamplesTest, ResultCarriesTheLevelOrWhyThereIsNone) {
  Engine::TestWorld world;
  Used().clear();
  LoadFirstLevel();
  EXPECT_EQ(Used(), std::vector<std::string>{"Levels/Level1"});
  EXPECT_EQ(ReadLevel("").Error(), "no path given");
}

// --- event.h -------------------------------------------------------------------------------------
// BEGIN event.h
struct Bank {
  static inline Engine::StaticEvent<void(int)> MoneyChanged;  // process-wide, reset by tests
};
class CoinWidget : public Engine::Component {
public:
  void OnCreated() override { Bank::MoneyChanged.Add(this, &CoinWidget::Bank_MoneyChanged); }
  void OnDestroyed() override { Bank::MoneyChanged.Remove(this, &CoinWidget::Bank_MoneyChanged); }
  void Bank_MoneyChanged(int money) { m_shown = money; }
  int m_shown = 0;
};
// END event.h

TEST(HeaderExamplesTest, EventReachesTheWidgetWhileItLivesAndDropsItWhenDestroyed) {
  Engine::TestWorld world;
  auto object = Engine::GameObject::Create("Coins");
  auto widget = object->AddComponent<CoinWidget>();
  // BEGIN event.h (raise)
  Bank::MoneyChanged.Raise(120);
  // END event.h (raise)
  EXPECT_EQ(widget->m_shown, 120);
  Engine::DestroyImmediate(object);
  EXPECT_EQ(Bank::MoneyChanged.Count(), 0u);
}

// --- fields.h ------------------------------------------------------------------------------------
class BaseShooter : public Engine::Component {
public:
  int m_bulletsPerShot = 1;
  static void DescribeFields(Engine::FieldList<BaseShooter>& f) { f.Field("m_bulletsPerShot", &BaseShooter::m_bulletsPerShot); }
};

// BEGIN fields.h
class Shooter : public BaseShooter {   // BaseShooter declares its own DescribeFields
public:
  float m_fireInterval = 0.2f;                          // seconds
  Engine::Ref<Engine::GameObject> m_bulletTemplate;
  static void DescribeFields(Engine::FieldList<Shooter>& f) {
    f.Inherit<BaseShooter>();                           // the base class's fields first
    f.Field("m_fireInterval", &Shooter::m_fireInterval);
    f.Field("m_bulletTemplate", &Shooter::m_bulletTemplate);
  }
};
// END fields.h

TEST(HeaderExamplesTest, FieldsOfTheClassAndItsBaseAreCopiedWithTheTemplate) {
  Engine::TestWorld world;
  auto bullet = world.CreateTemplateObject("Bullet");
  auto cannon = world.CreateTemplateObject("Cannon");
  auto shooter = cannon->AddComponent<Shooter>();
  shooter->m_bulletsPerShot = 3;
  shooter->m_fireInterval = 0.5f;
  shooter->m_bulletTemplate = bullet;
  Engine::Ref<Shooter> copy = world.Instantiate<Shooter>(*cannon);
  EXPECT_EQ(copy->m_bulletsPerShot, 3);
  EXPECT_FLOAT_EQ(copy->m_fireInterval, 0.5f);
  EXPECT_EQ(copy->m_bulletTemplate, bullet) << "a reference outside the copied tree stays";
}

// --- method_registry.h ---------------------------------------------------------------------------
class Panel : public Engine::Component {
public:
  void OnIntroFinished() { m_introDone = true; }
  void SetFillAmount(float amount) { m_fill = amount; }
  bool m_introDone = false;
  float m_fill = 0.0f;
};

TEST(HeaderExamplesTest, MethodsAreCalledByTheNamesDesignerDataUses) {
  Engine::TestWorld world;
  auto panel = Engine::GameObject::Create("Panel")->AddComponent<Panel>();
  // BEGIN method_registry.h
  Engine::MethodRegistry::Register("OnIntroFinished", &Panel::OnIntroFinished);
  Engine::MethodRegistry::Register("SetFillAmount", &Panel::SetFillAmount);      // takes a float
  Engine::MethodRegistry::Invoke(*panel, "SetFillAmount", {.number = 0.5f});     // false: no such method
  // END method_registry.h
  EXPECT_FLOAT_EQ(panel->m_fill, 0.5f);
  EXPECT_TRUE(Engine::MethodRegistry::Invoke(*panel, "OnIntroFinished"));
  EXPECT_TRUE(panel->m_introDone);
  EXPECT_FALSE(Engine::MethodRegistry::Invoke(*panel, "Nothing"));
}

// --- test_world.h --------------------------------------------------------------------------------
TEST(HeaderExamplesTest, TestWorldStepsFramesOfItsFixedTime) {
  // BEGIN ../testing/test_world.h
  Engine::TestWorld world;
  auto probe = Engine::GameObject::Create("Probe");
  world.Step(3);                               // three frames of 1/60 s
  // END ../testing/test_world.h
  EXPECT_TRUE(probe);
  EXPECT_EQ(Engine::Time::FrameCount(), 3);
}

}  // namespace HeaderExamples
