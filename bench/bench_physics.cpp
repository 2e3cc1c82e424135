// Physics at the game's busiest: 10 objects of 300 riding cubes moved every frame, 300 loose
// cubes being knocked about, 30 bullets, 4 triggers, stepped 600 times three ways:
//   ours       the engine's physics world (transform sync, one Bullet step, write-back, callbacks)
//   raw        Bullet alone with the same body layout (one compound per riding object)
//   naive      Bullet alone with one kinematic body per riding cube, each moved every step,
//              layers filtered with group and mask
// Prints the median and 95th percentile step times of each, then speedup_vs_naive and ratio.
// Then removal: destroying one object of 300 riding cubes among 6,000 and 30,000 live bodies, and
// 59 such objects in one go (argument "removal" runs only this part).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Engine;

// The launch cycles divide this evenly: with 5 relaunches a step the 300 loose cubes come round
// every 60 steps, so each is thrown 10 times, and each of the 30 bullets is fired 20 times.
constexpr int STEPS = 600;
constexpr float DT = 1.0f / 50.0f;
constexpr int OBJECTS = 10;
constexpr int CUBES_X = 6, CUBES_Y = 10, CUBES_Z = 5;  // 300 riding cubes per object
constexpr float CUBE = 0.2f;
constexpr int LOOSE = 300;
constexpr int BULLETS = 30;
constexpr int RELAUNCH_PER_STEP = 5;
constexpr float BULLET_RADIUS = 0.1f;
constexpr float BULLET_SPEED = 150.0f;
// Layers: 0 ground and triggers, 8 loose cubes, 9 riding cubes, 10 bullets.
constexpr int LOOSE_LAYER = 8, RIDING_LAYER = 9, BULLET_LAYER = 10;

// --- the shared scene description ------------------------------------------------------------------

struct BoxSpec {
  // Sizes are full edge lengths; RawWorld::Box halves them for Bullet. The ground, centred at y
  // -0.5 and 1 thick, therefore has its top at y 0.
  btVector3 center, size;
};
const BoxSpec GROUND{{0, -0.5f, 0}, {60, 1, 30}};
const BoxSpec TRIGGERS[4] = {
    {{0, 1.5f, 0}, {0.5f, 4, 3}},     // converter
    {{-19, 1.5f, 0}, {0.5f, 4, 3}},   // teleport
    {{0, 0.25f, 6}, {40, 0.5f, 6}},   // floor zone under the loose cubes
    {{10, 0.5f, 6}, {2, 1, 2}},       // pipe mouth
};

// Object 0 starts at -18 and object 9 at 18. The spacing of 4 is a tenth of the 40-unit loop in
// NextObjectX, so the gaps stay equal when an object wraps.
float ObjectStartX(int i) { return -18.0f + 4.0f * static_cast<float>(i); }
// The index runs along x first, then y, then z. Cube 67 gives x 1, y 1, z 1, which is (-0.3, 0.2,
// -0.2). The block is centred in x and z, but y starts at 0, so the origin lies in the bottom
// layer.
btVector3 CubeLocal(int i) {
  int x = i % CUBES_X, y = (i / CUBES_X) % CUBES_Y, z = i / (CUBES_X * CUBES_Y);
  return {(static_cast<float>(x) - 2.5f) * CUBE, static_cast<float>(y) * CUBE, (static_cast<float>(z) - 2.0f) * CUBE};
}
float NextObjectX(float x) {
  // Adding the full loop length, instead of resetting to a fixed x, keeps the overshoot. Over the
  // 600 steps an object travels about 12 units, so those starting at -18, -14 and -10 wrap once
  // and the others do not.
  x -= DT;  // 1 unit per second toward -x, wrapping round the belt
  return x < -20.0f ? x + 40.0f : x;
}
// Ten rows of 30: cube 37 is column 7 of row 1, at about (-5.33, 0.55, 4.2). Rows are 0.25 apart
// and columns about 0.67, both more than the 0.2 cube edge, so the cubes start without
// overlapping.
btVector3 LooseStart(int i) {
  return {-10.0f + 20.0f * static_cast<float>(i % 30) / 30.0f, 0.3f + 0.25f * static_cast<float>(i / 30),
          4.0f + 0.1f * static_cast<float>(i % 7)};
}
// Each step a few loose cubes are knocked up again, as bullets do in play.
struct Launch {
  int index;
  btVector3 position, velocity, spin;
};
// The result depends on the step number alone, so all three ways get identical launches. Step 59
// throws cubes 295 to 299 and step 60 starts again at 0. Each cube goes back 2 units above its
// starting place, whatever happened to it since.
std::vector<Launch> LooseLaunches(int step) {
  std::vector<Launch> out;
  for (int k = 0; k < RELAUNCH_PER_STEP; ++k) {
    int i = (step * RELAUNCH_PER_STEP + k) % LOOSE;
    out.push_back({i, LooseStart(i) + btVector3(0, 2.0f, 0), {0, 5.0f, 2.5f}, {1, 2, 3}});
  }
  return out;
}
// Because 7 and 32 share no factor, 32 steps in a row visit each whole x from -16 to 15 once: -16,
// -9, -2, 5, 12, then -13. A bullet is reused after 30 steps, wherever it has got to by then.
Launch BulletLaunch(int step) {
  float x = -16.0f + static_cast<float>((step * 7) % 32);
  return {step % BULLETS, {x, 1.5f, -8.0f}, {0, 0, BULLET_SPEED}, {0, 0, 0}};
}

struct PhysicsRun {
  const char* name;
  std::vector<double> ms;
  // Sorts a copy, so the samples stay in step order, and picks the nearest rank without
  // interpolating. With 600 samples, 0.5 gives index 300 and 0.95 gives index 569. There must be
  // at least one sample, since the size minus one is unsigned.
  double Percentile(double p) const {
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(p * static_cast<double>(s.size() - 1) + 0.5)];
  }
};

// Bullet sweeps a body only when it moves farther than the threshold in one step. A projectile
// covers 150 / 50 = 3 units a step, going from z -2 to z 1 straight past an object only 1 unit
// deep, so without the sweep it could miss. The swept sphere is kept slightly smaller than the
// body.
void ApplyCcd(btRigidBody& body, float inner) {
  body.setCcdMotionThreshold(inner);
  body.setCcdSweptSphereRadius(inner * 0.9f);
}

// --- ours ------------------------------------------------------------------------------------------

class Counter : public Component {
public:
  // Shared by all instances and not reset between runs. RunOurs prints them only at the end of its
  // first call, when they still hold the totals of a single run.
  static inline int s_contacts = 0, s_triggers = 0;
  void OnContactBegun(const Contact&) override { ++s_contacts; }
  void OnTriggerEntered(Collider&) override { ++s_triggers; }
};

glm::vec3 G(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

PhysicsRun RunOurs() {
  World world;
  PhysicsSettings settings;
  // These three exclusions match the pairs left out of MaskOf. Change both together, or the engine
  // and the plain Bullet runs will no longer do the same collision work.
  settings.SetCollide(LOOSE_LAYER, RIDING_LAYER, false);
  settings.SetCollide(LOOSE_LAYER, BULLET_LAYER, false);
  settings.SetCollide(BULLET_LAYER, BULLET_LAYER, false);
  PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(settings);

  // The position is set after parenting and is a world position, which is why the riding cubes
  // below add their root's position to their local offset.
  auto box = [](const std::string& name, glm::vec3 position, glm::vec3 size, Transform* parent = nullptr) {
    auto o = GameObject::Create(name, parent);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  };
  box("Ground", G(GROUND.center), G(GROUND.size));
  for (const BoxSpec& t : TRIGGERS) {
    auto o = box("Trigger", G(t.center), G(t.size));
    o->GetComponent<BoxCollider>()->SetIsTrigger(true);
    o->AddComponent<Counter>();
  }
  std::vector<Ref<GameObject>> objects;
  for (int i = 0; i < OBJECTS; ++i) {
    auto root = GameObject::Create("Object");
    root->GetTransform().SetPosition({ObjectStartX(i), 1.0f, 0.0f});
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    for (int c = 0; c < CUBES_X * CUBES_Y * CUBES_Z; ++c) {
      // As the game builds them: each cube with its own kinematic body, a child of its object.
      auto cube = box("Cube", root->GetTransform().Position() + G(CubeLocal(c)), glm::vec3(CUBE),
                             &root->GetTransform());
      cube->SetLayer(RIDING_LAYER);
      cube->AddComponent<Rigidbody>()->SetKinematic(true);
      cube->AddComponent<Counter>();
    }
    objects.push_back(root);
  }
  std::vector<Rigidbody*> loose;
  for (int i = 0; i < LOOSE; ++i) {
    auto cube = box("Loose", G(LooseStart(i)), glm::vec3(CUBE));
    cube->SetLayer(LOOSE_LAYER);
    loose.push_back(cube->AddComponent<Rigidbody>().Get());
    cube->AddComponent<Counter>();
  }
  std::vector<Rigidbody*> bullets;
  for (int i = 0; i < BULLETS; ++i) {
    auto b = GameObject::Create("Bullet");
    // Bullets wait in a row at z -20, beyond the ground's edge at z -15 and clear of the triggers,
    // until their first launch. The last one waits until step 29.
    b->GetTransform().SetPosition({-30.0f + static_cast<float>(i), 1.5f, -20.0f});
    b->SetLayer(BULLET_LAYER);
    b->AddComponent<SphereCollider>()->SetRadius(BULLET_RADIUS);
    auto rb = b->AddComponent<Rigidbody>();
    // Without gravity the waiting bullets do not fall, and launched ones fly level at y 1.5, the
    // height of the riding cubes.
    rb->SetUseGravity(false);
    b->AddComponent<Counter>();
    bullets.push_back(rb.Get());
  }
  // The benchmark calls this function once per round; the flag limits the object and callback
  // counts to the first call.
  static bool s_told = false;
  if (!s_told)
    std::printf("ours: %zu Bullet objects for %zu colliders and %zu rigid bodies\n", physics.BulletObjectCount(),
                physics.ColliderCount(), physics.RigidbodyCount());

  PhysicsRun result{"ours", {}};
  for (int step = 0; step < STEPS; ++step) {
    // The launches and the moving of the objects are done before the clock starts, so a sample
    // holds the physics step alone.
    for (const Launch& l : LooseLaunches(step)) {
      loose[static_cast<size_t>(l.index)]->GetTransform().SetPosition(G(l.position));
      loose[static_cast<size_t>(l.index)]->SetVelocity(G(l.velocity));
      loose[static_cast<size_t>(l.index)]->SetAngularVelocity(G(l.spin));
    }
    Launch b = BulletLaunch(step);
    bullets[static_cast<size_t>(b.index)]->GetTransform().SetPosition(G(b.position));
    bullets[static_cast<size_t>(b.index)]->SetVelocity(G(b.velocity));

    // Moving the objects is the game's own work (their transforms move for drawing too); what
    // physics pays for it is reading the changed transforms in the step's sync.
    for (const Ref<GameObject>& o : objects) {
      glm::vec3 p = o->GetTransform().Position();
      o->GetTransform().SetPosition({NextObjectX(p.x), p.y, p.z});
    }
    auto t0 = Clock::now();
    physics.PhysicsStep(DT);
    result.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  if (!s_told)
    std::printf("ours: %d contacts begun, %d trigger entries delivered\n", Counter::s_contacts, Counter::s_triggers);
  s_told = true;
  return result;
}

// --- raw Bullet ------------------------------------------------------------------------------------

enum Group : int { GROUND_G = 1, TRIGGER_G = 2, RIDING_G = 4, LOOSE_G = 8, BULLET_G = 16 };
// Bullet tests a pair only if each body's mask contains the other's group, so every pairing must
// be entered on both sides: riding cubes list bullets, and bullets list riding cubes. Removing one
// side is enough to switch the pair off.
int MaskOf(int group) {
  switch (group) {
    case GROUND_G: return LOOSE_G | BULLET_G;
    case TRIGGER_G: return RIDING_G | LOOSE_G | BULLET_G;
    case RIDING_G: return TRIGGER_G | BULLET_G;
    case LOOSE_G: return GROUND_G | TRIGGER_G | LOOSE_G;
    default: return GROUND_G | TRIGGER_G | RIDING_G;
  }
}

// Bullet reads a kinematic body's pose from its motion state during the step, so moving such a
// body means writing this field beforehand. The setter is empty because the simulation does not
// drive these bodies.
struct KinematicState : btMotionState {
  btTransform pose;
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so they must
  // be declared above it to be built first and destroyed last.
  Engine::PhysicsDetail::SweptOnceWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<KinematicState>> states;

  RawWorld() {
    Engine::PhysicsDetail::ConfigureBroadphase(broadphase);
    world.setGravity({0, -9.81f, 0});
    // Bullet then refreshes the bounding boxes of active bodies only, so the static ground and
    // triggers cost nothing here on each step.
    world.setForceUpdateAllAabbs(false);
  }
  ~RawWorld() {
    // The body list is destroyed before the world, as it is declared later, so the bodies must be
    // taken out of the world while both still exist.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btCollisionShape* Box(btVector3 size) {
    btVector3 half = size * 0.5f;
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin is a fifth of the smallest half extent, capped at Bullet's usual 0.04. A 0.2 cube
    // gets 0.02, while the ground, with a smallest half extent of 0.5, would get 0.1 and is held
    // at 0.04.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }
  // Mass 0 without the kinematic flag makes a static body. The returned pointer is borrowed: the
  // body belongs to this struct, and so does its motion state.
  btRigidBody* Add(btCollisionShape* shape, const btTransform& pose, float mass, bool kinematic, bool trigger, int group) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    KinematicState* state = nullptr;
    if (kinematic) {
      states.push_back(std::make_unique<KinematicState>());
      state = states.back().get();
      // The pose has to be filled in before the body is constructed, because the btRigidBody
      // constructor reads it from the motion state. Bodies without one start from
      // m_startWorldTransform instead.
      state->pose = pose;
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, state, shape, inertia);
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    int flags = 0;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (mass == 0) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The flags must be set before the body is added, since Bullet decides at that point whether
    // to treat it as static or moving.
    body->setCollisionFlags(flags);
    // A kinematic body that fell asleep would no longer have its motion state read, and its later
    // pose changes would be ignored.
    if (kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get(), group, MaskOf(group));
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
};

PhysicsRun RunRaw(bool naive) {
  RawWorld raw;
  raw.Add(raw.Box(GROUND.size), btTransform(btQuaternion::getIdentity(), GROUND.center), 0, false, false, GROUND_G);
  for (const BoxSpec& t : TRIGGERS)
    raw.Add(raw.Box(t.size), btTransform(btQuaternion::getIdentity(), t.center), 0, false, true, TRIGGER_G);

  btCollisionShape* cubeShape = nullptr;
  std::vector<btRigidBody*> objectBodies;   // compound layout: one per object
  std::vector<std::vector<btRigidBody*>> cubeBodies;  // naive: one per riding cube
  std::vector<float> objectX;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  for (int i = 0; i < OBJECTS; ++i) {
    objectX.push_back(ObjectStartX(i));
    btTransform pose(btQuaternion::getIdentity(), {ObjectStartX(i), 1.0f, 0.0f});
    if (naive) {
      cubeBodies.emplace_back();
      for (int c = 0; c < CUBES_X * CUBES_Y * CUBES_Z; ++c) {
        btTransform cubePose = pose * btTransform(btQuaternion::getIdentity(), CubeLocal(c));
        cubeBodies.back().push_back(raw.Add(raw.Box(btVector3(CUBE, CUBE, CUBE)), cubePose, 0, true, false, RIDING_G));
      }
    } else {
      // Bullet sees one body with a tree over its 300 child boxes, so the broadphase handles 10
      // riding entries where the naive layout has 3,000.
      auto compound = std::make_unique<btCompoundShape>(true, CUBES_X * CUBES_Y * CUBES_Z);
      for (int c = 0; c < CUBES_X * CUBES_Y * CUBES_Z; ++c)
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), CubeLocal(c)), raw.Box(btVector3(CUBE, CUBE, CUBE)));
      objectBodies.push_back(raw.Add(compound.get(), pose, 0, true, false, RIDING_G));
      compounds.push_back(std::move(compound));
    }
  }
  (void)cubeShape;
  std::vector<btRigidBody*> loose, bullets;
  for (int i = 0; i < LOOSE; ++i) {
    btRigidBody* b = raw.Add(raw.Box(btVector3(CUBE, CUBE, CUBE)), btTransform(btQuaternion::getIdentity(), LooseStart(i)), 1,
                             false, false, LOOSE_G);
    ApplyCcd(*b, CUBE * 0.5f);
    loose.push_back(b);
  }
  // One sphere shape serves all the bullets, whereas each cube gets a box of its own.
  raw.shapes.push_back(std::make_unique<btSphereShape>(BULLET_RADIUS));
  btCollisionShape* sphere = raw.shapes.back().get();
  for (int i = 0; i < BULLETS; ++i) {
    btRigidBody* b = raw.Add(sphere, btTransform(btQuaternion::getIdentity(), {-30.0f + static_cast<float>(i), 1.5f, -20.0f}),
                             1, false, false, BULLET_G);
    // Add has already given the body the world's gravity, so the flag alone is not enough: it only
    // blocks later assignments, and the next line clears the value already stored.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity({0, 0, 0});
    ApplyCcd(*b, BULLET_RADIUS);
    bullets.push_back(b);
  }
  static bool s_told[2] = {false, false};
  if (!s_told[naive]) std::printf("%s: %d Bullet objects\n", naive ? "naive" : "raw", raw.world.getNumCollisionObjects());
  s_told[naive] = true;

  // Teleports a body between steps, keeping its rotation. Both transforms are written so that no
  // trace of the old pose is left to interpolate from. Setting a velocity does not wake a sleeping
  // body, hence the activate call, and the bounding box is refreshed because the move happened
  // outside the simulation.
  auto place = [&raw](btRigidBody* b, const Launch& l) {
    btTransform t(btQuaternion::getIdentity(), l.position);
    t.setRotation(b->getWorldTransform().getRotation());
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    b->setLinearVelocity(l.velocity);
    b->setAngularVelocity(l.spin);
    b->activate(true);
    raw.world.updateSingleAabb(b);
  };
  PhysicsRun result{naive ? "naive" : "raw", {}};
  for (int step = 0; step < STEPS; ++step) {
    for (const Launch& l : LooseLaunches(step)) place(loose[static_cast<size_t>(l.index)], l);
    Launch b = BulletLaunch(step);
    place(bullets[static_cast<size_t>(b.index)], b);

    // Writing the kinematic poses is timed here, as the counterpart of the transform sync inside
    // the engine's step. The naive way writes 3,000 poses, the compound way 10.
    auto t0 = Clock::now();
    for (int i = 0; i < OBJECTS; ++i) {
      objectX[static_cast<size_t>(i)] = NextObjectX(objectX[static_cast<size_t>(i)]);
      btTransform pose(btQuaternion::getIdentity(), {objectX[static_cast<size_t>(i)], 1.0f, 0.0f});
      if (naive) {
        for (int c = 0; c < CUBES_X * CUBES_Y * CUBES_Z; ++c) {
          btRigidBody* cube = cubeBodies[static_cast<size_t>(i)][static_cast<size_t>(c)];
          static_cast<KinematicState*>(cube->getMotionState())->pose =
              pose * btTransform(btQuaternion::getIdentity(), CubeLocal(c));
        }
      } else {
        static_cast<KinematicState*>(objectBodies[static_cast<size_t>(i)]->getMotionState())->pose = pose;
      }
    }
    // With zero substeps allowed, Bullet advances by exactly the time passed in, as one step, and
    // does not accumulate or split time. Each sample is thus one simulation step.
    raw.world.stepSimulation(DT, 0, DT);
    result.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return result;
}

// --- removal -------------------------------------------------------------------------------------

// `objects` riding objects as the game builds them (a kinematic root, 300 cubes each with its own
// kinematic body), stepped once; then `batch` of them destroyed at once, `repeats` times. Returns the
// median milliseconds of one such destruction.
double RemovalMs(int objects, int batch, int repeats) {
  World world;
  PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
  std::vector<Ref<GameObject>> roots;
  for (int i = 0; i < objects; ++i) {
    auto root = GameObject::Create("Object");
    // Twenty to a row, 3 units apart: object 45 stands at x 15, z 6. An object is 1.2 wide and 1
    // deep, so neighbours do not touch.
    root->GetTransform().SetPosition({static_cast<float>(i % 20) * 3.0f, 1.0f, static_cast<float>(i / 20) * 3.0f});
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    for (int c = 0; c < CUBES_X * CUBES_Y * CUBES_Z; ++c) {
      auto cube = GameObject::Create("Cube", &root->GetTransform());
      cube->GetTransform().SetPosition(root->GetTransform().Position() + G(CubeLocal(c)));
      cube->SetLayer(RIDING_LAYER);
      cube->AddComponent<BoxCollider>()->SetSize(glm::vec3(CUBE));
      cube->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    roots.push_back(root);
  }
  // Stepping before the first measurement keeps the cost of bringing the new bodies into the
  // simulation out of the removal times.
  physics.PhysicsStep(DT);
  std::printf("removal: %d objects, %zu rigid bodies, %zu Bullet objects\n", objects, physics.RigidbodyCount(),
              physics.BulletObjectCount());
  std::vector<double> ms;
  for (int r = 0; r < repeats && roots.size() >= static_cast<size_t>(batch); ++r) {
    auto t0 = Clock::now();
    for (int k = 0; k < batch; ++k) {
      DestroyImmediate(roots.back());
      roots.pop_back();
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    // This step runs after the sample is stored, so any work it does because of the removal is not
    // part of the reported time.
    physics.PhysicsStep(DT);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// With its root an object has 301 bodies, so the scenes hold 6,020 and 30,100. The batch of 59
// removes 17,759 bodies and is measured once, so its median is that single time.
void RunRemoval() {
  const double one6k = RemovalMs(20, 1, 7);
  const double one30k = RemovalMs(100, 1, 7);
  const double batch = RemovalMs(100, 59, 1);
  std::printf("remove one object, 6,000 bodies:  %.3f ms\n", one6k);
  std::printf("remove one object, 30,000 bodies: %.3f ms\n", one30k);
  std::printf("remove 59 objects at once, 30,000 bodies: %.3f ms\n", batch);
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("machine: %u hardware threads; %d steps of %.3f s\n", std::thread::hardware_concurrency(), STEPS, DT);
  if (argc > 1 && std::string(argv[1]) == "removal") {
    RunRemoval();
    return 0;
  }
  if (argc > 1) {  // one way only, for profiling: ours, raw or naive
    std::string only = argv[1];
    // Any argument other than "removal", "ours" or "naive" ends up in the raw run, including a
    // misspelt one.
    PhysicsRun r = only == "ours" ? RunOurs() : RunRaw(only == "naive");
    std::printf("%-6s median %.3f ms  p95 %.3f ms\n", r.name, r.Percentile(0.5), r.Percentile(0.95));
    return 0;
  }
  // Three rounds of the three ways in turn; each way keeps its quietest round (lowest median), so
  // a busy machine does not tilt the comparison toward whichever way ran in a calm moment.
  constexpr int ROUNDS = 3;
  PhysicsRun best[3];
  for (int round = 0; round < ROUNDS; ++round) {
    PhysicsRun now[3] = {RunOurs(), RunRaw(false), RunRaw(true)};
    for (int w = 0; w < 3; ++w) {
      std::printf("round %d %-6s median %.3f ms\n", round + 1, now[w].name, now[w].Percentile(0.5));
      // The round test comes first because best is still empty in round 0 and has no samples to
      // take a percentile of. The whole run is copied, so the reported 95th percentile comes from
      // the same round as the median.
      if (round == 0 || now[w].Percentile(0.5) < best[w].Percentile(0.5)) best[w] = now[w];
    }
  }
  const PhysicsRun& ours = best[0];
  const PhysicsRun& raw = best[1];
  const PhysicsRun& naive = best[2];
  for (const PhysicsRun* r : {&ours, &raw, &naive})
    std::printf("%-6s median %.3f ms  p95 %.3f ms\n", r->name, r->Percentile(0.5), r->Percentile(0.95));
  // Above 1 means the engine is faster than the naive layout: medians of 3 ms and 1.5 ms would
  // give 2.00. In the ratio below the engine is on top, so there a value above 1 means it is
  // slower than raw Bullet.
  std::printf("speedup_vs_naive: %.2f\n", naive.Percentile(0.5) / ours.Percentile(0.5));
  std::printf("ratio: %.2f\n", ours.Percentile(0.5) / raw.Percentile(0.5));
  RunRemoval();
  return 0;
}
