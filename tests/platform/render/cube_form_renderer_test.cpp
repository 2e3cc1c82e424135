#include "platform/render/cube_form_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Engine {
namespace {

constexpr glm::ivec2 FRAME{240, 320};
constexpr float PITCH = 0.16f, SIZE = 0.144f;  // the gaps between cubes of the game's forms

// How far two frames are apart: the share of pixels whose largest channel difference exceeds 24.
double DifferentShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 1.0;
  size_t different = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
    if (d > 24) ++different;
  }
  return static_cast<double>(different) / static_cast<double>(a.size() / 4);
}

class CubeFormRendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_context = std::make_unique<RenderContext>();
    if (Status s = m_context->Open({.headless = true, .size = FRAME}); !s) GTEST_SKIP() << s.Error();
    m_world = std::make_unique<TestWorld>();
    m_system = &m_world->AddSystem<RenderSystem>(m_context.get());
    ASSERT_TRUE(m_system->Init());
    auto camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({1.3f, 1.4f, 1.9f});
    camera->GetTransform().LookAt({0.25f, 0.2f, 0.15f});
    camera->AddComponent<Camera>()->m_backgroundColor = {0.55f, 0.7f, 0.9f, 1};
    m_red = std::make_shared<Material>("Red", glm::vec4(0.85f, 0.15f, 0.1f, 1));
    m_white = std::make_shared<Material>("White", glm::vec4(0.9f, 0.9f, 0.9f, 1));
    m_gold = std::make_shared<Material>("Gold", glm::vec4(1.0f, 0.8f, 0.2f, 1));
    // A form of 4 x 3 x 3 cubes in two materials with a notch, under a moved and turned object.
    m_form = GameObject::Create("Voxels");
    m_form->GetTransform().SetPosition({0.0f, 0.05f, 0.0f});
    m_form->GetTransform().SetRotation(glm::quat(glm::vec3(0.0f, 0.3f, 0.0f)));
    m_box = Mesh::Cube();
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
          if (x == 3 && y == 2) continue;
          auto cube = GameObject::Create("Cube");
          cube->GetTransform().SetParent(&m_form->GetTransform(), false);
          cube->GetTransform().SetLocalPosition(glm::vec3(x, y, z) * PITCH);
          cube->GetTransform().SetLocalScale(glm::vec3(SIZE));
          auto r = cube->AddComponent<MeshRenderer>();
          r->SetMesh(m_box);
          r->SetMaterial(y == 2 ? m_red : m_white);
          m_cubes.push_back(r);
        }
    m_form->AddComponent<CubeFormRenderer>();
  }
  void TearDown() override { m_world.reset(); }

  CubeFormRenderer& Form() { return *m_form->GetComponent<CubeFormRenderer>(); }

  // One frame drawn as the form's surface and the same frame cube by cube.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> BothWays() {
    m_system->SetDrawCubeForms(true);
    m_world->Step();
    m_formCalls = m_system->GetRenderer().Stats().drawCalls;
    std::vector<uint8_t> merged = m_context->ReadPixels();
    m_system->SetDrawCubeForms(false);
    m_world->Step();
    m_cubeCalls = m_system->GetRenderer().Stats().instances;
    std::vector<uint8_t> single = m_context->ReadPixels();
    m_system->SetDrawCubeForms(true);
    return {merged, single};
  }

  std::unique_ptr<RenderContext> m_context;
  std::unique_ptr<TestWorld> m_world;
  RenderSystem* m_system = nullptr;
  std::shared_ptr<Material> m_red, m_white, m_gold;
  std::shared_ptr<Mesh> m_box;
  Ref<GameObject> m_form;
  std::vector<Ref<MeshRenderer>> m_cubes;
  int m_formCalls = 0, m_cubeCalls = 0;
};

TEST_F(CubeFormRendererTest, SurfaceLooksLikeTheCubesDrawnOneByOne) {
  auto [merged, single] = BothWays();
  EXPECT_EQ(Form().CubeCount(), 33);
  EXPECT_EQ(m_formCalls, 2);  // one mesh per material
  EXPECT_EQ(m_cubeCalls, 33);
  EXPECT_LT(DifferentShare(merged, single), 0.01);
  // A frame without the form differs a lot: the comparison can tell.
  m_form->SetActive(false);
  m_world->Step();
  EXPECT_GT(DifferentShare(m_context->ReadPixels(), single), 0.05);
}

TEST_F(CubeFormRendererTest, ReleasedMovedAndRecolouredCubesShowInTheSameFrame) {
  m_world->Step();
  // Knocked loose: out of the surface at once and drawn on its own where it flies.
  ASSERT_TRUE(Form().Release(*m_cubes[0]));
  EXPECT_FALSE(Form().Release(*m_cubes[0]));
  m_cubes[0]->GetTransform().SetLocalPosition({0.3f, 0.9f, 0.6f});
  // Handed away: under another parent.
  m_cubes[5]->GetTransform().SetParent(nullptr, true);
  m_cubes[5]->GetTransform().SetPosition({-0.5f, 0.2f, 0.5f});
  // Gone, hidden, and a golden one.
  DestroyImmediate(&m_cubes[7]->GetGameObject());
  m_cubes[9]->SetEnabled(false);
  m_cubes[14]->SetMaterial(m_gold);
  auto [merged, single] = BothWays();
  EXPECT_EQ(Form().CubeCount(), 29);
  EXPECT_EQ(m_formCalls, 3 + 1);  // three materials in the surface, the two white cubes on their own
  EXPECT_LT(DifferentShare(merged, single), 0.01);
  EXPECT_FALSE(m_cubes[0]->InCubeForm());
  EXPECT_TRUE(m_cubes[14]->InCubeForm());
  // Every cube golden, as a bonus object's form turns.
  for (const Ref<MeshRenderer>& r : m_cubes)
    if (r) r->SetMaterial(m_gold);
  auto [gold, goldSingle] = BothWays();
  EXPECT_EQ(m_formCalls, 1 + 1);
  EXPECT_LT(DifferentShare(gold, goldSingle), 0.01);
}

TEST_F(CubeFormRendererTest, DisabledFormHandsItsCubesBackAndRebuildsWhenEnabled) {
  m_world->Step();
  EXPECT_TRUE(m_cubes[3]->InCubeForm());
  Form().SetEnabled(false);
  EXPECT_FALSE(m_cubes[3]->InCubeForm());
  m_world->Step();
  EXPECT_EQ(m_system->GetRenderer().Stats().instances, 33);
  Form().SetEnabled(true);
  m_world->Step();
  EXPECT_TRUE(m_cubes[3]->InCubeForm());
  EXPECT_EQ(Form().CubeCount(), 33);
}

}  // namespace
}  // namespace Engine
