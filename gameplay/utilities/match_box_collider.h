#pragma once
/// An editor helper that sizes a box collider to its object's meshes; it has no run-time
/// behaviour and exists so scene files may carry it.

#include "platform/scene/component.h"

namespace PlumekGameplay {

class MatchBoxCollider : public Engine::Component {};

}  // namespace PlumekGameplay
