/*
 * Simulates short-lived particles in a pool of reusable scene objects. Emit takes a slot for each
 * particle and overwrites its whole state, then OnUpdate ages, moves, shrinks and recolours it
 * until its lifetime ends. An expired particle is only hidden, and its slot becomes free for a
 * later Emit.
 */
#include "gameplay/effects/particles.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "gameplay/effects/effect_random.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

void Particles::DescribeFields(Engine::FieldList<Particles>& f) {
  f.Field("m_material", &Particles::m_material);
  f.Field("m_mesh", &Particles::m_mesh);
  f.Field("m_maxParticles", &Particles::m_maxParticles);
}

// Tries a free slot first, then a new one, then takes over slots in turn through m_next. The
// reference is good only until the next call, since growing can move the vector.
Particles::Particle& Particles::Take() {
  for (Particle& p : m_pool)
    if (!p.alive && p.object) return p;
  if (m_pool.size() < static_cast<size_t>(std::max(1, m_maxParticles))) {
    // One mesh for the whole pool, so its particles draw together.
    if (!m_mesh) m_mesh = Engine::Mesh::Cube();
    Particle& p = m_pool.emplace_back();
    p.object = Engine::GameObject::Create("Particle", &GetTransform());
    auto renderer = p.object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMesh(m_mesh);
    renderer->SetMaterial(m_material);
    p.renderer = renderer;
    return p;
  }
  // Full: the oldest gives way, so a long burst never stops the newest from showing.
  Particle& p = m_pool[m_next % m_pool.size()];
  m_next = (m_next + 1) % m_pool.size();
  return p;
}

void Particles::Emit(glm::vec3 position, const Burst& burst) {
  // A zero direction cannot be normalised, so it falls back to straight up.
  const glm::vec3 axis = glm::length(burst.direction) > 0.0f ? glm::normalize(burst.direction) : glm::vec3(0, 1, 0);
  for (int i = 0; i < burst.count; ++i) {
    Particle& p = Take();
    // Only the takeover path in Take can return a slot whose object has been destroyed; that
    // particle is skipped.
    if (!p.object) continue;
    // The random offset reaches at most 2 * spread from the tip of the unit axis. A spread of 0.25
    // keeps directions within 30 degrees of it, while 1 can turn them right round.
    glm::vec3 dir = axis + EffectRandom::InsideUnitSphere() * (2.0f * burst.spread);
    // The offset can cancel the axis almost exactly, and normalising that would give no usable
    // direction.
    if (glm::length(dir) < 1e-4f) dir = axis;
    p.velocity = glm::normalize(dir) * burst.speed * EffectRandom::Range(0.5f, 1.0f);
    p.colour = burst.colour;
    p.gravity = burst.gravity;
    p.startSize = burst.startSize;
    p.endSize = burst.endSize;
    p.endAlpha = burst.endAlpha;
    // The floor keeps OnUpdate from dividing by a zero lifetime.
    p.lifetime = std::max(0.01f, burst.lifetime * EffectRandom::Range(0.7f, 1.0f));
    p.age = 0.0f;
    p.alive = true;
    Engine::Transform& t = p.object->GetTransform();
    t.SetPosition(position + EffectRandom::InsideUnitSphere() * burst.radius);
    t.SetLocalScale(glm::vec3(burst.startSize));
    p.renderer->SetColor(burst.colour);
    p.object->SetActive(true);
  }
}

size_t Particles::Alive() const {
  return static_cast<size_t>(std::count_if(m_pool.begin(), m_pool.end(), [](const Particle& p) { return p.alive; }));
}

void Particles::OnUpdate() {
  const float dt = Engine::Time::DeltaTime();
  for (Particle& p : m_pool) {
    if (!p.alive) continue;
    if (!p.object) {
      p.alive = false;
      continue;
    }
    p.age += dt;
    if (p.age >= p.lifetime) {
      p.alive = false;
      p.object->SetActive(false);
      continue;
    }
    // Expired particles have already left the loop, so k stays below 1. Size and alpha run
    // linearly with it: 0.1 to 0 is 0.05 at half life.
    const float k = p.age / p.lifetime;
    p.velocity.y -= p.gravity * dt;
    Engine::Transform& t = p.object->GetTransform();
    t.SetPosition(t.Position() + p.velocity * dt);
    t.SetLocalScale(glm::vec3(p.startSize + (p.endSize - p.startSize) * k));
    glm::vec4 colour = p.colour;
    colour.a = p.colour.a + (p.endAlpha - p.colour.a) * k;
    p.renderer->SetColor(colour);
  }
}

}  // namespace PlumekGameplay
