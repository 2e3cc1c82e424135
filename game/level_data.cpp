/*
 * Binds a level record's two designer field names to its members.
 */
#include "game/level_data.h"

#include "game/conveyor_object.h"

void LevelData::DescribeFields(Engine::FieldList<LevelData>& f) {
  f.Field("objectQueue", &LevelData::objectQueue);
  f.Field("objectSpacing", &LevelData::objectSpacing);
}
