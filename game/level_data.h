#pragma once
/// A level record: which objects ride the conveyor, in spawn order, and how far apart they are.
/// Designer data; the `SIZE` upgrade's level picks the record (LevelManager), so a bigger upgrade
/// means richer objects only through what the records list.
///
/// Data asset form (loaded by path, for example "Data/Levels/Level1.json"):
///   { "objectQueue": [ {"template": "Prefabs/Objects/Duck"}, {"template": "Prefabs/Objects/Car"} ],
///     "objectSpacing": 4 }

#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/object.h"

class ConveyorObject;

struct LevelData {
  /// Object templates (each with a ConveyorObject on its root) in spawn order; after the last the
  /// generator starts again at the first. Must not be empty.
  std::vector<Engine::Ref<ConveyorObject>> objectQueue;
  /// The gap between two objects: world units between the objects of the first row, and seconds
  /// between two objects spawned later (objects ride at 1 unit per second, so both agree).
  float objectSpacing = 0.0f;

  static void DescribeFields(Engine::FieldList<LevelData>& f);
};
