#pragma once
/// Beside FLoor on the floor object: tells the cube point manager the material of every cube the
/// floor hands to the pipe, so the colour counters (and their bars) count collected cubes.
///
/// Counts each entry of a scene object tagged "Cube" that carries a Cube, with the material of the
/// MeshRenderer on that object (none counts nothing). Keep the pipe's route out of the floor's
/// volume, or a cube passing through it again is counted again.

#include "platform/scene/component.h"

class FloorCubeCounter : public Engine::Component {
public:
  void OnTriggerEntered(Engine::Collider& other) override;
};
