#pragma once
/// Short-lived bits of colour thrown out from a point: sparks at a hit, a flash at a change. The
/// component owns a pool of small objects under its own object (one mesh, its material, a colour
/// per particle), moves them itself without physics and hides each when its life is over.
///
///   PlumekGameplay::Particles::Burst burst;
///   burst.count = 6; burst.colour = {1.0f, 0.8f, 0.2f, 1.0f}; burst.speed = 3.0f;
///   sparks->Emit(hitPoint, burst);
///
/// Designer fields: "m_material" (an unlit material suits; a transparent one lets alpha fade),
/// "m_mesh" (default "Builtin/Cube"), "m_maxParticles" (the pool's size; past it the oldest
/// particle is taken for the new one).

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace Engine

namespace PlumekGameplay {

class Particles : public Engine::Component {
public:
  /// One emission: `count` particles from one point.
  struct Burst {
    int count = 6;
    glm::vec4 colour{1.0f};
    /// Start speed in world units per second, each particle drawn between half and all of it.
    float speed = 3.0f;
    /// 0 throws along `direction` only, 1 anywhere around it.
    float spread = 1.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    /// Downward acceleration, world units per second squared.
    float gravity = 9.0f;
    /// Edge length in world units at birth and at the end of life.
    float startSize = 0.1f;
    float endSize = 0.0f;
    /// Alpha at the end of life (the colour's alpha at birth).
    float endAlpha = 1.0f;
    /// Seconds, each particle drawn between 70 % and all of it.
    float lifetime = 0.5f;
    /// Particles start up to this far from the point, world units.
    float radius = 0.0f;
  };

  std::shared_ptr<Engine::Material> m_material;
  std::shared_ptr<Engine::Mesh> m_mesh;
  int m_maxParticles = 256;

  static void DescribeFields(Engine::FieldList<Particles>& f);

  /// Throws out `burst.count` particles from `position` (world).
  void Emit(glm::vec3 position, const Burst& burst);
  /// Particles alive now.
  size_t Alive() const;

  void OnUpdate() override;

private:
  struct Particle {
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Engine::MeshRenderer> renderer;
    glm::vec3 velocity{0.0f};
    glm::vec4 colour{1.0f};
    float gravity = 0.0f, startSize = 0.0f, endSize = 0.0f, endAlpha = 1.0f;
    float age = 0.0f, lifetime = 0.0f;
    bool alive = false;
  };
  Particle& Take();

  std::vector<Particle> m_pool;
  size_t m_next = 0;  // the slot handed out when the pool is full (the oldest)
};

}  // namespace PlumekGameplay
