/*
 * Brings the game up in two stages: Init prepares the screens, and OnFirstFrame sets the generator
 * going. The canvas is handed over before the start screen is pushed onto the screen manager.
 * m_canvas and m_generator are used without a test, so both must be set in the designer data.
 */
#include "game/game_manager.h"

#include "game/game_screen_manager.h"
#include "game/gameplay_events.h"
#include "game/generator.h"
#include "game/pipepath.h"
#include "platform/ui/canvas.h"
#include "ui/screen_manager.h"

void GameManager::DescribeFields(Engine::FieldList<GameManager>& f) {
  f.Field("m_canvas", &GameManager::m_canvas);
  f.Field("m_generator", &GameManager::m_generator);
  f.Field("m_pipePath", &GameManager::m_pipePath);
  f.Field("m_coinEffect", &GameManager::m_coinEffect);
  f.Field("rocketBarPoints", &GameManager::rocketBarPoints);
  f.Field("rocketBarMaxPoints", &GameManager::rocketBarMaxPoints);
}

void GameManager::Init() {
  UI::ScreenManager::Instance()->SetRootCanvas(&*m_canvas);
  m_blockShooting = false;
  GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}

void GameManager::OnFirstFrame() {
  m_generator->CreateInitial();
  m_generator->StartGenerating();
  // Sent last, so listeners run after the initial objects were requested and generating was
  // started.
  GameplayEvents::SendGameStartedEvent();
}
