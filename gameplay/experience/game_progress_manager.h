#pragma once
/// The number of completed game levels, kept in the save data under "progress_manager_level"
/// (bucket "BUCKET_GAMEPLAYSUBMODULE") and written through on every change.
///
///   PlumekGameplay::GameProgressManager::Instance()->LevelCompleted();
///   int done = PlumekGameplay::GameProgressManager::Level();

#include "core/bootstrap/scene_singleton.h"

namespace PlumekGameplay {

class GameProgressManager : public PlumekCore::SceneSingleton<GameProgressManager> {
public:
  static constexpr const char* PROGRESS_KEY = "progress_manager_level";

  /// Completed levels of the single instance (0 when there is none).
  static int Level();
  /// One more level completed; stored at once.
  void LevelCompleted();
  /// Sets the count; stored at once.
  void SetLevel(int level);

protected:
  void Init() override;

private:
  int m_currentLevel = 0;
};

}  // namespace PlumekGameplay
