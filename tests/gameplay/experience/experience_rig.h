/*
 * Builds a level table from a list of thresholds and an object that uses it, switching the object
 * on last so that the component starts with its data in place.
 */
#pragma once
// Experience tables and objects for the experience tests.

#include <memory>
#include <vector>

#include "gameplay/experience/exp_data.h"
#include "gameplay/experience/experience.h"
#include "platform/scene/game_object.h"

inline std::shared_ptr<const PlumekGameplay::ExpData> MakeTable(std::vector<int> thresholds) {
  auto table = std::make_shared<PlumekGameplay::ExpData>();
  // Rewards count up from 10, so a reward tells which level it came from: level 3 gives 13.
  int reward = 10;
  for (int t : thresholds) table->levelData.push_back({t, reward++});
  return table;
}

// An object carrying an Experience over `thresholds`, created (and so initialised at level 0).
template <class Extra = void>
inline Engine::Ref<PlumekGameplay::Experience> MakeExperience(std::vector<int> thresholds, bool accumulative,
                                                  Engine::Ref<Engine::GameObject>* object = nullptr) {
  auto go = Engine::GameObject::Create("Experience");
  // Kept inactive while the fields are set; an active object would initialise without a table.
  go->SetActive(false);
  auto xp = go->AddComponent<PlumekGameplay::Experience>();
  xp->m_xpData = MakeTable(std::move(thresholds));
  xp->m_accumulativeXP = accumulative;
  // Extra joins before activation, so it starts together with the Experience. The default, void,
  // adds nothing.
  if constexpr (!std::is_void_v<Extra>) go->AddComponent<Extra>();
  if (object != nullptr) *object = go;
  go->SetActive(true);
  return xp;
}
