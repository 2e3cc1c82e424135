#pragma once
/// The scene component that supplies the project's save buckets; the start-up object hands it to
/// the save data as its delegate.

#include <memory>
#include <vector>

#include "core/savedata/save_data_manager.h"
#include "platform/scene/component.h"

namespace PlumekCore {

/// Base of the project's bucket supplier.
class SaveDataInterface : public Engine::Component, public SaveDataManager::IDelegate {
public:
  void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) override = 0;
};

/// This game's buckets: BucketGameplaySubmodule, then BucketGameplay.
class ProjectSaveDataInterface : public SaveDataInterface {
public:
  void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) override;
};

}  // namespace PlumekCore
