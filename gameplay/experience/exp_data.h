#pragma once
/// The experience level table (designer data asset): one entry per level, levels numbered from 0.
///
///   { "levelData": [ {"nextLevelXP": 100, "reward": 5}, {"nextLevelXP": 250, "reward": 10} ] }
///   auto table = Engine::LoadDataAsset<PlumekGameplay::ExpData>("Data/Experience.json");
///
/// Every level must span a positive range of XP (accumulative tables rise strictly from a first
/// threshold above 0; otherwise every threshold is above 0), or its progress value is not finite.

#include <vector>

#include "platform/assets/data_asset.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

struct ExpData {
  /// One level of the table.
  struct LevelData {
    int nextLevelXP = 0;  ///< XP that ends this level: a running total, or the XP within the level.
    int reward = 0;       ///< Announced when this level is reached.
    static void DescribeFields(Engine::FieldList<LevelData>& f) {
      f.Field("nextLevelXP", &LevelData::nextLevelXP);
      f.Field("reward", &LevelData::reward);
    }
  };

  std::vector<LevelData> levelData;

  static void DescribeFields(Engine::FieldList<ExpData>& f) { f.Field("levelData", &ExpData::levelData); }
};

}  // namespace PlumekGameplay
