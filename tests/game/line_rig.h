#pragma once
// What the tests of the game flow and the conveyor line start from: a headless world with the
// project's physics layer table and animation, an asset root holding minimal screen templates, a
// haptics part that records pulses, and builders of the line's pieces (object templates with a
// conversion animation and a cube form, the generator with its beam and teleport point, the level
// records, the pipe, trigger volumes and bullets).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/umbrella/umbrella.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/game_manager.h"
#include "game/generator.h"
#include "game/level_manager.h"
#include "game/pipepath.h"
#include "game/register.h"
#include "game/upgrade_manager.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/register.h"
#include "ui/screen_manager.h"

#include "tests/game/recording_services.h"
#include "tests/support/temp_dir.h"

namespace LineTest {

using namespace Engine;
using PlumekCore::Umbrella;

/// The project's layer table and collision matrix, as the game loads it.
inline PhysicsSettings ProjectPhysics() {
  PhysicsSettings settings;
  auto file = Assets::ReadJson(CONVEYOR_SOURCE_DIR "/assets/Settings/Physics.json");
  EXPECT_TRUE(file) << file.Error();
  if (!file) return settings;
  auto parsed = PhysicsSettings::FromJson(*file, settings);
  EXPECT_TRUE(parsed) << parsed.Error();
  return settings;
}

using GameTest::RecordingAudio;
using GameTest::RecordingHaptics;
using MusicCall = GameTest::SoundCall;

/// How an object template is built.
struct ObjectSpec {
  std::string name = "Object";
  int valuePerCube = 3;
  int cubes = 3;                       ///< In a row along z, 0.3 apart, at height 0.5.
  std::string material = "Red_Glossy"; ///< Name of the cubes' material.
};

class LineFixture : public ::testing::Test {
protected:
  /// Frames of `frameSeconds`; the project's physics step is 0.02 s.
  explicit LineFixture(float frameSeconds = 1.0f / 50.0f) {
    m_world.emplace(frameSeconds);
    m_physics = &m_world->AddSystem<PhysicsWorld>(ProjectPhysics());
    m_world->AddSystem<AnimationSystem>();
    UI::RegisterScreenStackComponents();
    RegisterGameComponents();

    WriteScreen("Prefabs/Screens/StartScreen", "StartScreen", 1);
    WriteScreen("Prefabs/Screens/GameOverScreenn", "GameOverScreen", 4);
    WriteScreen("Prefabs/Screens/LevelCompleteScreen", "LevelCompleteScreen", 3);
    Assets::SetRoot(m_assetRoot.Path());
    Assets::ClearCache();

    Umbrella::Instance().InitialiseHapticsUmbrella(std::make_unique<RecordingHaptics>(m_haptics));
    auto audio = std::make_unique<RecordingAudio>();
    m_audio = audio.get();
    Umbrella::Instance().InitialiseAudioUmbrella(std::move(audio));
  }
  ~LineFixture() override {
    m_world.reset();
    Assets::ClearCache();
    Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  }

  TestWorld& World() { return *m_world; }
  PhysicsWorld& Physics() { return *m_physics; }
  const std::vector<PlumekHaptics::Haptics::HapticType>& Haptics() const { return m_haptics; }
  RecordingAudio& Audio() { return *m_audio; }

  // --- pieces of the line ----------------------------------------------------------------------

  /// A conversion animation: "Idle" until the trigger "Play", then "Convert", whose 0.5 s clip
  /// ends with an event calling PrintEvent.
  static std::shared_ptr<const AnimatorController> ConversionController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(0.5f);
    clip->AddEvent({0.5f, "PrintEvent", "converted"});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", nullptr);
    controller->AddState("Convert", clip);
    controller->AddTrigger("Play");
    controller->AddTransition({"Idle", "Convert", "Play"});
    controller->SetDefaultState("Idle");
    return controller;
  }

  /// An object template laid out as the game's are: root with the conveyor object, its animator,
  /// a kinematic body and a trigger box; "Model"; "Voxels" with the cubes on the riding layer.
  Engine::Ref<ConveyorObject> ObjectTemplate(const ObjectSpec& spec = {}) {
    auto root = World().CreateTemplateObject(spec.name);
    auto model = World().CreateTemplateObject("Model");
    model->GetTransform().SetParent(&root->GetTransform());
    model->AddComponent<MeshRenderer>();
    auto voxels = World().CreateTemplateObject("Voxels");
    voxels->GetTransform().SetParent(&root->GetTransform());
    auto object = root->AddComponent<ConveyorObject>();
    object->m_3dObject = model;
    object->m_voxelObject = voxels;
    object->m_valuePerCube = spec.valuePerCube;
    auto material = std::make_shared<Material>(spec.material);
    for (int i = 0; i < spec.cubes; ++i) {
      auto cube = World().CreateTemplateObject("Cube " + std::to_string(i));
      cube->GetTransform().SetParent(&voxels->GetTransform());
      cube->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.3f * static_cast<float>(i)});
      cube->SetTag(Cube::CUBE_TAG);
      cube->SetLayer(LayerMask::NameToLayer(Cube::RIDING_CUBE_LAYER));
      cube->AddComponent<MeshRenderer>()->SetMaterial(material);
      cube->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.25f));
      cube->AddComponent<Rigidbody>()->m_isKinematic = true;
      cube->AddComponent<Cube>()->m_parent = object;
      object->m_cubes.push_back(cube->GetComponent<Cube>());
    }
    root->AddComponent<Animator>()->SetController(ConversionController());
    auto body = root->AddComponent<Rigidbody>();
    body->m_isKinematic = true;
    body->m_useGravity = false;
    auto box = root->AddComponent<BoxCollider>();
    box->m_isTrigger = true;
    box->m_center = {0.0f, 0.5f, 0.3f};
    box->m_size = {0.5f, 1.0f, 1.2f};
    return object;
  }

  static std::shared_ptr<const LevelData> Level(std::vector<Engine::Ref<ConveyorObject>> queue, float spacing) {
    auto level = std::make_shared<LevelData>();
    for (const auto& t : queue) level->objectQueue.emplace_back(t);
    level->objectSpacing = spacing;
    return level;
  }

  /// Where the line's fixed pieces stand.
  struct Layout {
    Layout() {}
    float generatorX = 20.0f;
    float beamX = 0.0f;
    glm::vec3 teleport{10.0f, 5.0f, 3.0f};
    std::vector<glm::vec3> pipe{{0, -5, 0}, {4, -5, 0}, {4, -5, 8}};
  };

  /// The scene of the line: canvas, upgrade and level managers, generator with beam and teleport
  /// point, pipe, and the game manager (set up last, as its Init opens the start screen).
  void BuildLine(std::vector<std::shared_ptr<const LevelData>> levels, const Layout& layout = {}) {
    auto canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();

    upgrades = GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    auto levelObject = GameObject::Create("LevelManager");
    levelObject->SetActive(false);
    levelManager = levelObject->AddComponent<LevelManager>();
    levelManager->m_levelData = std::move(levels);
    levelObject->SetActive(true);

    auto beam = GameObject::Create("Beam");
    beam->GetTransform().SetPosition({layout.beamX, 0, 0});
    auto teleport = GameObject::Create("TeleportPoint");
    teleport->GetTransform().SetPosition(layout.teleport);
    auto generatorObject = GameObject::Create("Generator");
    generatorObject->GetTransform().SetPosition({layout.generatorX, 0, 0});
    generator = generatorObject->AddComponent<Generator>();
    generator->m_beam = beam;
    generator->m_teleportPoint = teleport;
    generator->m_goldenBonus = goldenBonus;

    auto pipeObject = GameObject::Create("Pipe");
    pipe = pipeObject->AddComponent<Pipepath>();
    for (glm::vec3 p : layout.pipe) {
      auto point = GameObject::Create("PipePoint");
      point->GetTransform().SetPosition(p);
      pipe->m_pathPoints.emplace_back(point);
    }

    auto managerObject = GameObject::Create("GameManager");
    managerObject->SetActive(false);
    auto manager = managerObject->AddComponent<GameManager>();
    manager->m_canvas = canvas;
    manager->m_generator = generator;
    manager->m_pipePath = pipe;
    managerObject->SetActive(true);
    gameManager = manager;
  }

  /// A static trigger volume with a tag, centred at `position`.
  static Ref<GameObject> Volume(const std::string& tag, glm::vec3 position, glm::vec3 size = {0.5f, 4.0f, 4.0f}) {
    auto volume = GameObject::Create(tag + "Volume");
    volume->SetTag(tag);
    volume->GetTransform().SetPosition(position);
    auto box = volume->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return volume;
  }

  /// A bullet: a dynamic sphere tagged "Bullet" flying without gravity.
  static Ref<GameObject> Bullet(glm::vec3 position, glm::vec3 velocity) {
    auto bullet = GameObject::Create("Bullet");
    bullet->SetTag(Cube::BULLET_TAG);
    bullet->GetTransform().SetPosition(position);
    bullet->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto rb = bullet->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(velocity);
    return bullet;
  }

  /// Every conveyor object on the line, in creation order.
  std::vector<Engine::Ref<ConveyorObject>> Objects() const { return Engine::World::Current().FindAllActive<ConveyorObject>(); }

  static void SetSizeLevel(int level) {
    Application::Preferences().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::SIZE), level);
  }

  /// Writes a file under the test's asset root ("Data/Levels/L.json", "Resources/Prefabs/X.json").
  void WriteAsset(const std::string& relativePath, const std::string& text) {
    std::filesystem::path file = m_assetRoot / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  std::shared_ptr<Material> goldenBonus = std::make_shared<Material>("GoldenBonus");
  Engine::Ref<UpgradeManager> upgrades;
  Engine::Ref<LevelManager> levelManager;
  Engine::Ref<Generator> generator;
  Engine::Ref<Pipepath> pipe;
  Ref<GameManager> gameManager;

private:
  void WriteScreen(const std::string& path, const std::string& type, int id) {
    std::filesystem::path file = m_assetRoot / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({ "root": { "id": "s", "name": ")" << type << R"(", "components": [ { "type": ")"
                        << type << R"(", "fields": { "m_screenID": )" << id << " } } ] } }";
  }

  std::optional<TestWorld> m_world;
  PhysicsWorld* m_physics = nullptr;
  TestSupport::TempDir m_assetRoot{"line-test"};
  std::vector<PlumekHaptics::Haptics::HapticType> m_haptics;
  RecordingAudio* m_audio = nullptr;
};

}  // namespace LineTest
