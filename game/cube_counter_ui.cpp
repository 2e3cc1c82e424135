/*
 * Makes the colour bars once, then polls the static colour counts every frame and passes them on.
 * A bar's tag ties the steps together: it is drawn from the pool, read by the bar to find its
 * tint, and read again in OnUpdate to pick the counter. Nothing is cached between frames, so a
 * reset of the counts shows at the next update.
 */
#include "game/cube_counter_ui.h"

#include "game/cube_counter_bar.h"
#include "game/cube_point_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

void CubeCounterUI::DescribeFields(Engine::FieldList<CubeCounterUI>& f) {
  f.Field("voxelBar", &CubeCounterUI::voxelBar);
  f.Field("colourBarPool", &CubeCounterUI::colourBarPool);
}

std::string CubeCounterUI::ReturnRandomStringName() {
  if (colourBarPool.empty()) return "Blue";
  const int index = Engine::Random::Range(0, static_cast<int>(colourBarPool.size()));
  std::string colour = colourBarPool[static_cast<size_t>(index)];
  // Erasing the drawn entry keeps two bars from getting the same colour, provided the pool lists
  // each colour once and holds at least BAR_COUNT of them.
  colourBarPool.erase(colourBarPool.begin() + index);
  return colour;
}

bool CubeCounterUI::CountOf(const std::string& tag, int& count) {
  if (tag == "Red") count = CubePointManager::redPoints;
  else if (tag == "Blue") count = CubePointManager::bluePoints;
  else if (tag == "Grey") count = CubePointManager::greyPoints;
  else if (tag == "Black") count = CubePointManager::blackPoints;
  else if (tag == "White") count = CubePointManager::whitePoints;
  else return false;
  return true;
}

void CubeCounterUI::OnFirstFrame() {
  for (int i = 0; i < BAR_COUNT; ++i) {
    auto bar = Engine::Ref<Engine::GameObject>(Engine::World::Current().Instantiate(*voxelBar));
    bar->GetTransform().SetParent(&GetTransform(), true);
    // The tag must be set before AssignColour, which looks the tint up by it.
    bar->SetTag(ReturnRandomStringName());
    Engine::Ref<CubeCounterBar>(bar->GetComponent<CubeCounterBar>())->AssignColour();
    bars.push_back(bar);
  }
}

void CubeCounterUI::OnUpdate() {
  // The size test keeps the index valid while fewer than BAR_COUNT bars exist.
  for (size_t i = 0; i < static_cast<size_t>(BAR_COUNT) && i < bars.size(); ++i) {
    int count = 0;
    if (!CountOf(bars[i]->Tag(), count)) {
      Engine::Log::Error(CubeCounterBar::NO_TAG_ERROR, this);
      return;
    }
    Engine::Ref<CubeCounterBar>(bars[i]->GetComponent<CubeCounterBar>())->UpdateBar(count);
  }
}
