/*
 * Fills one RankingCell through Init with a name, points, a zero-based place and a local-player
 * flag, then reads the texts and colours back. The place picks the colour of m_position, the flag
 * that of m_renderer, and the cell is reused between calls, so each Init has to overwrite what the
 * last one left.
 */
#include "gameplay/ranking/ranking_cell.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::RankingCell;

template <class T>
Engine::Ref<T> Child(const Engine::Ref<Engine::GameObject>& parent, const char* name) {
  auto o = Engine::GameObject::Create(name, &parent->GetTransform());
  o->AddComponent<Engine::RectTransform>();
  return o->AddComponent<T>();
}

TEST(RankingCellTest, FillsAndTintsByPlaceAndOwner) {
  Engine::TestWorld world;
  auto go = Engine::GameObject::Create("Cell");
  auto cell = go->AddComponent<RankingCell>();
  cell->m_renderer = Child<Engine::Image>(go, "Back");
  cell->m_name = Child<Engine::Text>(go, "Name");
  cell->m_points = Child<Engine::Text>(go, "Points");
  cell->m_position = Child<Engine::Text>(go, "Place");
  cell->m_colorLocalPlayerDifferent = true;
  cell->Init("Zoe", 120, 0, true);
  EXPECT_EQ(cell->m_name->GetText(), "Zoe");
  EXPECT_EQ(cell->m_points->GetText(), "$120pts");
  EXPECT_EQ(cell->m_position->GetText(), "1");
  EXPECT_EQ(cell->m_position->m_color, (Engine::Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
  EXPECT_EQ(cell->m_renderer->m_color, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
  // Places 1 and 2 have colours of their own, while 3 and 40 share black.
  for (auto [position, colour] : std::vector<std::pair<int, Engine::Color>>{
           {1, {0.5f, 0.5f, 0.5f, 1}}, {2, {1, 0, 1, 1}}, {3, {0, 0, 0, 1}}, {40, {0, 0, 0, 1}}}) {
    cell->Init("Anna", 5, position, false);
    EXPECT_EQ(cell->m_position->m_color, colour) << position;
    EXPECT_EQ(cell->m_position->GetText(), std::to_string(position + 1));
  }
  // The last call in the loop had the flag off, so the grey of the local player must be gone.
  EXPECT_EQ(cell->m_renderer->m_color, (Engine::Color{0, 0, 0, 1}));
  // A cell without a points text still fills in the name.
  cell->m_points = nullptr;
  cell->Init("NoPoints", 1, 0, false);
  EXPECT_EQ(cell->m_name->GetText(), "NoPoints");
}

}  // namespace
