#pragma once
// Shared pieces of the physics tests: a world stepping one physics step per frame, object
// builders and a component that records the callbacks it gets.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/testing/test_world.h"

namespace PhysicsTest {

using namespace Engine;

/// Records every trigger entry and contact start its object receives.
class Probe : public Component {
public:
  std::vector<std::string> contacts;   // "<own collider's object> <- <other object>"
  std::vector<std::string> triggers;   // other object names
  std::vector<Contact> contactData;
  bool destroyOwnObjectOnContact = false;
  std::vector<std::string>* journal = nullptr;  // outlives the probe

  void OnContactBegun(const Contact& contact) override {
    contacts.push_back(contact.collider->GetGameObject().Name() + " <- " + contact.otherObject->Name());
    if (journal != nullptr) journal->push_back(contacts.back());
    contactData.push_back(contact);
    if (destroyOwnObjectOnContact) DestroyImmediate(&GetGameObject());
  }
  void OnTriggerEntered(Collider& other) override { triggers.push_back(other.GetGameObject().Name()); }
};

/// Moves its object by a constant velocity every frame (through the transform).
class Mover : public Component {
public:
  glm::vec3 velocity{0.0f};
  void OnUpdate() override { GetTransform().Translate(velocity * Time::DeltaTime(), true); }
};

class Fixture : public ::testing::Test {
protected:
  static constexpr float STEP = 1.0f / 50.0f;
  TestWorld world{STEP};  // one physics step per frame
  PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();

  Ref<GameObject> Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                  Transform* parent = nullptr) {
    auto object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
  }
  Ref<GameObject> Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f, Transform* parent = nullptr) {
    auto object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    object->AddComponent<SphereCollider>()->SetRadius(radius);
    return object;
  }
  static Engine::Ref<Rigidbody> Body(const Ref<GameObject>& object, bool kinematic = false, bool gravity = true, float mass = 1.0f) {
    auto rb = object->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    rb->SetKinematic(kinematic);
    return rb;
  }
  static Engine::Ref<Probe> AddProbe(const Ref<GameObject>& object) { return object->AddComponent<Probe>(); }
  void Steps(int n) { world.Step(n); }
};

}  // namespace PhysicsTest
