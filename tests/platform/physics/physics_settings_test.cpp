/*
 * Checks the physics settings from three sides: reading them from JSON, putting them into a
 * running world, and the component fields that designers and templates depend on. FromJson writes
 * over a settings value that already holds the defaults, and on failure leaves it as it was.
 * SetSettings then makes the layer names and the step length live, after which LayerMask, Time and
 * GameObject::SetLayer answer from them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "physics_fixture.h"
#include "platform/scene/component_type.h"

namespace PhysicsTest {
namespace {

TEST(PhysicsSettingsTest, DefaultTableAndJsonOverIt) {
  PhysicsSettings s;
  EXPECT_EQ(s.NameToLayer("Default"), 0);
  EXPECT_EQ(s.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(s.NameToLayer("FreeCube"), 8);
  EXPECT_EQ(s.NameToLayer(""), -1);
  EXPECT_FLOAT_EQ(s.fixedStep, 1.0f / 50.0f);

  // Pairs under "ignore" may use names or numbers, and names are looked up in the table of the
  // same text: FreeCube is 9 here, not the default 8. The pair [9, 9] stops a layer from colliding
  // with itself.
  auto json = nlohmann::json::parse(R"({
    "layers": {"0": "Default", "2": "Ignore Raycast", "9": "FreeCube", "10": "Belt"},
    "ignore": [["FreeCube", "Belt"], [9, 9]],
    "gravity": [0, -20, 0], "fixedStep": 0.01, "maxStepsPerFrame": 4 })");
  Status status = PhysicsSettings::FromJson(json, s);
  ASSERT_TRUE(status) << status.Error();
  EXPECT_EQ(s.NameToLayer("FreeCube"), 9);
  EXPECT_EQ(s.NameToLayer("Water"), -1) << "a layer table replaces the old one";
  // A pair is listed once but must count in both directions.
  EXPECT_FALSE(s.Collide(9, 10));
  EXPECT_FALSE(s.Collide(10, 9));
  EXPECT_FALSE(s.Collide(9, 9));
  EXPECT_TRUE(s.Collide(0, 9));
  EXPECT_EQ(s.gravity.y, -20.0f);
  EXPECT_EQ(s.maxStepsPerFrame, 4);
}

TEST(PhysicsSettingsTest, BadJsonNamesTheFaultAndChangesNothing) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Every text is well-formed JSON, so the parse in the loop succeeds and the fault is in the
  // content. Layer 32 is refused because a layer is one bit of a 32-bit mask, numbered 0 to 31.
  const Case cases[] = {
      {R"([1, 2])", "expected an object"},
      {R"({"layer": {}})", "unknown key \"layer\""},
      {R"({"layers": {"32": "Too far"}})", "layers: \"32\" is not a layer number"},
      {R"({"layers": {"x": "Bad"}})", "layers: \"x\""},
      {R"({"layers": {"3": "A", "4": "A"}})", "used twice"},
      {R"({"layers": {"3": 7}})", "layers.3: expected a name"},
      {R"({"ignore": [["Default", "Nowhere"]]})", "ignore[0]: no layer named \"Nowhere\""},
      {R"({"ignore": [["Default"]]})", "ignore[0]: expected a pair"},
      {R"({"fixedStep": 0})", "fixedStep"},
      {R"({"maxStepsPerFrame": 0.5})", "maxStepsPerFrame"},
      {R"({"gravity": [0, "down", 0]})", "gravity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    PhysicsSettings s;
    // Differs from the default of 0.02, so both a partly applied text and a reset to the defaults
    // would be noticed.
    s.fixedStep = 0.03f;
    Status status = PhysicsSettings::FromJson(nlohmann::json::parse(c.json), s);
    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(c.fault), std::string::npos) << status.Error();
    // A starts-with test: rfind from 0 can match at the very beginning alone.
    EXPECT_EQ(status.Error().rfind("physics settings: ", 0), 0u);
    EXPECT_FLOAT_EQ(s.fixedStep, 0.03f);
    EXPECT_EQ(s.NameToLayer("FreeCube"), 8);
  }
}

class PhysicsWorldSettingsTest : public Fixture {};

TEST_F(PhysicsWorldSettingsTest, SettingsSetTheEngineStepAndTheLiveLayerNames) {
  PhysicsSettings s;
  // Moves the name from 8 to 12; clearing the old slot keeps it from being listed twice.
  s.layerNames[8] = "";
  s.layerNames[12] = "FreeCube";
  s.fixedStep = 0.01f;
  s.maxStepsPerFrame = 3;
  physics.SetSettings(s);
  EXPECT_EQ(LayerMask::NameToLayer("FreeCube"), 12);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // The unknown name adds no bit and raises no error, leaving bits 0 and 12.
  EXPECT_EQ(LayerMask::GetMask({"Default", "FreeCube", "Nothing"}), (1u << 0) | (1u << 12));
  EXPECT_FLOAT_EQ(Time::FixedStep(), 0.01f);
  // 0.5 s at 0.01 s a step; maxStepsPerFrame cuts the 50 down to 3.
  world.Frame(0.5f);  // would ask for 50 steps
  EXPECT_EQ(world.PhysicsStepsLastFrame(), 3);
}

TEST_F(PhysicsWorldSettingsTest, ObjectsTakeLayersByTheLiveTablesNames) {
  RegisterPhysicsComponents();
  PhysicsSettings s;
  s.layerNames[12] = "Belt";
  physics.SetSettings(s);
  auto object = GameObject::Create("Cube");
  object->SetLayer("Belt");
  EXPECT_EQ(object->Layer(), 12);
  // Slot 12 was added to the default table, which still has this name at 8.
  object->SetLayer("FreeCube");
  EXPECT_EQ(object->Layer(), 8);
  // A misspelt name throws, unlike in GetMask, where it is passed over.
  EXPECT_THROW(object->SetLayer("Free Cube"), ArgumentError);
}

TEST_F(PhysicsWorldSettingsTest, ComponentsAreRegisteredWithTheirDesignerFields) {
  RegisterPhysicsComponents();
  // An unregistered type gives an empty list, so the comparison fails with a readable message
  // instead of following a null pointer.
  auto names = [](const char* type) {
    std::vector<std::string> fields;
    const ComponentType* t = ComponentRegistry::Find(type);
    if (t != nullptr)
      for (const FieldInfo& f : t->fields) fields.push_back(f.name);
    return fields;
  };
  // The order of the fields is compared too; for the colliders the two they share come before
  // their own.
  EXPECT_EQ(names("Rigidbody"), (std::vector<std::string>{"m_mass", "m_isKinematic", "m_useGravity", "m_continuous"}));
  EXPECT_EQ(names("BoxCollider"), (std::vector<std::string>{"m_center", "m_isTrigger", "m_size"}));
  EXPECT_EQ(names("SphereCollider"), (std::vector<std::string>{"m_center", "m_isTrigger", "m_radius"}));
  EXPECT_EQ(names("MeshCollider"), (std::vector<std::string>{"m_center", "m_isTrigger", "m_convex", "m_mesh"}));
}

TEST_F(PhysicsWorldSettingsTest, InstantiatedTemplateCopiesBodyAndColliderFields) {
  auto templ = world.CreateTemplateObject("Bullet");
  auto rb = templ->AddComponent<Rigidbody>();
  // Values unlike those a new body starts with, so a copy that lost them would be noticed.
  rb->m_mass = 3.0f;
  rb->m_useGravity = false;
  auto sphere = templ->AddComponent<SphereCollider>();
  sphere->m_radius = 0.1f;
  EXPECT_EQ(physics.BulletObjectCount(), 0u) << "templates stay out of the world";
  auto copy = world.Instantiate(*templ, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
  // Body and collider together make one Bullet object.
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 3.0f);
  // Ten steps are 0.2 s, enough for a body under gravity to leave y 5 visibly.
  world.Step(10);
  EXPECT_FLOAT_EQ(copy->GetTransform().Position().y, 5.0f) << "gravity off came along";
}

}  // namespace
}  // namespace PhysicsTest
