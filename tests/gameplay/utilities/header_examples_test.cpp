// The usage blocks at the top of the gameplay utility headers, compiled and run as they are written
// there. Each block sits verbatim between BEGIN and END markers naming its header; only the
// scaffolding around it (the objects and values a block takes as given) is added here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gameplay/utilities/camera_band_fit.h"
#include "gameplay/utilities/canvas_positioning_extensions.h"
#include "gameplay/utilities/math_helper.h"
#include "gameplay/utilities/pool.h"
#include "gameplay/utilities/scene_helper.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/testing/test_world.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(UtilitiesHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/utilities/header_examples_test.cpp", "gameplay/utilities"),
            std::vector<std::string>{});
}

TEST(UtilitiesHeaderExamplesTest, MapFloatClampedGivesAPercentageWithinItsBounds) {
  const float maxHealth = 80.0f;
  for (const auto& [health, expected] : {std::pair{20.0f, 25.0f}, {100.0f, 100.0f}, {-5.0f, 0.0f}}) {
    // BEGIN math_helper.h
    float percent = MathHelper::MapFloatClamped(health, 0.0f, maxHealth, 0.0f, 100.0f);
    // END math_helper.h
    EXPECT_FLOAT_EQ(percent, expected) << health;
  }
}

TEST(UtilitiesHeaderExamplesTest, CameraBandFitBacksAWideScreensCameraAwayUntilTheBoxFitsBetweenTheBars) {
  Engine::TestWorld world;
  Engine::Screen::SetSize(1280, 720);
  auto canvasObject = Engine::GameObject::Create("HUD");
  canvasObject->AddComponent<Engine::RectTransform>();
  Engine::Ref<Engine::Canvas> hud = canvasObject->AddComponent<Engine::Canvas>();
  auto eye = Engine::GameObject::Create("Camera");
  eye->GetTransform().SetPosition({0.0f, 16.5f, -8.0f});
  eye->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3{60.0f, 0.0f, 0.0f})));
  Engine::Ref<Engine::Camera> camera = eye->AddComponent<Engine::Camera>();
  // BEGIN camera_band_fit.h
  auto fit = camera->GetGameObject().AddComponent<PlumekGameplay::CameraBandFit>();
  fit->m_boxMin = {-1.0f, 0.1f, -3.2f};  // what must show: the pipe down to the cannon
  fit->m_boxMax = {1.0f, 2.6f, 5.6f};
  fit->m_canvas = hud;                   // its scale turns the insets into pixels
  fit->m_topInset = 242.0f;              // canvas units under the top bars
  fit->m_bottomInset = 250.0f;           // and over the bottom buttons
  // END camera_band_fit.h
  world.Step();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{i & 1 ? 1.0f : -1.0f, i & 2 ? 2.6f : 0.1f, i & 4 ? 5.6f : -3.2f};
    const float row = 720.0f - camera->WorldToScreenPoint(corner).y;
    EXPECT_TRUE(row > 242.0f - 0.5f && row < 470.0f + 0.5f) << "corner " << i << " at row " << row;
  }
}

struct Bullet : Engine::Component {};

TEST(UtilitiesHeaderExamplesTest, PoolHandsOutAnActiveCopyAndTakesItBackInactive) {
  Engine::TestWorld world;
  auto source = Engine::World::Current().CreateTemplateObject("Bullet");
  auto bulletTemplate = source->AddComponent<Bullet>();
  auto holder = Engine::GameObject::Create("Holder");
  // BEGIN pool.h
  PlumekGameplay::Pool pool(true, bulletTemplate, 8, &holder->GetTransform());
  Engine::Ref<Bullet> b = pool.GetElement<Bullet>();  // active, under the default parent (null when a
                                                       // fixed-size pool is empty)
  // END pool.h
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->GetGameObject().ActiveSelf());
  EXPECT_EQ(b->GetTransform().Parent(), &holder->GetTransform());
  // BEGIN pool.h (return)
  pool.ReturnElement(b);                               // back under the default parent, inactive
  // END pool.h (return)
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
  EXPECT_EQ(pool.IdleCount(), 8u);
}

// The scene block, in the start-up step it belongs to.
bool OpenToolkit() {
  // BEGIN scene_helper.h
  if (!PlumekGameplay::SceneHelper::LoadSceneByName("Toolkit", Engine::LoadSceneMode::ADDITIVE)) return false;
  // END scene_helper.h
  return true;
}

TEST(UtilitiesHeaderExamplesTest, SceneHelperLoadsAServedSceneAndReportsAMissingOne) {
  Engine::TestWorld world;
  const std::filesystem::path previousRoot = Engine::Assets::Root();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("scene_examples_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Scenes");
  Engine::Assets::SetRoot(root);
  EXPECT_FALSE(OpenToolkit()) << "no scene file";
  std::ofstream(root / "Scenes/Toolkit.json") << R"({"objects": []})";
  world.AddScene("Toolkit", [] { return std::vector<Engine::Ref<Engine::GameObject>>{Engine::World::Current().CreateDetached("Panel")}; });
  EXPECT_TRUE(OpenToolkit());
  world.Step(1);
  EXPECT_TRUE(world.Find("Panel"));
  Engine::Assets::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
}

TEST(UtilitiesHeaderExamplesTest, WorldPointInFrontOfTheMainCameraLandsAtTheCanvasCentre) {
  Engine::TestWorld world;
  Engine::Screen::SetSize(720, 1280);
  auto cameraObject = Engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Engine::Camera>();
  auto canvasObject = Engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::RectTransform>();
  auto canvas = canvasObject->AddComponent<Engine::Canvas>();
  auto coinObject = Engine::GameObject::Create("Coin");
  coinObject->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  const Engine::Transform& coin = coinObject->GetTransform();
  // BEGIN canvas_positioning_extensions.h
  glm::vec3 p = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, coin.Position());
  // END canvas_positioning_extensions.h
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace HeaderExamples
