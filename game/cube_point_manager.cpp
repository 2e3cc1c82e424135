/*
 * Reduces a material name to its colour word and raises the matching static counter. The counters
 * belong to the class, not to an instance, so they would outlive a scene; the static initialiser
 * registers a callback that zeroes all five.
 */
#include "game/cube_point_manager.h"

#include "platform/render/material.h"
#include "platform/scene/reset_list.h"

const bool CubePointManager::s_registered = [] {
  Engine::ResetList::Add([] { redPoints = bluePoints = greyPoints = blackPoints = whitePoints = 0; });
  return true;
}();

void CubePointManager::CubeCollected(const std::shared_ptr<Engine::Material>& cubeMaterial) {
  if (cubeMaterial) AssgineCubePoints(cubeMaterial->Name());
}

void CubePointManager::AssgineCubePoints(const std::string& materialName) {
  std::string name = materialName;
  size_t cut = name.find('_');
  // An underscore at index 0 falls through to the space test: "_Red (Instance)" becomes "_Red" and
  // matches no colour.
  if (cut != std::string::npos && cut > 0) {
    name.resize(cut);
  } else if (cut = name.find(' '); cut != std::string::npos && cut > 0) {
    name.resize(cut);
  }
  if (name == "Red") ++redPoints;
  else if (name == "Blue") ++bluePoints;
  else if (name == "Grey") ++greyPoints;
  else if (name == "Black") ++blackPoints;
  else if (name == "White") ++whitePoints;
}
