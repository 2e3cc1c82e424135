/*
 * Sorts what enters the trigger by tag; a "Cube" tag without the component throws, so the object
 * is neither piped nor destroyed.
 */
#include "game/floor.h"

#include "game/cube.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

void FLoor::OnTriggerEntered(Engine::Collider& other) {
  Engine::GameObject& object = other.GetGameObject();
  if (object.CompareTag(Cube::CUBE_TAG)) {
    auto cube = object.GetComponent<Cube>();
    if (cube == nullptr) throw Engine::MissingReferenceError("\"" + object.Name() + "\" is tagged \"Cube\" but has no Cube");
    cube->PipeIt();
  } else {
    Engine::Destroy(&object);
  }
}
