#include "gameplay/ranking/ranking_widget.h"

#include "gameplay/ranking/ranking.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace PlumekGameplay {

void RankingWidget::OnFirstFrame() {
  // A copy of the list: creating cells must not see participants that join meanwhile.
  std::vector<Engine::Ref<RankedPlayer>> list = Ranking::RankedPlayers();
  Engine::World& world = Engine::World::Current();
  int index = 0;
  for (const auto& player : list) {
    auto copy = world.Instantiate(m_cellModel->GetGameObject(), &m_layout->GetTransform(), false);
    copy->GetComponent<RankingCell>()->Init(player->GetName(), player->Points(), index, player->IsLocalPlayer());
    ++index;
  }
}

}  // namespace PlumekGameplay
