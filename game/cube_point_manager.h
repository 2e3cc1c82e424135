#pragma once
/// Process-wide counts of collected cubes per colour, read by the cube counter bars. A cube's
/// colour is its material's name up to the first "_" (else the first space): "Red_Glossy" and
/// "Blue (Instance)" count red and blue; "Green" and "_Red" count nothing.
///
///   CubePointManager::CubeCollected(renderer->GetMaterial());
///   int reds = CubePointManager::redPoints;

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace Engine {
class Material;
}

class CubePointManager : public Engine::Component {
public:
  /// Collected cubes per colour since start; never stored.
  static inline std::int32_t redPoints = 0;
  static inline std::int32_t bluePoints = 0;
  static inline std::int32_t greyPoints = 0;
  static inline std::int32_t blackPoints = 0;
  static inline std::int32_t whitePoints = 0;

  /// Counts one cube of the colour `cubeMaterial` names; a missing material counts nothing.
  static void CubeCollected(const std::shared_ptr<Engine::Material>& cubeMaterial);
  /// Counts one cube of the colour `materialName` names ("Red", "Blue", "Grey", "Black", "White",
  /// compared exactly after the cut above); any other name counts nothing.
  static void AssgineCubePoints(const std::string& materialName);

private:
  static const bool s_registered;
};
