#pragma once
/// A marker for a level piece: where the piece ends, for placing the next one after it. Nothing in
/// the game places chunks; the editor's guide drawing has no effect on play.
///
/// Designer fields: "m_endPoint" (world position), "m_helperLinesOffset", "m_drawGizmos".

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class Chunk : public Engine::Component {
public:
  /// Where the piece ends, world position.
  glm::vec3 EndPoint() const { return m_endPoint; }
  /// Destroys the chunk's scene object at the end of the frame.
  void HandleCleanChunks();

  static void DescribeFields(Engine::FieldList<Chunk>& f);

  glm::vec3 m_endPoint{0.0f};           ///< Where the piece ends.
  glm::vec3 m_helperLinesOffset{0.0f};  ///< Offset of the editor's guide lines.
  bool m_drawGizmos = true;             ///< Whether the editor draws the guides.
};

}  // namespace PlumekGameplay
