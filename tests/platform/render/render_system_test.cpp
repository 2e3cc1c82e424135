/*
 * Runs a RenderSystem inside a TestWorld and checks what one step draws, through the renderer's
 * statistics and the pixels left in the offscreen target. A test builds objects with a camera
 * tagged MainCamera, steps the world, then reads the result, which describes the latest frame. The
 * fixtures are layered: the base supplies the GL context, the next adds the world and the system,
 * and the last adds a temporary asset folder from which scenes and materials are loaded as JSON.
 */
#include "platform/render/render_system.h"

#include "platform/assets/assets.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/scene/transform.h"
#include "tests/platform/render/gl_test_context.h"

#include <fstream>

#include <gmock/gmock.h>

namespace Engine {
namespace {

// Puts a world around the inherited context. m_system points at a system the world holds, so it
// must not be used once TearDown has reset m_world.
class RenderSystemTest : public Testing::GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked about here before the context is used.
    if (IsSkipped() || HasFatalFailure()) return;
    m_world = std::make_unique<TestWorld>();
    // Keeps Screen in step with the offscreen target, as the tests expect camera conversions in
    // pixels of SIZE.
    Screen::SetSize(SIZE.x, SIZE.y);
    m_system = &m_world->AddSystem<RenderSystem>(m_context.get());
    ASSERT_TRUE(m_system->Init());
  }
  // The world goes first, because its render system was given a raw pointer to the context that
  // the base fixture holds.
  void TearDown() override { m_world.reset(); }

  // The position must not be the origin: the camera is turned towards that point and would have no
  // direction to face.
  Ref<GameObject> AddCamera(const glm::vec3& position) {
    auto go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition(position);
    go->GetTransform().LookAt({0, 0, 0});
    auto cam = go->AddComponent<Camera>();
    cam->m_backgroundColor = {0, 0, 0, 1};
    return go;
  }

  // The mesh may be any shape despite the name; the detail test starts with a sphere. Passing the
  // same mesh and material to several calls is what lets the renderer draw them together.
  Engine::Ref<MeshRenderer> AddCube(const glm::vec3& position, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        const glm::vec4& colour) {
    auto go = GameObject::Create("Cube");
    go->GetTransform().SetPosition(position);
    auto r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetMaterial(std::move(material));
    r->SetColor(colour);
    return r;
  }

  std::unique_ptr<TestWorld> m_world;
  RenderSystem* m_system = nullptr;
};

TEST_F(RenderSystemTest, DrawsEnabledRenderersOfActiveObjectsThroughTheMainCamera) {
  auto camera = AddCamera({0, 0, -4});
  auto cube = Mesh::Cube();
  auto flat = std::make_shared<Material>("Flat");
  flat->SetUnlit(true);
  auto centre = AddCube({0, 0, 0}, cube, flat, {0, 1, 0, 1});
  AddCube({1.2f, 0, 0}, cube, flat, {1, 0, 0, 1});
  auto off = AddCube({-1.2f, 0, 0}, cube, flat, {0, 0, 1, 1});
  off->SetEnabled(false);
  auto hidden = AddCube({0, 1.2f, 0}, cube, flat, {1, 1, 1, 1});
  hidden->GetGameObject().SetActive(false);

  m_world->Step();
  ASSERT_TRUE(m_system->RenderedLastFrame());
  // Of the four cubes, the disabled one and the one on an inactive object are left out. The other
  // two share a mesh and material and differ only in tint, so they are two instances in one call.
  EXPECT_EQ(m_system->GetRenderer().Stats().drawCalls, 1);
  EXPECT_EQ(m_system->GetRenderer().Stats().instances, 2);
  EXPECT_EQ(Centre(), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(Camera::Main(), camera->GetComponent<Camera>());
  // The component's conversions follow its transform: the cube at the origin is mid-screen.
  const glm::vec3 s = Camera::Main()->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, SIZE.x / 2.0f, 1e-3f);
  EXPECT_NEAR(s.y, SIZE.y / 2.0f, 1e-3f);
  // The z of a screen point is the distance in front of the camera, here from z = -4 to the
  // origin.
  EXPECT_NEAR(s.z, 4.0f, 1e-4f);

  Destroy(&centre->GetGameObject());
  hidden->GetGameObject().SetActive(true);
  m_world->Step(2);
  // Still two, but not the same two: the centre cube is destroyed, the one at y = 1.2 is active
  // again, and the disabled one stays out.
  EXPECT_EQ(m_system->GetRenderer().Stats().instances, 2);
  EXPECT_EQ(MeshRenderer::AllEnabled().size(), 2u);
}

// A sphere drawn with the triangles its size on screen needs: about 10 pixels across (a bullet)
// takes the coarsest stand-in, a large one the full mesh, and the switch restores the full mesh.
// A cylinder is judged by its thickness: a long thin rail takes the coarsest stand-in although its
// bounding sphere spans the screen, a short wide drum the full mesh.
TEST_F(RenderSystemTest, SmallSpheresAndThinCylindersDrawFewerTriangles) {
  AddCamera({0, 0, -4});
  auto sphere = Mesh::Sphere();
  auto cylinder = Mesh::Cylinder();
  ASSERT_EQ(sphere->DetailLevels().size(), 3u);
  ASSERT_EQ(cylinder->DetailLevels().size(), 3u);
  auto triangles = [](const Mesh& m) { return static_cast<int64_t>(m.Indices().size() / 3); };
  auto flat = std::make_shared<Material>("Flat");
  auto shape = AddCube({0, 0, 0}, sphere, flat, {1, 1, 1, 1});
  // One draw and the triangle count it must produce. With sized false, the choice by screen size
  // is switched off and the full mesh is expected at any scale.
  struct Case {
    std::shared_ptr<Mesh> mesh;
    glm::vec3 scale;
    bool sized;
    int64_t triangles;
  };
  // The cases run in order on one object, so each also shows that the previous choice does not
  // stick. The sphere at scale 0.08 draws 80 triangles in the first case and all 720 in the
  // fourth, where only the switch differs.
  const Case cases[] = {
      {sphere, glm::vec3(0.08f), true, triangles(sphere->ForScreenSize(1.0f))},
      {sphere, glm::vec3(0.6f), true, triangles(sphere->ForScreenSize(20.0f))},
      {sphere, glm::vec3(2.5f), true, triangles(*sphere)},
      {sphere, glm::vec3(0.08f), false, triangles(*sphere)},
      {cylinder, {0.05f, 3.0f, 0.05f}, true, triangles(cylinder->ForScreenSize(1.0f))},
      {cylinder, {3.0f, 0.2f, 3.0f}, true, triangles(*cylinder)},
      {cylinder, {0.05f, 3.0f, 0.05f}, false, triangles(*cylinder)},
  };
  for (const Case& c : cases) {
    shape->SetMesh(c.mesh);
    shape->GetTransform().SetLocalScale(c.scale);
    m_system->SetScreenSizedDetail(c.sized);
    m_world->Step();
    // The shape is the only thing drawn in this world, so the frame's total is its own triangle
    // count.
    EXPECT_EQ(m_system->GetRenderer().Stats().triangles, c.triangles) << c.mesh->Name() << " " << c.scale.x;
  }
  // The expected counts above come from the meshes themselves, so a mesh whose levels were all
  // alike would pass the loop. These fixed numbers rule that out.
  EXPECT_EQ(triangles(sphere->ForScreenSize(1.0f)), 80);
  EXPECT_EQ(triangles(*sphere), 720);
  EXPECT_EQ(triangles(cylinder->ForScreenSize(1.0f)), 32);
  EXPECT_EQ(triangles(*cylinder), 96);
}

TEST_F(RenderSystemTest, HeadlessDrawsOnlyFramesAskedFor) {
  AddCamera({0, 0, -4});
  m_system->SetRenderEveryFrame(false);
  m_world->Step();
  EXPECT_FALSE(m_system->RenderedLastFrame());
  // A request is used up by the next step; the step after it draws nothing again.
  m_system->RequestFrame();
  m_world->Step();
  EXPECT_TRUE(m_system->RenderedLastFrame());
  m_world->Step();
  EXPECT_FALSE(m_system->RenderedLastFrame());
}

TEST_F(RenderSystemTest, LineInLocalSpaceFollowsItsObjectAndOverlayPassesDrawLast) {
  AddCamera({0, 0, -4});
  auto go = GameObject::Create("Line");
  go->GetTransform().SetPosition({0, 1, 0});
  auto line = go->AddComponent<LineRenderer>();
  line->m_useWorldSpace = false;
  // The object stands at y = 1, so the local y of -1 lands on world y = 0. Read as world
  // positions, the points would put the line below the centre pixel checked later.
  line->SetPositions({{-3, -1, 0}, {3, -1, 0}});  // through the world origin
  line->m_startWidth = line->m_endWidth = 0.4f;
  line->m_startColor = line->m_endColor = {1, 1, 0, 1};
  // Two points make 0 and 1 the valid indices; setting index 2 throws instead of growing the line.
  EXPECT_THROW(line->SetPosition(2, {0, 0, 0}), IndexError);
  int passes = 0;
  // The pass refers to the local counter, so the world must not be stepped after this test body
  // has returned.
  m_system->AddOverlayPass([&](Renderer& r) {
    ++passes;
    r.AddQuad({{0, 0}, {10, 10}}, {{0, 0}, {1, 1}}, {1, 0, 1, 1});
  });
  m_world->Step();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(Centre(), glm::ivec4(255, 255, 0, 255));
  // The pixel lies inside the 10 x 10 quad at the bottom left, which shows only if the pass draws
  // after the scene has been cleared and drawn.
  EXPECT_EQ(Pixel(2, 2), glm::ivec4(255, 0, 255, 255));
}

class RenderAssetsTest : public RenderSystemTest {
protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_root = std::filesystem::temp_directory_path() / ("render_assets_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_root / "Resources/Materials");
    std::filesystem::create_directories(m_root / "Scenes");
    Assets::SetRoot(m_root);
    Assets::InstallSceneLoader(*m_world);
    // Scene files name their components by strings such as "MeshRenderer", so the types are
    // registered before a test loads a scene.
    RegisterRenderComponents();
  }
  void TearDown() override {
    RenderSystemTest::TearDown();
    std::filesystem::remove_all(m_root);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before anything loads it. It creates no folders and reports no failure, so the path must lie
  // in a folder made by SetUp.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(m_root / relative) << text; }
  std::filesystem::path m_root;
};

TEST_F(RenderAssetsTest, SceneRenderersShareOneMaterialPerPath) {
  // Both stripe colours are white, so the texture leaves the material's red unchanged and the
  // centre pixel can be compared exactly.
  Write("Resources/Materials/Red.json", R"({"name": "Red", "colour": "#FF0000", "unlit": true,
      "texture": {"stripes": {"size": 8, "count": 2, "a": [1, 1, 1, 1], "b": [1, 1, 1, 1]}}, "scale": [1, 2]})");
  Write("Scenes/Cubes.json", R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -4],
       "components": [{"type": "Camera", "fields": {"m_backgroundColor": [0, 0, 0, 1]}}]},
      {"name": "A", "components": [{"type": "MeshRenderer",
         "fields": {"m_mesh": "Builtin/Cube", "m_material": "Materials/Red"}}]},
      {"name": "B", "position": [0, 2, 0], "components": [{"type": "MeshRenderer",
         "fields": {"m_mesh": "Builtin/Cube", "m_material": "Materials/Red"}}]}]})");
  ASSERT_TRUE(m_world->LoadScene("Cubes"));
  m_world->Step();
  ASSERT_EQ(MeshRenderer::AllEnabled().size(), 2u);
  // Compares identity, not content: both objects name the same path and must get the same material
  // object.
  EXPECT_EQ(MeshRenderer::AllEnabled()[0]->GetMaterial(), MeshRenderer::AllEnabled()[1]->GetMaterial());
  EXPECT_EQ(MeshRenderer::AllEnabled()[0]->GetMaterial()->GetTextureScale(), glm::vec2(1, 2));
  EXPECT_EQ(m_system->GetRenderer().Stats().drawCalls, 1);
  EXPECT_EQ(Centre(), glm::ivec4(255, 0, 0, 255));
}

TEST_F(RenderAssetsTest, BadAssetsNameTheFileAndKey) {
  // The colour is valid, here as an array where Red.json uses a hex string, so the unknown key is
  // the only thing to complain about.
  Write("Resources/Materials/Bad.json", R"({"colour": [1, 0, 0, 1], "shiny": true})");
  Write("Resources/Materials/BadFlag.json", R"({"unlit": 1})");
  using ::testing::AllOf;
  using ::testing::HasSubstr;
  // A load that wrongly succeeds becomes "(loaded)", which contains none of the expected parts, so
  // the check fails with a readable message and Error() is not called on a good result.
  auto error = [](const auto& result) { return result ? std::string("(loaded)") : result.Error(); };
  EXPECT_THAT(error(RenderAssets::LoadMaterial("Materials/Bad")), AllOf(HasSubstr("Bad.json"), HasSubstr("\"shiny\"")));
  EXPECT_THAT(error(RenderAssets::LoadMaterial("Materials/BadFlag")), HasSubstr("\"unlit\""));
  EXPECT_THAT(error(RenderAssets::LoadMaterial("Materials/Missing")), HasSubstr("Materials/Missing"));
  EXPECT_THAT(error(RenderAssets::LoadMesh("Builtin/Torus")), HasSubstr("Builtin/Torus"));
  EXPECT_THAT(error(RenderAssets::LoadMesh("../outside.obj")), HasSubstr("leaves the asset folder"));
  // Loading a built-in mesh twice must give the same object, since the renderer can only group
  // instances of one mesh.
  EXPECT_EQ(RenderAssets::LoadMesh("Builtin/Cube").Value(), RenderAssets::LoadMesh("Builtin/Cube").Value());
}

}  // namespace
}  // namespace Engine
