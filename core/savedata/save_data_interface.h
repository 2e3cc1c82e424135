#pragma once
/// The scene's supplier of the project's save buckets, given to the save data at start-up.

#include <memory>
#include <vector>

#include "core/savedata/save_data_manager.h"

namespace PlumekCore {

/// Base of the project's bucket supplier.
// A scene component once the component base is available; a plain delegate until then.
class SaveDataInterface : public SaveDataManager::IDelegate {
public:
  void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) override = 0;
};

/// This game's buckets: BucketGameplaySubmodule, then BucketGameplay.
class ProjectSaveDataInterface : public SaveDataInterface {
public:
  void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) override;
};

}  // namespace PlumekCore
