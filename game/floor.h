#pragma once
/// The floor's trigger volume under the line: a cube falling in is handed to the pipe, anything
/// else that falls in (stray bullets, ...) is destroyed.
///
/// On the floor object (designer data): a trigger collider and this component; add a
/// FloorCubeCounter beside it so the colour counters count the cubes it collects.

#include "platform/scene/component.h"

class FLoor : public Engine::Component {
public:
  /// A scene object tagged "Cube" gets its Cube's PipeIt (it must carry one); any other object is
  /// destroyed at the end of the frame.
  void OnTriggerEntered(Engine::Collider& other) override;
};
