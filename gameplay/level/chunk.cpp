/*
 * Registers the designer fields of a level piece and, on request, destroys its whole scene object
 * rather than just this component.
 */
#include "gameplay/level/chunk.h"

#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void Chunk::DescribeFields(Engine::FieldList<Chunk>& f) {
  f.Field("m_endPoint", &Chunk::m_endPoint);
  f.Field("m_helperLinesOffset", &Chunk::m_helperLinesOffset);
  f.Field("m_drawGizmos", &Chunk::m_drawGizmos);
}

void Chunk::HandleCleanChunks() { Engine::Destroy(&GetGameObject()); }

}  // namespace PlumekGameplay
