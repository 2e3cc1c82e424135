/*
 * Supplies the project's own buckets, which SaveDataManager adds after the framework's when it
 * creates its buckets during Initialise.
 */
#include "core/savedata/save_data_interface.h"

#include "core/savedata/buckets.h"

namespace PlumekCore {

void ProjectSaveDataInterface::CreateProjectBuckets(
    std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) {
  bucketsToAdd.push_back(std::make_unique<SaveData::BucketGameplaySubmodule>());
  bucketsToAdd.push_back(std::make_unique<SaveData::BucketGameplay>());
}

}  // namespace PlumekCore
