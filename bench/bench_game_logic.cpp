// One frame of the game's logic with a full belt under fire: 10 converted objects of 300 cubes
// riding the belt, the cannon held at FIRE_RATIO 12 (three bullets every 1/6 s) and sweeping
// across them, cubes knocked loose paying into the bank (which refreshes the three upgrade
// buttons), falling onto the floor and into the pipe, the colour bars and the rocket bar following.
//
// Each frame is timed whole and, separately, inside the physics step (the Bullet simulation and
// the delivery of its contacts and trigger entries); the figure is the frame without the physics
// step. Headless: no rendering and no audio part (sounds are requests that go nowhere).
//
// Prints a table of medians and, last, "ms_per_frame: X", the median game-logic time per frame.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "game/bullet.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/cube_counter_bar.h"
#include "game/cube_counter_ui.h"
#include "game/floor.h"
#include "game/game_manager.h"
#include "game/generator.h"
#include "game/pipepath.h"
#include "game/rocket_bar_ui.h"
#include "game/shooter.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "gameplay/input/touch_area.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using Clock = std::chrono::steady_clock;
using Type = UpgradeManager::UpgradeType;

constexpr int OBJECTS = 10;
constexpr int CUBES_X = 10, CUBES_Y = 6, CUBES_Z = 5;  // 300 cubes of 0.2 units
constexpr float CUBE = 0.2f;
constexpr float OBJECT_SPACING = 2.5f;
constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 600;
constexpr float FRAME = 1.0f / 60.0f;

/// The game manager without the start screen and the generator's stream: the bench places the
/// belt's objects itself.
class BenchGameManager : public GameManager {
public:
  void OnFirstFrame() override {}

protected:
  void Init() override {}
};

/// Time spent inside the physics systems' steps of a frame: one clock before the physics world in
/// the system order, one after it.
struct PhysicsClock {
  Clock::time_point start;
  double frameSeconds = 0.0;
};
class PhysicsClockStart : public Engine::WorldSystem {
public:
  explicit PhysicsClockStart(PhysicsClock& clock) : m_clock(clock) {}
  void PhysicsStep(float) override { m_clock.start = Clock::now(); }

private:
  PhysicsClock& m_clock;
};
class PhysicsClockEnd : public Engine::WorldSystem {
public:
  explicit PhysicsClockEnd(PhysicsClock& clock) : m_clock(clock) {}
  void PhysicsStep(float) override {
    m_clock.frameSeconds += std::chrono::duration<double>(Clock::now() - m_clock.start).count();
  }

private:
  PhysicsClock& m_clock;
};

std::shared_ptr<const Engine::AnimatorController> ButtonController() {
  auto parsed = Engine::ParseAnimatorController(nlohmann::json::parse(R"({
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": {"length": 1}, "loop": true},
               {"name": "PushMe", "clip": {"length": 1}, "loop": true}]})"),
                                               "button controller");
  return parsed ? *parsed : nullptr;
}

Engine::Ref<Engine::GameObject> UiElement(const char* name, Engine::Transform& parent, glm::vec2 size, glm::vec2 at) {
  auto object = Engine::GameObject::Create(name, &parent);
  auto rect = object->AddComponent<Engine::RectTransform>();
  rect->m_sizeDelta = size;
  rect->SetAnchoredPosition(at);
  return object;
}

/// The heads-up display: a touch area over the screen, the three upgrade buttons, the colour bars
/// and the rocket bar.
void BuildHud(Engine::World& world) {
  auto canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  auto area = UiElement("TouchArea", canvas->GetTransform(), {720.0f, 1280.0f}, {0.0f, 0.0f});
  area->AddComponent<Engine::Image>();
  area->AddComponent<PlumekGameplay::TouchArea>();

  const auto types = Engine::EnumValues<Type>();
  for (size_t i = 0; i < types.size(); ++i) {
    // Below the touch area's bottom edge, so the held finger never lands on a button.
    auto object = UiElement("UpgradeButton", canvas->GetTransform(), {200.0f, 120.0f},
                             {-240.0f + 240.0f * static_cast<float>(i), -700.0f});
    object->AddComponent<Engine::Animator>()->SetController(ButtonController());
    auto button = object->AddComponent<UpgradeButton>();
    button->m_type = types[i];
    button->m_cost = UiElement("Cost", object->GetTransform(), {200.0f, 40.0f}, {0.0f, 20.0f})->AddComponent<Engine::Text>();
    button->m_level = UiElement("Level", object->GetTransform(), {200.0f, 40.0f}, {0.0f, -20.0f})->AddComponent<Engine::Text>();
    button->m_greyedOut = UiElement("GreyedOut", object->GetTransform(), {200.0f, 120.0f}, {0.0f, 0.0f});
  }

  auto barTemplate = world.CreateTemplateObject("CubeCounterBar");
  barTemplate->AddComponent<Engine::RectTransform>();
  auto scale = world.CreateTemplateObject("ScaleBar");
  scale->GetTransform().SetParent(&barTemplate->GetTransform());
  scale->AddComponent<Engine::RectTransform>();
  scale->AddComponent<Engine::Image>();
  barTemplate->AddComponent<CubeCounterBar>()->scaleBar = scale;
  auto counters = UiElement("CubeCounters", canvas->GetTransform(), {300.0f, 80.0f}, {0.0f, 560.0f});
  counters->AddComponent<CubeCounterUI>()->voxelBar = barTemplate;
  UiElement("RocketBar", canvas->GetTransform(), {300.0f, 30.0f}, {0.0f, 500.0f})->AddComponent<RocketBarUI>();
}

/// One converted object of 300 riding cubes, moving toward smaller x.
void BuildObject(Engine::World& world, float x, int layerRiding) {
  // Built detached and placed whole, as a template copy arrives: every field is set before the
  // creation hooks run.
  auto root = world.CreateDetached("Object");
  root->GetTransform().SetPosition({x, 0.0f, 0.0f});
  root->AddComponent<Engine::Rigidbody>()->SetKinematic(true);
  root->AddComponent<Engine::Animator>();
  auto model = Engine::GameObject::Create("Model", &root->GetTransform());
  auto voxels = Engine::GameObject::Create("Voxels", &root->GetTransform());
  voxels->SetActive(false);
  auto object = root->AddComponent<ConveyorObject>();
  object->m_3dObject = model;
  object->m_voxelObject = voxels;
  object->m_valuePerCube = 3;
  for (int ix = 0; ix < CUBES_X; ++ix)
    for (int iy = 0; iy < CUBES_Y; ++iy)
      for (int iz = 0; iz < CUBES_Z; ++iz) {
        auto cube = Engine::GameObject::Create("Cube", &voxels->GetTransform());
        cube->SetTag(Cube::CUBE_TAG);
        cube->SetLayer(layerRiding);
        cube->GetTransform().SetLocalPosition({(static_cast<float>(ix) - 4.5f) * CUBE, 0.1f + static_cast<float>(iy) * CUBE,
                                               (static_cast<float>(iz) - 2.0f) * CUBE});
        cube->AddComponent<Engine::BoxCollider>()->SetSize({CUBE, CUBE, CUBE});
        cube->AddComponent<Engine::Rigidbody>()->SetKinematic(true);
        auto c = cube->AddComponent<Cube>();
        c->m_parent = object;
        object->m_cubes.push_back(c);
      }
  world.PlaceInScene(world.ActiveScene(), {root});
  // Converted: the cube form is shown (its cubes come to life now) and the object rides.
  model->SetActive(false);
  voxels->SetActive(true);
  object->Move();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

int main() {
  Engine::TestWorld world(FRAME);
  PhysicsClock physicsClock;
  Engine::PhysicsSettings physics;
  Engine::Assets::SetRoot(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets");
  auto physicsFile = Engine::Assets::ReadJson(Engine::Assets::File("Settings/Physics.json"));
  if (!physicsFile) {
    std::fprintf(stderr, "bench_game_logic: %s\n", physicsFile.Error().c_str());
    return 1;
  }
  if (auto parsed = Engine::PhysicsSettings::FromJson(*physicsFile, physics); !parsed) {
    std::fprintf(stderr, "bench_game_logic: Settings/Physics.json: %s\n", parsed.Error().c_str());
    return 1;
  }
  world.AddSystem<Engine::InputSystem>();
  world.AddSystem<PhysicsClockStart>(physicsClock);
  world.AddSystem<Engine::PhysicsWorld>(physics);
  world.AddSystem<PhysicsClockEnd>(physicsClock);
  world.AddSystem<Engine::EventSystem>();
  world.AddSystem<Engine::AnimationSystem>();
  Engine::Assets::SetLayerResolver([](const std::string& name) { return Engine::LayerMask::NameToLayer(name); });

  // The save data with the game's buckets, so every payment is stored as in the running game.
  PlumekCore::SaveDataManager saveData(Engine::Application::Preferences());
  saveData.Initialise(Engine::GameObject::Create("SaveData")->AddComponent<PlumekCore::ProjectSaveDataInterface>().Get());
  PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  Engine::Application::Preferences().SetInt(UpgradeManager::LevelKey(Type::FIRE_RATIO), 12);

  auto upgrades = Engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
  upgrades->m_sizeSettings.cost = {100.0f, 50.0f};
  upgrades->m_ratioSettings.cost = {150.0f, 75.0f};
  upgrades->m_offlineSettings.cost = {200.0f, 100.0f};
  upgrades->m_offlineSettings.benefit = {5.0f, 2.5f};

  auto generatorObject = Engine::GameObject::Create("Generator");
  generatorObject->GetTransform().SetPosition({14.0f, 0.0f, 0.0f});
  auto teleport = Engine::GameObject::Create("TeleportPoint");
  teleport->GetTransform().SetPosition({-14.0f, 0.3f, -3.0f});
  auto generator = generatorObject->AddComponent<Generator>();
  generator->m_teleportPoint = teleport;
  generator->m_beam = teleport;

  auto pipeObject = Engine::GameObject::Create("Pipe");
  auto pipe = pipeObject->AddComponent<Pipepath>();
  // The route leads off the floor's volume, so a carried cube does not fall into it again.
  for (glm::vec3 p : {glm::vec3{0.0f, -3.0f, 35.0f}, glm::vec3{5.0f, -3.0f, 35.0f}, glm::vec3{5.0f, 2.0f, 35.0f}}) {
    auto point = Engine::GameObject::Create("PipePoint");
    point->GetTransform().SetPosition(p);
    pipe->m_pathPoints.push_back(point);
  }

  auto manager = Engine::GameObject::Create("GameManager")->AddComponent<BenchGameManager>();
  manager->m_generator = generator;
  manager->m_pipePath = pipe;

  auto floor = Engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
  auto floorVolume = floor->AddComponent<Engine::BoxCollider>();
  floorVolume->SetSize({60.0f, 0.5f, 60.0f});
  floorVolume->SetIsTrigger(true);
  floor->AddComponent<FLoor>();

  const int riding = physics.NameToLayer(Cube::RIDING_CUBE_LAYER);
  for (int i = 0; i < OBJECTS; ++i)
    BuildObject(world, (static_cast<float>(i) - 4.5f) * OBJECT_SPACING, riding < 0 ? 0 : riding);

  auto bulletTemplate = world.CreateTemplateObject("Bullet");
  bulletTemplate->SetTag(Cube::BULLET_TAG);
  bulletTemplate->GetTransform().SetLocalScale({0.24f, 0.24f, 0.24f});
  bulletTemplate->AddComponent<Engine::SphereCollider>();
  auto bulletBody = bulletTemplate->AddComponent<Engine::Rigidbody>();
  bulletBody->SetMass(40.0f);
  bulletTemplate->AddComponent<Bullet>()->m_rigidBody = bulletBody;

  auto marker = Engine::GameObject::Create("Marker");
  marker->GetTransform().SetPosition({0.0f, 0.8f, 0.0f});
  auto cannon = Engine::GameObject::Create("Cannon");
  cannon->GetTransform().SetPosition({0.0f, 2.0f, 6.0f});
  auto shooter = cannon->AddComponent<Shooter>();
  shooter->m_target = marker;
  shooter->m_bullet = bulletBody;

  BuildHud(world);
  world.Step(1);

  // The finger goes down mid-screen and sweeps slowly across the belt.
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  std::vector<double> total, inPhysics, logic;
  total.reserve(MEASURED_FRAMES);
  for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
    const double t = static_cast<double>(frame) * FRAME;
    Engine::Input::QueueMove(0, {360.0f + 250.0f * static_cast<float>(std::sin(t * 0.9)),
                                 640.0f + 40.0f * static_cast<float>(std::sin(t * 2.3))});
    physicsClock.frameSeconds = 0.0;
    const Clock::time_point begin = Clock::now();
    world.Step(1);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (frame < WARM_UP_FRAMES) continue;
    total.push_back(seconds * 1000.0);
    inPhysics.push_back(physicsClock.frameSeconds * 1000.0);
    logic.push_back((seconds - physicsClock.frameSeconds) * 1000.0);
  }

  std::printf("frames measured:        %d (after %d warm-up frames of 1/60 s)\n", MEASURED_FRAMES, WARM_UP_FRAMES);
  std::printf("bullets fired:          %lld\n", static_cast<long long>(Shooter::BulletsFired()));
  std::printf("cubes knocked / piped:  %lld / %lld of %d\n", static_cast<long long>(Engine::Counters::Get("cubes_knocked")),
              static_cast<long long>(Engine::Counters::Get("cubes_piped")), OBJECTS * CUBES_X * CUBES_Y * CUBES_Z);
  std::printf("objects alive at end:   %zu (%zu rigid bodies, %zu Bullet objects)\n", world.ObjectCount(),
              world.GetSystem<Engine::PhysicsWorld>()->RigidbodyCount(),
              world.GetSystem<Engine::PhysicsWorld>()->BulletObjectCount());
  std::printf("whole frame, median:    %.3f ms\n", Median(total));
  std::printf("physics step, median:   %.3f ms\n", Median(inPhysics));
  std::printf("game logic, p95:        %.3f ms\n", Percentile(logic, 0.95));
  std::printf("ms_per_frame: %.3f\n", Median(logic));
  return 0;
}
