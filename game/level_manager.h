#pragma once
/// The ordered list of level records, picked by level number (the `SIZE` upgrade's level). Every
/// level beyond the list uses the last record.
///
///   const LevelData& level = *LevelManager::Instance()->GetCurrentLevelData(sizeLevel);
///
/// Designer field: "m_levelData", a list of data asset paths of level records, index 0 first
/// (["Data/Levels/Level1.json", ...]).

#include <memory>
#include <vector>

#include "game/level_data.h"
#include "platform/assets/data_asset.h"
#include "core/utils/process_state.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class LevelManager : public Engine::Component {
public:
  /// The last level manager created (a later one takes over); null before any, or once it is gone.
  static Engine::Ref<LevelManager> Instance();

  /// The record of `level`: m_levelData[level], or the last record when level ≥ the count.
  /// Throws IndexError for a negative level or an empty list (a configuration error).
  std::shared_ptr<const LevelData> GetCurrentLevelData(int level) const;

  void OnCreated() override;

  static void DescribeFields(Engine::FieldList<LevelManager>& f);

  /// The level records, index 0 first; at least one.
  std::vector<std::shared_ptr<const LevelData>> m_levelData;

private:
  static inline PlumekCore::Utils::ProcessState<Engine::Ref<LevelManager>> s_instance;
};
