/*
 * Builds a whole line and checks what setting up leaves on screen, what the first frame sets going
 * and how resetting from an end screen changes the stack of screens while the belt runs on. Stacks
 * are compared as lists of object names from the oldest screen to the top one. One test runs usage
 * blocks taken from the headers, and a plain table test, which needs no line, fixes the template
 * path that belongs to each screen number.
 */
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include "game/conveyor_belt_animator.h"
#include "game/game_over_screen.h"
#include "game/game_screen_manager.h"
#include "game/level_complete_screen.h"
#include "game/start_screen.h"
#include "line_rig.h"
#include "tests/platform/scene/header_examples.h"

namespace LineTest {
namespace {

class GameManagerTest : public LineFixture {
protected:
  GameManagerTest() {
    belt = GameObject::Create("Belt")->AddComponent<ConveyorBeltAnimator>();
    belt->material = std::make_shared<Material>("Belt");
    BuildLine({Level({ObjectTemplate({.cubes = 1})}, 4.0f)});
  }
  static std::vector<std::string> Stack() {
    std::vector<std::string> names;
    // A destroyed screen that is still in the stack comes out as "(gone)", so a stale entry fails
    // the comparison instead of being dereferenced.
    for (const auto& screen : UI::ScreenManager::Instance()->GetScreenStack())
      names.push_back(screen ? screen->GetGameObject().Name() : "(gone)");
    return names;
  }
  Engine::Ref<ConveyorBeltAnimator> belt;
};

TEST_F(GameManagerTest, SetUpOpensOnlyTheStartScreenBeforeAnyFirstFrameAndTheFirstFrameStartsPlay) {
  // No frame has run yet, so what is checked before the first step comes from building the line
  // alone.
  EXPECT_EQ(Stack(), std::vector<std::string>{"StartScreen"});
  EXPECT_EQ(UI::ScreenManager::Instance()->GetCanvas(), &*gameManager->m_canvas);
  EXPECT_FALSE(gameManager->ShootingBlocked());
  EXPECT_EQ(gameManager->rocketBarPoints, 0.0f);
  EXPECT_EQ(gameManager->rocketBarMaxPoints, 200.0f);
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(Audio().music.empty());

  World().Step();
  // The six stand at 20, 16, 12, 8, 4 and 0.
  EXPECT_EQ(Objects().size(), 6u) << "the first row: generator at 20, beam at 0, spacing 4";
  for (const auto& o : Objects()) EXPECT_TRUE(o->IsMoving());
  EXPECT_TRUE(generator->IsGenerating());
  EXPECT_TRUE(belt->IsMoving());
  ASSERT_EQ(Audio().music.size(), 1u) << "the start screen's music";
  const MusicCall& music = Audio().music[0];
  EXPECT_EQ(music.clip, &Audio().sounds.MusicMain);
  EXPECT_EQ(music.delay, 0u);
  EXPECT_TRUE(music.force);
  EXPECT_TRUE(music.looping);
  EXPECT_FALSE(music.hasCallback);
  EXPECT_EQ(music.channel, 1);
  EXPECT_EQ(music.pitch, 1.0f);
  // Many more frames, to catch a screen that opens late or shooting that becomes blocked after the
  // start.
  World().Step(100);
  EXPECT_FALSE(gameManager->ShootingBlocked());
  EXPECT_EQ(Stack(), std::vector<std::string>{"StartScreen"});
  EXPECT_EQ(GameManager::Instance(), &*gameManager);
  EXPECT_EQ(&*gameManager->GetGenerator(), generator);
  EXPECT_EQ(&*gameManager->PipePath(), pipe);
}

TEST_F(GameManagerTest, ResetGameLeavesAStartScreenOnTopAndTheConveyorAsItIs) {
  World().Step();
  const size_t objects = Objects().size();
  for (auto id : {GameScreenManager::ScreenID::GAME_OVER, GameScreenManager::ScreenID::LEVEL_COMPLETE}) {
    SCOPED_TRACE(GameScreenManager::GetScreenName(id));
    Ref<UI::Screen> opened = GameScreenManager::PushScreen(id, false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"StartScreen", opened->GetGameObject().Name()}));
    // dynamic_cast gives null for the other kind of screen, so a round calls only the ResetGame of
    // the screen it opened.
    if (auto* over = dynamic_cast<GameOverScreen*>(&*opened)) over->ResetGame();
    if (auto* complete = dynamic_cast<LevelCompleteScreen*>(&*opened)) complete->ResetGame();
    World().Step();
    // The reset replaces the opened screen with a new start screen and leaves the first one
    // beneath it, hence two of the same name.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"StartScreen", "StartScreen"}));
    EXPECT_FALSE(opened);
    // Takes the added start screen away again, so the second round begins from the same
    // single-screen stack as the first.
    GameScreenManager::PopScreen();
    World().Step();
    EXPECT_EQ(Stack(), std::vector<std::string>{"StartScreen"});
  }
  EXPECT_EQ(Objects().size(), objects);
  EXPECT_TRUE(generator->IsGenerating());
}

TEST_F(GameManagerTest, UsageBlocksOfTheManagerHeadersRunAsWritten) {
  // Looks for header usage blocks that have no counterpart in this source; an empty list means
  // that none is missing. The code between the BEGIN and END markers below therefore has to change
  // together with the header it is named after.
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/game/game_manager_test.cpp", "game"),
            std::vector<std::string>{});
  World().Step(20);  // past the pipe's first admission interval
  auto loose = GameObject::Create("Loose cube");
  loose->AddComponent<BoxCollider>();
  // The header's block uses a plain pointer called cube, so the test supplies one under that name
  // and keeps the Ref to see that the object stays alive.
  GameObject* cube = loose.Get();
  // BEGIN game_manager.h
  GameManager::Instance()->PipePath()->AddObject(cube);
  GameManager::Instance()->rocketBarPoints += 1.0f;
  // END game_manager.h
  World().Step();
  ASSERT_TRUE(loose);
  ASSERT_NE(loose->GetTransform().Parent(), nullptr);
  EXPECT_EQ(loose->GetTransform().Parent()->Owner().Name(), "PipeCarrier") << "the pipe carries the cube";
  EXPECT_EQ(gameManager->rocketBarPoints, 1.0f);

  // BEGIN game_screen_manager.h
  GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
  // END game_screen_manager.h
  World().Step();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"StartScreen", "StartScreen"}));
}

TEST(GameScreenManagerTest, EachScreenHasItsTemplatePathAndOtherNumbersAreAnIndexError) {
  using ID = GameScreenManager::ScreenID;
  const std::pair<ID, const char*> table[] = {
      {ID::NONE, "NONE"},
      {ID::START_SCREEN, "Prefabs/Screens/StartScreen"},
      {ID::GAMEPLAY_SCREEN, "Prefabs/Screens/GameScreen"},
      {ID::LEVEL_COMPLETE, "Prefabs/Screens/LevelCompleteScreen"},
      {ID::GAME_OVER, "Prefabs/Screens/GameOverScreenn"},
      {ID::LEVEL_SELECT, "Prefabs/Screens/LevelSelectScreen"},
  };
  for (const auto& [id, path] : table) EXPECT_EQ(GameScreenManager::GetScreenName(id), path);
  // The six numbers run from 0 to 5, so 6 and -1 lie just outside either end.
  EXPECT_THROW(GameScreenManager::GetScreenName(static_cast<ID>(6)), IndexError);
  EXPECT_THROW(GameScreenManager::GetScreenName(static_cast<ID>(-1)), IndexError);
}

}  // namespace
}  // namespace LineTest
