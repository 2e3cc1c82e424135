// The generated object templates, loaded as the game loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/register.h"
#include "platform/animation/animation_system.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "tools/object_builder.h"

namespace {

TEST(GeneratedObjects, EveryTemplateLoadsWithItsCubesListedAndColoured) {
  Engine::TestWorld world;
  // Templates refer to component types by name, so the registrations have to run before the first
  // template loads.
  Engine::RegisterAnimationComponents();
  Engine::RegisterPhysicsComponents();
  Engine::RegisterRenderComponents();
  RegisterGameComponents();
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  auto layers = Engine::Assets::ReadJson(CONVEYOR_SOURCE_DIR "/assets/Settings/Physics.json");
  ASSERT_TRUE(layers) << layers.Error();
  Engine::PhysicsSettings physics;
  ASSERT_TRUE(Engine::PhysicsSettings::FromJson(*layers, physics));
  world.AddSystem<Engine::PhysicsWorld>(physics);
  // Templates name their layers, and this resolver turns those names into numbers, so it is set
  // before the loop loads anything.
  Engine::Assets::SetLayerResolver([](const std::string& name) { return Engine::LayerMask::NameToLayer(name); });
  const std::set<std::string> colours = {"Red", "Blue", "Grey", "White", "Black"};
  int objects = 0;
  // The descriptions drive the test: each entry's stem, such as "Crate" for "Crate.json", must
  // have a template of the same name under Prefabs/Objects. A description whose template was not
  // generated therefore fails here.
  for (const auto& entry : std::filesystem::directory_iterator(CONVEYOR_SOURCE_DIR "/tools/objects")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto root = Engine::Assets::LoadTemplate("Prefabs/Objects/" + name);
    ASSERT_TRUE(root) << root.Error();
    auto object = (*root)->GetComponent<ConveyorObject>();
    // The ASSERT lines guard the dereferences after them and end the whole test, so later objects
    // go unchecked after such a failure. SCOPED_TRACE adds the object's name to the message.
    ASSERT_NE(object, nullptr);
    // The object's trigger meets the machines' volumes; loose cubes and bullets pass through it
    // and through the machines' volumes without a pair for the physics to test.
    const int objectLayer = (*root)->Layer();
    const int machine = Engine::LayerMask::NameToLayer("Machine");
    EXPECT_TRUE(physics.Collide(objectLayer, machine));
    for (const char* passing : {"FreeCube", "Bullet"}) {
      EXPECT_FALSE(physics.Collide(objectLayer, Engine::LayerMask::NameToLayer(passing))) << passing;
      EXPECT_FALSE(physics.Collide(machine, Engine::LayerMask::NameToLayer(passing))) << passing;
    }
    const auto& cubes = object->m_cubes;
    // The same limits bound BuildTemplate's output, so a template made under other limits shows up
    // here.
    EXPECT_GE(cubes.size(), static_cast<size_t>(Tools::MIN_CUBES));
    EXPECT_LE(cubes.size(), static_cast<size_t>(Tools::MAX_CUBES));
    int counted = 0;
    for (const auto& cube : cubes) {
      ASSERT_NE(cube.Get(), nullptr);
      // The link must hold both ways: the object lists the cube and the cube points back to the
      // object.
      EXPECT_EQ(cube->m_parent.Get(), object);
      EXPECT_EQ(cube->GetGameObject().Tag(), "Cube");
      EXPECT_EQ(cube->GetGameObject().Layer(), Engine::LayerMask::NameToLayer("RidingCube"));
      auto renderer = cube->GetGameObject().GetComponent<Engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      // The colour counters read the material's name up to its first "_".
      const std::string material = renderer->GetMaterial()->Name();
      // "Red_Dark" counts as "Red". A name without "_" is compared whole, because find gives npos
      // and substr then takes everything.
      if (colours.count(material.substr(0, material.find('_')))) ++counted;
    }
    EXPECT_GT(counted, 0) << "no cube of a counted colour";
    ++objects;
  }
  // Without this floor an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(objects, 8);
}

}  // namespace
