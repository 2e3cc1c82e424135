#pragma once
/// A one-time ranking table: on the first frame, one copy of the cell template per participant,
/// in ranking order, under the layout group. It is not updated afterwards.

#include "gameplay/ranking/ranking_cell.h"
#include "platform/scene/component.h"
#include "platform/ui/layout_group.h"

namespace PlumekGameplay {

class RankingWidget : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<RankingWidget>& f) {
    f.Field("m_cellModel", &RankingWidget::m_cellModel);
    f.Field("m_layout", &RankingWidget::m_layout);
  }
  void OnFirstFrame() override;

  Engine::Ref<RankingCell> m_cellModel;  ///< Template of one cell.
  Engine::Ref<Engine::VerticalLayoutGroup> m_layout;  ///< Layout group the cells go under.
};

}  // namespace PlumekGameplay
