/*
 * Picks a palette by wrapping the level index around the list: with 3 palettes, level 7 gives
 * index 1. The empty check comes first because a modulo by zero is undefined.
 */
#include "gameplay/utilities/simple_palette_manager.h"

#include <string>

#include "platform/scene/errors.h"

namespace PlumekGameplay {

const SimplePaletteScriptable& SimplePaletteManager::GetPaletteForLevel(int levelIndex) const {
  if (m_palettes.empty()) throw Engine::IndexError("no palettes for level " + std::to_string(levelIndex));
  int index = levelIndex % static_cast<int>(m_palettes.size());
  if (index < 0) throw Engine::IndexError("palette for level " + std::to_string(levelIndex));
  return m_palettes[static_cast<size_t>(index)];
}

}  // namespace PlumekGameplay
