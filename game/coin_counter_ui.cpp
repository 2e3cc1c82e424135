/*
 * Replaces its label reference on the first frame with its own object's text component.
 */
#include "game/coin_counter_ui.h"

#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"

void CoinCounterUI::DescribeFields(Engine::FieldList<CoinCounterUI>& f) { f.Field("coinText", &CoinCounterUI::coinText); }

void CoinCounterUI::OnFirstFrame() { coinText = GetComponent<Engine::Text>(); }
