/*
 * Checks the generator that fills the belt: first a standing row from the generator towards the
 * beam, then a timed stream drawn from the same queue. The tests build a line with chosen level
 * records, start it through the game manager's first frame or by direct calls, and step until the
 * spawn counter moves. They cover the limits of the row, timing to the frame, golden objects, size
 * upgrades, cleaning and missing managers. Objects are listed in the order of spawning, so the
 * last is the newest.
 */
#include "game/generator.h"

#include <gtest/gtest.h>

#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/gameplay_events.h"
#include "line_rig.h"
#include "platform/scene/counters.h"
#include "platform/scene/method_registry.h"

namespace LineTest {
namespace {

// Frames of 1/64 s: spawn intervals and timers add up exactly.
class GeneratorTest : public LineFixture {
protected:
  // A float holds 1/64 exactly, so adding up frames brings no rounding error.
  static constexpr float FRAME = 1.0f / 64.0f;
  GeneratorTest() : LineFixture(FRAME) {}

  static std::vector<float> Xs(const std::vector<Engine::Ref<ConveyorObject>>& objects) {
    std::vector<float> xs;
    for (const auto& o : objects) xs.push_back(o->GetTransform().Position().x);
    return xs;
  }
  static std::vector<std::string> Names(const std::vector<Engine::Ref<ConveyorObject>>& objects) {
    std::vector<std::string> names;
    for (const auto& o : objects) names.push_back(o->GetGameObject().Name());
    return names;
  }
  /// Steps frames until the number of spawned objects grows; returns the frames stepped.
  int FramesToNextSpawn(int limit = 10000) {
    // Watches the running total of spawns and not the number on the belt, which can also fall.
    const int64_t before = Counters::Get("objects_spawned");
    for (int frames = 1; frames <= limit; ++frames) {
      World().Step();
      if (Counters::Get("objects_spawned") != before) return frames;
    }
    return -1;
  }
};

TEST_F(GeneratorTest, TheFirstRowReachesTheMarginBeforeTheBeamAtMostOneHundredObjects) {
  struct Case {
    const char* name;
    float generatorX, beamX, spacing;
    std::vector<float> xs;  // empty: only the count is checked
    size_t count;
  };
  // The room is the distance to the beam less a margin of 2. While it is positive, the row holds
  // the room divided by the spacing, rounded up, plus one: 20 - 0 - 2 = 18 and 18 / 4 = 4.5 give 5
  // + 1 = 6 objects, and 12 / 4 = 3 gives 3 + 1 = 4. A spacing of zero or less never uses up the
  // room, so only the cap of 100 ends the row.
  const std::vector<Case> cases = {
      {"room 18, spacing 4: the last object passes the margin", 20, 0, 4, {20, 16, 12, 8, 4, 0}, 6},
      {"room exactly a multiple of the spacing", 14, 0, 4, {14, 10, 6, 2}, 4},
      {"room -1: nothing", 1, 0, 4, {}, 0},
      {"room 0: nothing", 2, 0, 4, {}, 0},
      {"a long belt is capped at 100", 1000, 0, 0.5f, {}, 100},
      {"zero spacing: 100 at the generator", 20, 0, 0, {}, 100},
      {"negative spacing: 100 going upstream", 20, 0, -1, {}, 100},
  };
  auto templ = ObjectTemplate({.cubes = 1});
  BuildLine({Level({templ}, 4)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroyed at once, so that the list read after CreateInitial holds this case's row and
    // nothing from the one before.
    for (const auto& o : Objects()) DestroyImmediate(&o->GetGameObject());
    levelManager->m_levelData = {Level({templ}, c.spacing)};
    generator->GetTransform().SetPosition({c.generatorX, 0, 0});
    generator->m_beam->GetTransform().SetPosition({c.beamX, 0, 0});
    generator->CreateInitial();
    auto row = Objects();
    EXPECT_EQ(row.size(), c.count);
    if (!c.xs.empty()) {
      EXPECT_EQ(Xs(row), c.xs);
    }
    for (const auto& o : row) EXPECT_FALSE(o->IsMoving()) << "the row stands until play starts";
    if (c.count == 100) {
      // The hundredth object is 99 spacings from the first: 1000 - 99 × 0.5 = 950.5 for the long
      // belt, and 20 + 99 = 119 for the negative spacing.
      EXPECT_EQ(row.back()->GetTransform().Position().x, c.generatorX - 99 * c.spacing);
    }
  }
}

TEST_F(GeneratorTest, TheRowCyclesTheQueueAndTheStreamStartsAgainAtItsFirstObject) {
  auto a = ObjectTemplate({.name = "A", .cubes = 1});
  auto b = ObjectTemplate({.name = "B", .cubes = 1});
  auto c = ObjectTemplate({.name = "C", .cubes = 1});
  BuildLine({Level({a, b, c}, 4)});
  World().Step();  // the game manager's first frame: row, stream, game started
  auto row = Objects();
  EXPECT_EQ(Names(row), (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
  for (const auto& o : row) EXPECT_TRUE(o->IsMoving()) << "set moving by the game-started event";
  EXPECT_TRUE(generator->IsGenerating());
  EXPECT_EQ(generator->QueueIndex(), 0);
  FramesToNextSpawn();
  EXPECT_EQ(Objects().back()->GetGameObject().Name(), "A");
  EXPECT_TRUE(Objects().back()->IsMoving()) << "a streamed object moves at once";
  EXPECT_EQ(Objects().back()->GetTransform().Position().x, 20.0f);
}

TEST_F(GeneratorTest, TheStreamSpawnsOneSpacingApartStretchedToTheNextWholeFrame) {
  auto templ = ObjectTemplate({.cubes = 1});
  Layout layout;
  layout.generatorX = 1;  // no first row
  BuildLine({Level({templ}, 2.0f)}, layout);
  World().Step();
  EXPECT_EQ(Objects().size(), 0u);
  // 2 s is 128 frames exactly; the timer must drop below zero, so each spawn takes 129 frames.
  const int first = FramesToNextSpawn();
  // Either count will do, depending on whether the frame stepped above already took its share from
  // the timer.
  EXPECT_TRUE(first == 128 || first == 129) << first;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FramesToNextSpawn(), 129);
  generator->StopGenerating();
  // 400 frames would hold three more intervals of 129, so a stream still running would show
  // itself.
  EXPECT_EQ(FramesToNextSpawn(400), -1);
  EXPECT_EQ(Objects().size(), 4u) << "objects on the belt stay when the stream stops";
}

TEST_F(GeneratorTest, TheTenthAndEveryNinthStreamedObjectIsGoldenWithDoubledCubeValues) {
  auto templ = ObjectTemplate({.valuePerCube = 5, .cubes = 2});
  Layout layout;
  layout.generatorX = 1;
  // 0.25 s is 16 frames, so spawns come about 17 frames apart and 28 of them pass quickly.
  BuildLine({Level({templ}, 0.25f)}, layout);
  World().Step();
  std::vector<int> golden;
  // 28 spawns are just enough for three golden objects: 10, 10 + 9 = 19 and 19 + 9 = 28.
  for (int n = 1; n <= 28; ++n) {
    ASSERT_GT(FramesToNextSpawn(), 0);
    auto spawned = Objects().back();
    // Shown as the conversion shows it: the cubes pay what they hold once visible, whichever of
    // their creation and the golden doubling came first.
    spawned->m_voxelObject->SetActive(true);
    if (!spawned->Golden()) {
      for (const auto& cube : spawned->m_cubes) EXPECT_EQ(cube->Value(), 5);
      EXPECT_NE(spawned->m_3dObject->GetComponent<MeshRenderer>()->GetMaterial(), goldenBonus);
      continue;
    }
    golden.push_back(n);
    for (const auto& cube : spawned->m_cubes) {
      EXPECT_EQ(cube->Value(), 10) << "object " << n;
      EXPECT_TRUE(cube->Golden());
      EXPECT_EQ(cube->GetComponent<MeshRenderer>()->GetMaterial(), goldenBonus) << "hidden cubes take the bonus";
    }
    EXPECT_EQ(spawned->m_3dObject->GetComponent<MeshRenderer>()->GetMaterial(), goldenBonus)
        << "the model shines gold from the start, not only the cube form";
  }
  EXPECT_EQ(golden, (std::vector<int>{10, 19, 28}));
  EXPECT_EQ(Counters::Get("golden_spawned"), 3);
  // One light tap for each of the three golden objects and none for the plain ones.
  EXPECT_EQ(Haptics(), std::vector<PlumekHaptics::Haptics::HapticType>(3, PlumekHaptics::Haptics::HapticType::LIGHT));
}

TEST_F(GeneratorTest, TheSizeLevelPicksTheRecordAtStartAndASizeUpgradeSwitchesTheQueueNotTheInterval) {
  auto small = ObjectTemplate({.name = "Small", .cubes = 1});
  auto big1 = ObjectTemplate({.name = "Big1", .cubes = 1});
  auto big2 = ObjectTemplate({.name = "Big2", .cubes = 1});
  // Has to come before the line is built and stepped, since the record is picked when play starts.
  SetSizeLevel(1);
  Layout layout;
  layout.generatorX = 9;  // room 7
  BuildLine({Level({small}, 4.0f), Level({big1, big2}, 1.0f), Level({small}, 8.0f)}, layout);
  World().Step();
  // The room is 9 - 0 - 2 = 7, and at spacing 1 that makes 7 + 1 = 8 objects, four rounds of the
  // queue of two.
  EXPECT_EQ(Names(Objects()), (std::vector<std::string>{"Big1", "Big2", "Big1", "Big2", "Big1", "Big2", "Big1", "Big2"}))
      << "level 1's record, spacing 1";
  generator->Clean();
  World().Step();

  SetSizeLevel(0);
  generator->CreateInitial();
  generator->StartGenerating();
  // The same room of 7 at spacing 4 gives 1.75, rounded up to 2, plus one: three objects.
  EXPECT_EQ(Names(Objects()), (std::vector<std::string>{"Small", "Small", "Small"}));
  ASSERT_EQ(FramesToNextSpawn(), 257) << "4 s stretched to the next frame";
  EXPECT_EQ(Objects().back()->GetGameObject().Name(), "Small");

  UpgradeManager::SendUpgraded(UpgradeManager::UpgradeType::FIRE_RATIO, 1);
  EXPECT_EQ(generator->CurrentLevelData()->objectQueue.size(), 1u) << "other upgrades are ignored";
  UpgradeManager::SendUpgraded(UpgradeManager::UpgradeType::SIZE, 1);
  EXPECT_EQ(FramesToNextSpawn(), 257) << "the old level's interval until the stream starts again";
  // One object has been streamed since the restart, so the position is 1, which is Big2 in the new
  // queue. After it the queue wraps round to Big1.
  EXPECT_EQ(Objects().back()->GetGameObject().Name(), "Big2") << "the queue position is kept";
  EXPECT_EQ(FramesToNextSpawn(), 257);
  EXPECT_EQ(Objects().back()->GetGameObject().Name(), "Big1");
  // Level 7 is past the three records, so the last one applies. The position is 1 again, beyond
  // its queue of one object, and goes back to the start.
  UpgradeManager::SendUpgraded(UpgradeManager::UpgradeType::SIZE, 7);
  EXPECT_EQ(FramesToNextSpawn(), 257);
  EXPECT_EQ(Objects().back()->GetGameObject().Name(), "Small") << "beyond the list: the last record, from its start";
}

TEST_F(GeneratorTest, CleaningRemovesEveryObjectAndTheStreamGoesOn) {
  auto templ = ObjectTemplate({.cubes = 2});
  Layout layout;
  layout.generatorX = 36;  // room 34, spacing 4: nine objects at 36 … 4, and a tenth at 0
  BuildLine({Level({templ}, 4.0f)}, layout);
  World().Step();
  ASSERT_EQ(Objects().size(), 10u);
  // Collected before cleaning, because afterwards the objects that lead to these cubes are gone.
  std::vector<Ref<GameObject>> cubes;
  for (const auto& o : Objects())
    for (const auto& cube : o->m_cubes) cubes.emplace_back(&cube->GetGameObject());
  // One subscription for each of the ten objects, which is how a single raise reaches them all.
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 10u);
  // As a designer-bound control calls it.
  ASSERT_TRUE(MethodRegistry::Invoke(*generator, "Clean"));
  World().Step();
  EXPECT_TRUE(Objects().empty());
  for (const auto& cube : cubes) EXPECT_FALSE(cube->ActiveInHierarchy()) << "the cubes go with their objects";
  // Cleaned objects leave both events, so a later raise finds no entry of theirs.
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 0u);
  EXPECT_EQ(GameplayEvents::GameStarted.Count(), 0u);
  EXPECT_TRUE(generator->IsGenerating());
  EXPECT_GT(FramesToNextSpawn(), 0);
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(GeneratorTest, AnEmptyQueueOrAMissingManagerFailsTheOperationThatNeedsIt) {
  auto templ = ObjectTemplate({.cubes = 1});
  // The empty record comes first and is the one in force at size level 0. No step is run, since
  // the game manager's first frame would create the row itself and meet the empty queue there.
  BuildLine({Level({}, 4.0f), Level({templ}, 4.0f)});
  EXPECT_THROW(generator->CreateInitial(), IndexError);
  // The managers go one at a time, with a check after each, so a failure can be put down to the
  // one just removed.
  DestroyImmediate(&upgrades->GetGameObject());
  EXPECT_THROW(generator->CreateInitial(), MissingReferenceError);
  // A size upgrade with the level manager gone fails as a missing reference, not through a null pointer.
  DestroyImmediate(&levelManager->GetGameObject());
  // SIZE is the type the handler acts on; another type would be ignored and never reach the
  // missing manager.
  EXPECT_THROW(generator->UpgradeManager_Upgraded(UpgradeManager::UpgradeType::SIZE, 1), MissingReferenceError);
}

}  // namespace
}  // namespace LineTest
