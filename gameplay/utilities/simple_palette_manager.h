#pragma once
/// Colour sets per game level: the palette of level i is m_palettes[i mod count], so levels
/// beyond the list start again at the first palette.

#include <vector>

#include "core/bootstrap/scene_singleton.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

/// A palette placeholder for a game's colour sets (designer data, no fields of its own yet).
struct SimplePaletteScriptable {
  static void DescribeFields(Engine::FieldList<SimplePaletteScriptable>&) {}
};

class SimplePaletteManager : public PlumekCore::SceneSingleton<SimplePaletteManager> {
public:
  static void DescribeFields(Engine::FieldList<SimplePaletteManager>& f) {
    f.Field("m_palettes", &SimplePaletteManager::m_palettes);
  }
  /// The palette for a level index; throws IndexError when there are no palettes (a
  /// configuration error) or the index is negative.
  const SimplePaletteScriptable& GetPaletteForLevel(int levelIndex) const;

  std::vector<SimplePaletteScriptable> m_palettes;  ///< The palettes, one per level, repeating.

protected:
  void Init() override {}
};

}  // namespace PlumekGameplay
