// Two minutes of the shipped game scene, played by the built-in player in a headless test world,
// following every conveyor object and every cube through its states frame by frame. A wrong
// teleport point (inside the teleport volume), a pipe route that crosses the floor, an object that
// converts twice or outlives its lane all pass the unit tests; they fail here.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/autoplayer.h"
#include "app/setup.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "platform/assets/assets.h"
#include "platform/scene/application.h"
#include "platform/render/render_context.h"
#include "platform/input/screen.h"
#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/testing/test_world.h"
#include "tests/support/temp_dir.h"

namespace {

// One life of an object on the line: from the frame it shows until it is destroyed or goes back to
// its generator's pool (a reused copy starts another life, Life()).
struct ObjectTrack {
  // Read through Get() each frame, since the object can be gone by then; null ends the track.
  Engine::Ref<ConveyorObject> object;
  int life = 0;
  // Copied when the life is first seen, so the cubes can still be checked after the object itself
  // is gone.
  std::vector<Engine::Ref<Cube>> cubes;
  double firstSeen = 0.0;
  bool moving = false;
  bool converted = false;
  // Game seconds of the first frame seen voxelized; -1 means not yet, and also that the object
  // still rides the forward lane.
  double teleportedAt = -1.0;
  int jumps = 0;
  float lastX = 0.0f;
  glm::vec2 lastXZ{0.0f};
  // Game seconds of the first frame the life was found ended; -1 while it lasts.
  double destroyedAt = -1.0;
  // Text gathered over the whole run and expected empty at the end, so one run shows what went
  // wrong with each object instead of stopping at the first.
  std::string faults;
};

// One cube during one life of its parent. A cube reused in a later life gets a track of its own
// and may be knocked again there.
struct CubeTrack {
  Engine::Ref<Cube> cube;
  Engine::Ref<ConveyorObject> parent;
  int life = 0;  // the parent's life the cube rode in
  bool knocked = false;
};

TEST(LineTest, TwoMinutesOfPlayTakeEveryObjectAndCubeThroughItsStatesOnce) {
  Engine::TestWorld world;
  TestSupport::TempDir data("line-test");
  Engine::Application::SetDataPath(data.Path());
  Engine::RenderContext context;
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  App::RegisterComponentTypes();
  ASSERT_TRUE(App::AddSystems(world, context));
  Engine::Screen::SetSize(720, 1280);
  Engine::Assets::InstallSceneLoader(world);
  ASSERT_TRUE(world.LoadScene("Game"));
  App::Autoplayer player;

  // The slot index alone would merge the lives of a pooled object, so the life number is part of
  // the key. Ended lives stay in the map for the counts after the loop.
  std::map<std::pair<uint32_t, int>, ObjectTrack> objects;  // by slot index and life
  std::map<std::tuple<uint32_t, uint32_t, int>, CubeTrack> cubes;
  // 120 seconds at 60 frames each, 7200 steps.
  constexpr int FRAMES = 120 * 60;
  for (int frame = 0; frame < FRAMES; ++frame) {
    // The player acts on the time before the step; what is observed afterwards is stamped with the
    // time after it.
    const double now = Engine::Time::GameTime();
    player.Step(world, now, 720, 1280);
    world.Step();
    const double t = Engine::Time::GameTime();
    world.VisitActiveObjects([&](Engine::GameObject& go) {
      if (auto object = go.GetComponent<ConveyorObject>()) {
        auto [it, fresh] = objects.try_emplace({object->SlotIndex(), object->Life()});
        // A different object can turn up in the same slot with the same life number; the track
        // then starts afresh, so old positions and flags are not held against it.
        if (fresh || it->second.object.Get() != object) {
          it->second = ObjectTrack{};
          it->second.object = object;
          it->second.life = object->Life();
          it->second.cubes = object->m_cubes;
          it->second.firstSeen = t;
          it->second.lastX = object->GetTransform().Position().x;
          it->second.lastXZ = {object->GetTransform().Position().x, object->GetTransform().Position().z};
          for (const auto& cube : object->m_cubes)
            if (cube) cubes[{cube->SlotIndex(), cube->SlotGeneration(), object->Life()}] = CubeTrack{cube, object, object->Life(), false};
        }
      }
      return false;
    });
    for (auto& [slot, track] : objects) {
      if (track.destroyedAt >= 0.0) continue;
      ConveyorObject* object = track.object.Get();
      // A life ends in one of three ways: the object is destroyed, it is already in another life,
      // or it lies inactive in the pool.
      if (object == nullptr || object->Life() != track.life || !object->GetGameObject().ActiveInHierarchy()) {
        track.destroyedAt = t;
        for (const auto& cube : track.cubes) {
          // A knocked cube may outlive its object. One that was not knocked must have gone with
          // it, so finding it still active is a fault.
          const auto found = cubes.find({cube.index, cube.generation, track.life});
          if (cube && cube->GetGameObject().ActiveInHierarchy() && (found == cubes.end() || !found->second.knocked))
            track.faults += "a cube it still held outlived it; ";
        }
        continue;
      }
      const glm::vec3 at = object->GetTransform().Position();
      const float x = at.x;
      if (object->IsMoving()) track.moving = true;
      // Checked before the teleport below, so an object seen converted and voxelized in the same
      // frame counts as converted in time.
      if (object->AnimationPlayed() && !track.converted) {
        if (track.teleportedAt >= 0.0) track.faults += "converted after the teleport; ";
        track.converted = true;
      }
      // Riding at one unit a second covers about 0.017 units in a frame, so more than 1 unit
      // across the floor plane is a teleport. Height is left out here and checked on its own.
      const bool jumped = glm::distance(glm::vec2(at.x, at.z), track.lastXZ) > 1.0f;
      if (jumped) {
        ++track.jumps;
        if (!object->Voxelized()) track.faults += "jumped without a teleport; ";
        if (std::abs(object->GetTransform().Position().y - ConveyorObject::RETURN_HEIGHT) > 1e-3f)
          track.faults += "landed off the return lane; ";
      }
      if (object->Voxelized() && track.teleportedAt < 0.0) {
        track.teleportedAt = t;
        if (!track.converted) track.faults += "reached the teleport unconverted; ";
      } else if (track.moving && !jumped) {
        // Forward lane toward smaller x, return lane toward larger x, one unit a second.
        const float dx = x - track.lastX;
        // The direction flips with the teleport: x may not grow before it nor shrink after it.
        // Standing still, dx of 0, passes on both lanes, and the frame of the jump is left out.
        const bool back = track.teleportedAt >= 0.0;
        if (back ? dx < 0.0f : dx > 0.0f) track.faults += back ? "rode forward on the return lane; " : "rode backward; ";
      }
      // Stored after the checks, which compare this frame with the one before.
      track.lastX = x;
      track.lastXZ = {at.x, at.z};
    }
    for (auto& [key, track] : cubes) {
      Cube* cube = track.cube.Get();
      if (cube == nullptr || track.knocked || !cube->Hitted()) continue;
      ConveyorObject* parent = track.parent.Get();
      // The hit flag would otherwise be charged to a life that has already ended.
      if (parent != nullptr && parent->Life() != track.life) continue;  // the cube rides another life
      track.knocked = true;
      // The parent may be destroyed by the time the hit is seen; its conversion can then no longer
      // be asked, so a null parent passes.
      EXPECT_TRUE(parent == nullptr || parent->AnimationPlayed()) << "a cube of an unconverted object was knocked";
    }
  }

  int spawned = 0, teleported = 0, destroyed = 0;
  for (const auto& [slot, track] : objects) {
    ++spawned;
    EXPECT_EQ(track.faults, "") << "object seen first at " << track.firstSeen << " s";
    EXPECT_LE(track.jumps, 1) << "teleported more than once (seen first at " << track.firstSeen << " s)";
    if (track.teleportedAt >= 0.0) {
      ++teleported;
      // Being voxelized and jumping must go together: this catches an object that changed state
      // but stayed where it was.
      EXPECT_EQ(track.jumps, 1);
    }
    if (track.destroyedAt >= 0.0) {
      ++destroyed;
      // Stops the test here, because a lifetime counted from -1 would mean nothing.
      ASSERT_GE(track.teleportedAt, 0.0) << "destroyed before its return lane (seen first at " << track.firstSeen << " s)";
      // The tolerance of 0.1 s is six frames, room for both ends being seen only at frame steps.
      EXPECT_NEAR(track.destroyedAt - track.teleportedAt, ConveyorObject::RETURN_LIFETIME, 0.1)
          << "the return lane's lifetime (seen first at " << track.firstSeen << " s)";
    }
  }
  int knocked = 0;
  for (const auto& [key, track] : cubes) knocked += track.knocked ? 1 : 0;
  // Lower bounds only: they make sure enough objects went through each state for the checks above
  // to mean something.
  EXPECT_GE(spawned, 20);
  EXPECT_GE(teleported, 10);
  EXPECT_GE(destroyed, 5);
  EXPECT_GE(knocked, 100) << "the player knocks cubes loose";
  // A track counts a cube once per life however often it is hit, while the game keeps its own
  // counter, so a cube counted twice by the game makes the two differ.
  EXPECT_EQ(Engine::Counters::Get("cubes_knocked"), knocked) << "each cube is knocked once";
  EXPECT_LE(Engine::Counters::Get("cubes_piped"), knocked) << "a cube is piped at most once, and only once knocked";
  EXPECT_GT(Engine::Counters::Get("cubes_piped"), 0);
  EXPECT_EQ(Engine::Log::ErrorCount(), 0) << Engine::Log::LastError();
  std::cout << spawned << " objects, " << teleported << " teleported, " << destroyed << " destroyed, " << knocked
            << " cubes knocked, " << Engine::Counters::Get("cubes_piped") << " piped\n";
}

}  // namespace
