/*
 * Passes the material of entering cubes on to the colour counts, and silently skips a tagged
 * object without a Cube, where FLoor throws.
 */
#include "game/floor_cube_counter.h"

#include "game/cube.h"
#include "game/cube_point_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

void FloorCubeCounter::OnTriggerEntered(Engine::Collider& other) {
  Engine::GameObject& object = other.GetGameObject();
  if (!object.CompareTag(Cube::CUBE_TAG) || object.GetComponent<Cube>() == nullptr) return;
  if (auto renderer = object.GetComponent<Engine::MeshRenderer>()) CubePointManager::CubeCollected(renderer->GetMaterial());
}
