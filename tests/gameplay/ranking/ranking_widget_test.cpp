/*
 * Checks that the widget copies its cell model once per participant, in ranking order with places
 * counted from 1, and that a later participant adds no cell.
 */
#include "gameplay/ranking/ranking_widget.h"

#include <gtest/gtest.h>

#include "ranking_rig.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace {

class RankingWidgetTest : public RankingFixture, public ::testing::Test {};

TEST_F(RankingWidgetTest, OneCellPerParticipantInRankingOrderBuiltOnce) {
  Player("Low", 1);
  Player("Me", 9, true);
  Player("Mid", 5);
  world.Step();
  auto model = Engine::World::Current().CreateTemplateObject("Cell");
  auto cell = model->AddComponent<PlumekGameplay::RankingCell>();
  for (const char* label : {"Name", "Place"}) {
    auto o = Engine::World::Current().CreateTemplateObject(label);
    // The labels hang under the model, so a copy brings its own pair, and the references in the
    // copied cell lead to that pair rather than to the model's texts.
    o->GetTransform().SetParent(&model->GetTransform());
    (std::string(label) == "Name" ? cell->m_name : cell->m_position) = o->AddComponent<Engine::Text>();
  }
  auto table = Engine::GameObject::Create("Table");
  // Kept inactive until the layout and the model are set, since the widget needs both to build its
  // cells.
  table->SetActive(false);
  auto widget = table->AddComponent<PlumekGameplay::RankingWidget>();
  widget->m_layout = table->AddComponent<Engine::VerticalLayoutGroup>();
  widget->m_cellModel = cell;
  table->SetActive(true);
  world.Step();
  ASSERT_EQ(table->GetTransform().ChildCount(), 3u);
  std::vector<std::string> names, places;
  for (Engine::Transform* child : table->GetTransform().Children()) {
    auto shown = child->Owner().GetComponent<PlumekGameplay::RankingCell>();
    names.push_back(shown->m_name->GetText());
    places.push_back(shown->m_position->GetText());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Me", "Mid", "Low"}));
  EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3"}));
  // With 100 points Late would take first place, yet the count stays at 3 because the cells are
  // not rebuilt.
  Player("Late", 100);
  world.Step();
  EXPECT_EQ(table->GetTransform().ChildCount(), 3u);
}

}  // namespace
