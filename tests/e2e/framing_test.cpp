// What the main camera of the shipped game scene shows on phone and desktop shapes: the belts
// with their objects fill a good part of a portrait screen, the glass pipe lies below the HUD's top
// bars and the cannon shows above the upgrade buttons on every shape, and the aim marker stays on
// screen however far the finger drags. The figures of each shape are printed, so a change of the camera, the pipe or
// the HUD shows what it did to the picture.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/setup.h"
#include "game/conveyor_object.h"
#include "game/shooter.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_context.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  int width, height;
  bool portrait;  // the shapes the game is laid out for: phones held upright
  int notch = 0, homeBar = 0;  // pixels the safe area leaves at the top and the bottom
  std::string Name() const {
    return std::to_string(width) + " x " + std::to_string(height) +
           (notch + homeBar > 0 ? " insets " + std::to_string(notch) + "," + std::to_string(homeBar) : "");
  }
};
// Phones held upright (the reference shape, a tall one, one with a notch and a home bar) and a
// wide desktop window.
const Shape SHAPES[] = {{720, 1280, true}, {1080, 2400, true}, {720, 1280, true, 88, 68}, {1280, 720, false}};

// The world positions of the mesh vertices under `root` (inactive ones too): what can show.
std::vector<glm::vec3> PointsOf(Engine::GameObject& root) {
  std::vector<glm::vec3> points;
  for (const auto& renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    const auto& mesh = renderer->GetMesh();
    if (!mesh) continue;
    for (const Engine::Vertex& vertex : mesh->Vertices())
      points.push_back(renderer->GetTransform().TransformPoint(vertex.position));
  }
  return points;
}

// Screen rows (pixels from the top) that a set of world points covers.
struct Rows {
  float top = std::numeric_limits<float>::max(), bottom = -std::numeric_limits<float>::max();
  void Add(const Engine::Camera& camera, const glm::vec3& world) {
    const float row = static_cast<float>(Engine::Screen::Height()) - camera.WorldToScreenPoint(world).y;
    top = std::min(top, row), bottom = std::max(bottom, row);
  }
  void Add(const Rows& other) { top = std::min(top, other.top), bottom = std::max(bottom, other.bottom); }
  float Span() const { return bottom - top; }
};

// The shipped game scene running in a headless world at one screen shape.
class SceneAt {
public:
  explicit SceneAt(const Shape& shape) : m_data("framing-test") {
    Engine::Application::SetDataPath(m_data.Path());
    Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    App::RegisterComponentTypes();
    EXPECT_TRUE(App::AddSystems(m_world, m_context));
    Engine::Screen::SetSize(shape.width, shape.height);
    Engine::Screen::SetSafeArea({{0.0f, static_cast<float>(shape.homeBar)},
                                 {static_cast<float>(shape.width), static_cast<float>(shape.height - shape.notch - shape.homeBar)}});
    Engine::Assets::InstallSceneLoader(m_world);
    EXPECT_TRUE(m_world.LoadScene("Game"));
    m_world.Step(3);  // the start screen (the HUD) is open and laid out
  }
  Engine::TestWorld& World() { return m_world; }
  Engine::Camera& Camera() { return Engine::Camera::Main().Checked(); }
  Rows RowsOf(const std::string& name) {
    Rows rows;
    Engine::Ref<Engine::GameObject> object = m_world.Find(name);
    EXPECT_TRUE(object) << name;
    if (object)
      for (const glm::vec3& corner : PointsOf(*object)) rows.Add(Camera(), corner);
    return rows;
  }
  // Rows of a HUD element's rectangle.
  Rows HudRows(const std::string& name) {
    Rows rows;
    Engine::Ref<Engine::GameObject> object = m_world.Find(name);
    EXPECT_TRUE(object) << name;
    if (!object) return rows;
    const Engine::Rect rect = object->GetComponent<Engine::RectTransform>().Checked().ScreenRect();
    const float height = static_cast<float>(Engine::Screen::Height());
    rows.top = height - rect.Max().y, rows.bottom = height - rect.Min().y;
    return rows;
  }

private:
  Engine::TestWorld m_world;
  Engine::RenderContext m_context;
  TestSupport::TempDir m_data;
  Engine::LogCapture m_log;
};

TEST(FramingTest, TheBeltsFillAThirdOfAPhoneScreenBetweenTheHudBarsWithThePipeAndTheCannonInSight) {
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.Name());
    SceneAt scene(shape);
    const float height = static_cast<float>(shape.height);
    Rows belts = scene.RowsOf("Forward Belt");
    belts.Add(scene.RowsOf("Return Lane"));

    // Each object standing on either lane, at the arch: the tallest sets the top of the line.
    const float frontHeight = scene.World().Find("Generator").Checked().GetTransform().Position().y;
    const float backLane = scene.World().Find("Teleport Point").Checked().GetTransform().Position().z;
    Rows withObjects = belts;
    std::vector<float> fills;
    for (const auto& entry : fs::directory_iterator(CONVEYOR_SOURCE_DIR "/assets/Resources/Prefabs/Objects")) {
      auto made = Engine::Assets::LoadTemplate("Prefabs/Objects/" + entry.path().stem().string());
      ASSERT_TRUE(made) << entry.path() << ": " << made.Error();
      for (glm::vec3 at : {glm::vec3{0.0f, frontHeight, 0.0f}, glm::vec3{0.0f, ConveyorObject::RETURN_HEIGHT, backLane}}) {
        auto object = scene.World().Instantiate(**made, at, glm::quat(1, 0, 0, 0));
        Rows one = belts;
        for (const glm::vec3& corner : PointsOf(*object)) one.Add(scene.Camera(), corner);
        Engine::DestroyImmediate(object.Get());
        withObjects.Add(one);
        fills.push_back(one.Span() / height);
      }
    }
    std::sort(fills.begin(), fills.end());

    Rows topBars = scene.HudRows("TopBar");
    for (const char* bar : {"CubeCounters", "RocketBar", "RocketButton"}) topBars.Add(scene.HudRows(bar));
    const Rows buttons = scene.HudRows("UpgradeButtons");
    const Rows pipe = scene.RowsOf("Pipe"), cannon = scene.RowsOf("Cannon");
    std::cout << shape.Name() << ": belts rows " << belts.top << "-" << belts.bottom << " ("
              << 100.0f * belts.Span() / height << " %), with objects " << 100.0f * fills.front() << "-"
              << 100.0f * fills.back() << " % (median " << 100.0f * fills[fills.size() / 2] << " %); HUD bars end at row "
              << topBars.bottom << ", pipe rows " << pipe.top << "-" << pipe.bottom << ", cannon rows " << cannon.top
              << "-" << cannon.bottom << ", buttons from row " << buttons.top << "\n";
    // A landscape window leaves the line a low band between the HUD's bars, and the camera backs
    // away to fit it there.
    if (shape.portrait && shape.notch + shape.homeBar == 0) {
      EXPECT_GE(belts.Span() / height, 0.30f) << "the belts alone, without any object";
    }
    EXPECT_GE(pipe.top, topBars.bottom) << "the pipe's top under the HUD's bars";
    EXPECT_GE(belts.top, topBars.bottom);
    EXPECT_LE(withObjects.bottom, buttons.top);
    EXPECT_LE(cannon.top, buttons.top - 0.05f * height) << "the cannon shows above the upgrade buttons";
    EXPECT_GE(cannon.top, belts.bottom) << "the cannon stands before the front belt";
  }
}

TEST(FramingTest, ADragOfThreeScreenWidthsInAnyDirectionKeepsTheMarkerInItsBoxAndOnScreen) {
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.Name());
    SceneAt scene(shape);
    Engine::Ref<Engine::GameObject> cannon = scene.World().Find("Cannon");
    ASSERT_TRUE(cannon);
    Shooter& shooter = cannon->GetComponent<Shooter>().Checked();
    Engine::GameObject& marker = shooter.m_target.Checked();
    const float radius = 0.5f * marker.GetTransform().GetChild(0).LocalScale().x;  // the dot
    const glm::vec2 centre{0.5f * static_cast<float>(shape.width), 0.5f * static_cast<float>(shape.height)};
    const float reach = 3.0f * static_cast<float>(shape.width);
    const glm::vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                    {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    for (glm::vec2 dir : directions) {
      SCOPED_TRACE(testing::Message() << "direction (" << dir.x << ", " << dir.y << ")");
      Engine::Input::QueueDown(0, centre);
      scene.World().Step(1);
      for (int i = 1; i <= 6; ++i) {
        Engine::Input::QueueMove(0, centre + dir * (reach * static_cast<float>(i) / 6.0f));
        scene.World().Step(1);
        const glm::vec3 m = marker.GetTransform().Position();
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(m, shooter.m_aimMin - 1e-4f)) &&
                    glm::all(glm::lessThanEqual(m, shooter.m_aimMax + 1e-4f)))
            << "marker at (" << m.x << ", " << m.y << ", " << m.z << ")";
        // The whole dot, seen from the camera at rest (a rocket's shake is not running).
        for (glm::vec3 edge : {glm::vec3{-radius, 0, 0}, glm::vec3{radius, 0, 0}, glm::vec3{0, -radius, 0},
                               glm::vec3{0, radius, 0}}) {
          const glm::vec3 seen = scene.Camera().WorldToViewportPoint(m + edge);
          EXPECT_TRUE(seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f && seen.z > 0.0f)
              << "the dot's edge at viewport (" << seen.x << ", " << seen.y << ")";
        }
      }
      // At the view's edge as at the box's, turning back a tenth of the width moves the marker one
      // unit back at once.
      const glm::vec3 atEdge = marker.GetTransform().Position();
      Engine::Input::QueueMove(0, centre + dir * reach - dir * (0.1f * static_cast<float>(shape.width)));
      scene.World().Step(1);
      const glm::vec3 back = marker.GetTransform().Position() - atEdge;
      EXPECT_NEAR(back.x, -dir.x, 1e-3f);
      EXPECT_NEAR(back.y, -dir.y, 1e-3f);
      Engine::Input::QueueUp(0);
      scene.World().Step(1);
    }
  }
}

}  // namespace
