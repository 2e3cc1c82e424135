/*
 * Puts one Ranking into a test scene, lets a test add configured participants, and reads the
 * resulting order back as names.
 */
#pragma once
// A ranking in the scene and helpers to add participants, for the ranking tests.

#include <string>

#include "gameplay/ranking/ranked_player.h"
#include "gameplay/ranking/ranking.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

class RankingFixture {
protected:
  // The world member is built before this body runs, so the object has a scene to go into.
  RankingFixture() { Engine::GameObject::Create("Ranking")->AddComponent<PlumekGameplay::Ranking>(); }
  Engine::Ref<PlumekGameplay::RankedPlayer> Player(const std::string& name, int points, bool local = false) {
    auto go = Engine::GameObject::Create(name);
    // Inactive while the fields are filled, so activation already finds the name, points and local
    // flag in place.
    go->SetActive(false);
    auto p = go->AddComponent<PlumekGameplay::RankedPlayer>();
    p->m_name = name;
    p->m_points = points;
    p->m_isLocalPlayer = local;
    go->SetActive(true);
    return p;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const auto& p : PlumekGameplay::Ranking::RankedPlayers()) names.push_back(p->GetName());
    return names;
  }
  Engine::TestWorld world;
};
