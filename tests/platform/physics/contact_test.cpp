/*
 * Runs small scenes through the physics world and checks which contact and trigger callbacks reach
 * which objects, and with what data. A test builds boxes and spheres with the fixture's helpers,
 * hangs probes on the objects of interest, steps the world and then reads the lists the probes
 * filled. One step is 1/50 s, so speeds and start positions are picked to decide in which step
 * things meet. Objects stay in the world until the test ends or destroys them, which is why the
 * looping tests clear up or move along x.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class ContactTest : public Fixture {
protected:
  // A kinematic carrier moving toward -x with one riding cube at (0, 1, 0); the cube carries its own
  // kinematic body when `cubeBody`.
  Ref<GameObject> RidingCube(bool cubeBody, Ref<GameObject>* carrierOut = nullptr) {
    // The carrier has a body but no collider of its own; its shape comes from the children.
    // Without `cubeBody` the cube is one more piece of that body, and a touch on it is reported
    // through the carrier's Rigidbody.
    auto carrier = GameObject::Create("Carrier");
    Body(carrier, true);
    carrier->AddComponent<Mover>()->velocity = {-1.0f, 0.0f, 0.0f};
    Box("Neighbour", {3, 1, 0}, glm::vec3(0.2f), &carrier->GetTransform());
    auto cube = Box("Cube", {0, 1, 0}, glm::vec3(0.2f), &carrier->GetTransform());
    if (cubeBody) Body(cube, true);
    if (carrierOut != nullptr) *carrierOut = carrier;
    return cube;
  }
  // Dynamic but without gravity, so it flies straight at the given velocity until it hits
  // something.
  Ref<GameObject> Bullet(const std::string& name, glm::vec3 position, glm::vec3 velocity, float radius = 0.1f) {
    auto bullet = Sphere(name, position, radius);
    Body(bullet, false, false)->SetVelocity(velocity);
    return bullet;
  }
};

TEST_F(ContactTest, SphereHittingARidingCubeFiresContactBegunOnceOnEachSide) {
  for (bool cubeBody : {false, true}) {
    SCOPED_TRACE(cubeBody ? "cube with its own kinematic body" : "cube as a child collider");
    Ref<GameObject> carrier;
    auto cube = RidingCube(cubeBody, &carrier);
    auto cubeProbe = AddProbe(cube);
    auto carrierProbe = AddProbe(carrier);
    // The surfaces meet when the bullet's centre is at z -0.2, which is 2.8 units at 10 units/s,
    // or 0.28 s. By then the cube has ridden to x -0.28 and spans -0.38 to -0.18, so the bullet at
    // x -0.3 strikes its face.
    auto bullet = Bullet("Bullet", {-0.3f, 1, -3}, {0, 0, 10});  // meets the cube at x -0.3
    auto bulletProbe = AddProbe(bullet);
    // 1.2 s, well past the hit, so a contact reported again in later steps would show up as extra
    // entries.
    Steps(60);
    EXPECT_EQ(cubeProbe->contacts, std::vector<std::string>{"Cube <- Bullet"});
    EXPECT_EQ(bulletProbe->contacts, std::vector<std::string>{"Bullet <- Cube"});
    ASSERT_EQ(bulletProbe->contactData.size(), 1u);
    const Contact& seen = bulletProbe->contactData[0];
    // The other body is the one that moves the cube: its own if it has one, otherwise the
    // carrier's.
    EXPECT_EQ(seen.otherRigidbody, cube->GetComponent<Rigidbody>() != nullptr ? cube->GetComponent<Rigidbody>()
                                                                                : carrier->GetComponent<Rigidbody>());
    EXPECT_LT(seen.normal.z, -0.9f) << "pushes the bullet back";
    // The relative velocity is the other side's minus the receiver's own: (-1, 0, 0) - (0, 0, 10)
    // = (-1, 0, -10).
    EXPECT_NEAR(seen.relativeVelocity.z, -10.0f, 0.5f);
    EXPECT_NEAR(seen.relativeVelocity.x, -1.0f, 0.1f) << "the cube rides toward -x";
    // The carrier's object hears of its child collider's touch only when that child has no body.
    EXPECT_EQ(carrierProbe->contacts.size(), cubeBody ? 0u : 1u);
    // The second case plays out in the same place, so the first one's pieces have to be gone
    // before it starts.
    DestroyImmediate(carrier);
    DestroyImmediate(bullet);
  }
}

TEST_F(ContactTest, TwoSpheresTouchingOneCubeInOneStepGiveTwoCallbacks) {
  auto cube = Box("Cube", {0, 0, 0}, glm::vec3(0.2f));
  auto probe = AddProbe(cube);
  // Mirror images: both have a gap of 0.3 to close at 0.2 a step, so both arrive in the second
  // step.
  Bullet("Left", {-0.5f, 0, 0}, {10, 0, 0});
  Bullet("Right", {0.5f, 0, 0}, {-10, 0, 0});
  Steps(10);
  std::vector<std::string> got = probe->contacts;
  // Two contacts of the same step may come in either order, so the names are sorted before
  // comparing.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Cube <- Left", "Cube <- Right"}));
}

TEST_F(ContactTest, ComponentsDestroyedByAnEarlierCallbackOfTheStepAreNotCalled) {
  // Kept in the test, because the probes and their own lists disappear with the cube.
  std::vector<std::string> journal;
  auto cube = Box("Cube", {0, 0, 0}, glm::vec3(0.2f));
  auto first = AddProbe(cube);
  // The first probe destroys the cube inside its callback. Neither the second probe on the cube
  // nor the contact with the other bullet may call into the destroyed components after that.
  first->destroyOwnObjectOnContact = true;
  first->journal = &journal;
  AddProbe(cube)->journal = &journal;
  Bullet("Left", {-0.5f, 0, 0}, {10, 0, 0});
  Bullet("Right", {0.5f, 0, 0}, {-10, 0, 0});
  Steps(10);
  ASSERT_EQ(journal.size(), 1u) << "both bullets touched in one step; the cube went with its first callback";
  // The two bullets' colliders remain; the cube's is gone.
  EXPECT_EQ(physics.ColliderCount(), 2u);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(ContactTest, RestingOnTheFloorBeginsOnceWithAnUpwardNormal) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto ball = Sphere("Ball", {0, 2, 0});
  Body(ball);
  auto probe = AddProbe(ball);
  // Four seconds, long enough to land and lie still. The floor's top is at y 0, so a ball of
  // radius 0.5 rests with its centre at 0.5.
  Steps(200);
  ASSERT_EQ(probe->contacts, std::vector<std::string>{"Ball <- Floor"});
  EXPECT_GT(probe->contactData[0].normal.y, 0.99f);
  // The floor has a collider but no Rigidbody, so there is no body to name.
  EXPECT_EQ(probe->contactData[0].otherRigidbody, nullptr);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, KinematicAndStaticPiecesReportNoContactsWithEachOther) {
  Box("Static", {0, 0, 0});
  // Spans y 0 to 1 and the static box -0.5 to 0.5, so the two overlap by half from the start and
  // the empty list is not due to a miss.
  auto moving = AddProbe(Box("Kinematic", {0, 0.5f, 0}));
  Body(&moving->GetGameObject(), true);
  Steps(5);
  EXPECT_TRUE(moving->contacts.empty());
}

TEST_F(ContactTest, ContactsNameTheChildColliderOfACompoundBody) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto body = GameObject::Create("Body");
  body->GetTransform().SetPosition({0, 1, 0});
  Body(body);
  Box("LeftFoot", {-1, 0.5f, 0}, glm::vec3(0.4f), &body->GetTransform());
  Box("Head", {0, 1.5f, 0}, glm::vec3(0.4f), &body->GetTransform());
  auto bodyProbe = AddProbe(body);
  Steps(100);
  // One Bullet object for the floor and one for the whole compound; the two child boxes add none
  // of their own.
  EXPECT_EQ(physics.BulletObjectCount(), 2u);
  ASSERT_FALSE(bodyProbe->contacts.empty());
  // The probe sits on the parent, yet the contact names the child whose collider touched. The foot
  // is the lower piece and so lands first.
  EXPECT_EQ(bodyProbe->contacts[0], "LeftFoot <- Floor");
}

TEST_F(ContactTest, TriggerFiresOncePerEntryOnBothSides) {
  auto zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  // The zone has no body. The visitor's kinematic body is enough for the pair to report, and both
  // sides hear of it.
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto zoneProbe = AddProbe(zone);
  auto visitor = Box("Visitor", {-3, 0, 0}, glm::vec3(0.5f));
  Body(visitor, true);
  auto visitorProbe = AddProbe(visitor);
  auto mover = visitor->AddComponent<Mover>();
  mover->velocity = {5, 0, 0};
  // The zone spans x -1 to 1 and the visitor is 0.25 to each side, so it is inside from -1.25 to
  // 1.25. At 2 it has left completely, which makes the way back a second entry.
  Steps(50);  // through the zone and out: x goes -3 → 2
  mover->velocity = {-5, 0, 0};
  Steps(50);  // back through it
  EXPECT_EQ(zoneProbe->triggers, (std::vector<std::string>{"Visitor", "Visitor"}));
  EXPECT_EQ(visitorProbe->triggers, (std::vector<std::string>{"Zone", "Zone"}));
  EXPECT_TRUE(zoneProbe->contacts.empty());

  // A trigger does not push, and two pieces without a body report nothing.
  Box("Wall", {0, 0, 0}, glm::vec3(0.5f));
  Steps(2);
  EXPECT_EQ(zoneProbe->triggers.size(), 2u);
}

TEST_F(ContactTest, FallingBodyEntersTheFloorTriggerWhichCanDestroyIt) {
  class Floor : public Component {
  public:
    // Destroys the visitor from inside the trigger callback, while the physics step's events are
    // still being delivered.
    void OnTriggerEntered(Collider& other) override { Destroy(&other.GetGameObject()); }
  };
  auto floor = Box("Floor", {0, -1, 0}, {10, 1, 10});
  floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
  floor->AddComponent<Floor>();
  auto cube = Box("Cube", {0, 2, 0}, glm::vec3(0.2f));
  Body(cube);
  // A Ref does not keep its object alive; it tests false once the object has been destroyed.
  Ref<GameObject> ref = cube;
  Steps(60);
  EXPECT_FALSE(ref);
  // The floor trigger alone is left, so the cube's body went with its object.
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
}

TEST_F(ContactTest, LayerMatrixFiltersContactsAndTriggersAndLayerChangesTakeEffectNextStep) {
  PhysicsSettings settings;
  settings.SetCollide(8, 9, false);
  physics.SetSettings(settings);
  struct Case {
    bool trigger;
    int layer;
    size_t expected;
  };
  // The ball is on layer 8 throughout. Against layer 9 the pair is switched off and nothing is
  // reported, against layer 0 there is one event, and triggers follow the same table as contacts.
  const Case cases[] = {{false, 9, 0}, {false, 0, 1}, {true, 9, 0}, {true, 0, 1}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger ? "trigger" : "contact") + " against layer " + std::to_string(c.layer));
    // Nothing is destroyed between cases, so each gets its own column 10 units further on.
    x += 10.0f;
    auto target = Box("Target", {x, 0, 0});
    target->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
    target->SetLayer(c.layer);
    auto probe = AddProbe(target);
    auto ball = Sphere("Ball", {x, 2, 0}, 0.25f);
    ball->SetLayer(8);
    Body(ball);
    Steps(60);
    EXPECT_EQ((c.trigger ? probe->triggers : probe->contacts).size(), c.expected);
  }
  // A ball that fell through an ignored layer is caught once its layer changes.
  auto floor = Box("Floor", {0, -50, 0}, {100, 1, 100});
  // The balls that fell past the targets above are still on layer 8, so they drop through this
  // floor too without adding to its probe.
  floor->SetLayer(9);
  auto floorProbe = AddProbe(floor);
  // Starts sunk into the floor: its lowest point is y -49.95 and the floor's top is -49.5. Without
  // gravity it stays there, so the layer change is the one thing that can start the contact.
  auto ball = Sphere("Late", {0, -49.7f, 0}, 0.25f);
  ball->SetLayer(8);
  Body(ball, false, false);
  Steps(3);
  EXPECT_TRUE(floorProbe->contacts.empty());
  ball->SetLayer(0);
  Steps(1);
  EXPECT_EQ(floorProbe->contacts, std::vector<std::string>{"Floor <- Late"});
}

// Swept along its step, a fast small sphere stops at a small cube; without the sweep (a body that
// asked for none) it is only tested where each step leaves it, and passes through.
TEST_F(ContactTest, FastSmallSphereDoesNotPassThroughASmallCubeUnlessItAsksForNoSweep) {
  struct Case {
    const char* name;
    bool riding;
    bool continuous;
  };
  for (Case c : {Case{"static cube", false, true}, Case{"riding cube", true, true}, Case{"no sweep", false, false}}) {
    SCOPED_TRACE(c.name);
    Ref<GameObject> carrier;
    auto cube = c.riding ? RidingCube(false, &carrier) : Box("Cube", {0, 1, 0}, glm::vec3(0.2f));
    auto probe = AddProbe(cube);
    // 150 units/s moves 3 units a step: fifteen times the cube's size.
    auto bullet = Bullet("Bullet", {0, 1, -7.9f}, {0, 0, 150});
    bullet->GetComponent<Rigidbody>()->SetContinuousCollisions(c.continuous);
    Steps(6);
    if (c.continuous) {
      EXPECT_EQ(probe->contacts, std::vector<std::string>{"Cube <- Bullet"});
      EXPECT_LT(bullet->GetTransform().Position().z, 0.0f) << "stopped in front of the cube";
    } else {
      EXPECT_TRUE(probe->contacts.empty());
      EXPECT_GT(bullet->GetTransform().Position().z, 1.0f) << "went on through the cube";
    }
    // A riding cube is removed through its carrier; the other cases leave `carrier` null and
    // remove the cube itself.
    DestroyImmediate(carrier != nullptr ? carrier : cube);
    DestroyImmediate(bullet);
  }
}

TEST_F(ContactTest, ConvexMeshBodySettlesOnANonConvexMeshFloor) {
  auto floor = GameObject::Create("Floor");
  auto floorMesh = floor->AddComponent<MeshCollider>();
  // Two triangles forming a flat square at y 0, wound so that their right-hand normals point up.
  floorMesh->SetMesh(PhysicsMesh::FromArrays({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
  auto rock = GameObject::Create("Rock");
  rock->GetTransform().SetPosition({0, 2, 0});
  auto rockMesh = rock->AddComponent<MeshCollider>();
  // A dynamic body needs a convex shape, so the rock asks for the hull; the floor has no body and
  // keeps its triangles.
  rockMesh->SetConvex(true);
  rockMesh->SetMesh(PhysicsMesh::Box(glm::vec3(1.0f)));
  Body(rock);
  auto probe = AddProbe(rock);
  Steps(150);
  EXPECT_EQ(probe->contacts, std::vector<std::string>{"Rock <- Floor"});
  EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.06f);

  // Triangles cannot move with a dynamic body: the hull stands in, with one error line.
  auto wrong = GameObject::Create("Wrong");
  wrong->GetTransform().SetPosition({3, 2, 0});
  auto mesh = wrong->AddComponent<MeshCollider>();
  mesh->SetMesh(PhysicsMesh::Box(glm::vec3(1.0f)));
  Body(wrong);
  // Checked before a step has run, so the complaint has to come while the object is being set up
  // and not once per step.
  EXPECT_EQ(Log::ErrorCount(), 1);
  Steps(150);
  EXPECT_NEAR(wrong->GetTransform().Position().y, 0.5f, 0.06f);
}

}  // namespace
}  // namespace PhysicsTest
