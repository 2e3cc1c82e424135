/*
 * Turns gameplay events into particles, labels, coins and camera shake. The handlers emit their
 * effects at once, while the money handlers also add to per-frame sums that OnLateUpdate compares
 * and clears. OnUpdate advances the timers, renews the spark allowance and animates the golden
 * objects. Each effect reference is tested before use, so one left unset drops its own effect and
 * leaves the others working.
 */
#include "game/game_feel.h"

#include <algorithm>
#include <cmath>

#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/rocket.h"
#include "gameplay/economy/simple_bank.h"
#include "gameplay/effects/camera_shake.h"
#include "gameplay/effects/effect_random.h"
#include "gameplay/effects/floating_labels.h"
#include "gameplay/effects/flying_coins.h"
#include "gameplay/effects/particles.h"
#include "platform/input/screen.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

using PlumekGameplay::Particles;

namespace {

constexpr glm::vec4 GOLD{1.0f, 0.85f, 0.25f, 1.0f};

// The middle of an object's shape: its root stands on the belt.
glm::vec3 Middle(const ConveyorObject& object) { return object.GetTransform().Position() + glm::vec3(0.0f, 0.9f, 0.0f); }

}  // namespace

void GameFeel::DescribeFields(Engine::FieldList<GameFeel>& f) {
  f.Field("m_sparks", &GameFeel::m_sparks);
  f.Field("m_flashes", &GameFeel::m_flashes);
  f.Field("m_labels", &GameFeel::m_labels);
  f.Field("m_coins", &GameFeel::m_coins);
  f.Field("m_shake", &GameFeel::m_shake);
  f.Field("m_goldenMaterial", &GameFeel::m_goldenMaterial);
  f.Field("m_goldenLabelHeight", &GameFeel::m_goldenLabelHeight);
}

void GameFeel::OnCreated() {
  Cube::Knocked.Add(this, &GameFeel::Cube_Knocked);
  ConveyorObject::Converted.Add(this, &GameFeel::ConveyorObject_Converted);
  ConveyorObject::MadeGolden.Add(this, &GameFeel::ConveyorObject_MadeGolden);
  ConveyorObject::Retired.Add(this, &GameFeel::ConveyorObject_Retired);
  Rocket::Blasted.Add(this, &GameFeel::Rocket_Blasted);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, &GameFeel::SimpleBank_MoneyValueChanged);
  // Kept because OnUpdate overwrites the material's colour every frame; OnDestroyed puts it back,
  // so the shared material is not left at some point of the shimmer.
  if (m_goldenMaterial) m_goldenBase = m_goldenMaterial->Colour();
}

void GameFeel::OnFirstFrame() {
  // The bank announced its balance when it was set up, maybe before this component listened.
  if (auto bank = PlumekGameplay::SimpleBank::Instance()) {
    // Gives the next balance change something to be measured against. Without it the first change
    // heard would be taken as the baseline and its gain would send no coins.
    m_money = bank->Money();
    m_haveMoney = true;
  }
}

void GameFeel::OnDestroyed() {
  Cube::Knocked.Remove(this, &GameFeel::Cube_Knocked);
  ConveyorObject::Converted.Remove(this, &GameFeel::ConveyorObject_Converted);
  ConveyorObject::MadeGolden.Remove(this, &GameFeel::ConveyorObject_MadeGolden);
  ConveyorObject::Retired.Remove(this, &GameFeel::ConveyorObject_Retired);
  Rocket::Blasted.Remove(this, &GameFeel::Rocket_Blasted);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Remove(this, &GameFeel::SimpleBank_MoneyValueChanged);
  if (m_goldenMaterial) m_goldenMaterial->SetColour(m_goldenBase);
}

void GameFeel::Cube_Knocked(Cube& cube) {
  // Added before the effect references are tested, so the comparison in OnLateUpdate holds even
  // when labels, sparks or coins are unset.
  m_knockedValue += cube.Value();
  const glm::vec3 at = cube.GetTransform().Position();
  if (m_labels) m_labels->AddAmount(cube.m_parent.Get(), at, cube.Value());
  // The allowance is tested before a burst is added. As 90 is a multiple of 6, 15 cubes use it up
  // exactly and the 16th in the same frame throws no sparks.
  if (m_sparks && m_sparksThisFrame < SPARKS_PER_FRAME) {
    glm::vec4 colour = GOLD;
    // GOLD stays for a golden cube, and also for one without a renderer or material.
    if (auto renderer = cube.GetComponent<Engine::MeshRenderer>(); renderer && !cube.Golden() && renderer->GetMaterial())
      colour = renderer->GetMaterial()->Colour();
    Particles::Burst burst;
    burst.count = SPARKS_PER_HIT;
    // Lightens the colour so dark cubes still give visible sparks: black becomes 0.15 grey, and
    // red (1, 0, 0) becomes (1.45, 0.15, 0.15), capped to (1, 0.15, 0.15).
    burst.colour = {glm::min(glm::vec3(colour) * 1.3f + 0.15f, glm::vec3(1.0f)), 1.0f};
    burst.speed = 4.0f;
    burst.direction = {0.0f, 1.0f, -0.6f};
    burst.spread = 0.7f;
    burst.startSize = 0.13f;
    burst.lifetime = 0.45f;
    m_sparks->Emit(at, burst);
    m_sparksThisFrame += SPARKS_PER_HIT;
  }
  // m_sinceCoin starts at 1, above the interval, so the first hit sends a coin at once. After
  // that, hits closer together than 0.25 s share one coin.
  if (m_coins && m_sinceCoin >= COIN_INTERVAL) {
    m_sinceCoin = 0.0f;
    m_coins->LaunchFromWorld(at, 1);
  }
}

void GameFeel::ConveyorObject_Converted(ConveyorObject& object) {
  const glm::vec3 at = Middle(object);
  if (m_flashes) {
    Particles::Burst flash;
    flash.count = 1;
    flash.colour = {0.75f, 1.0f, 1.0f, 0.75f};
    flash.speed = 0.0f;
    flash.gravity = 0.0f;
    flash.startSize = 1.4f;
    flash.endSize = 2.8f;
    flash.endAlpha = 0.0f;
    flash.lifetime = 0.3f;
    m_flashes->Emit(at, flash);
  }
  if (m_sparks) {
    Particles::Burst ring;
    ring.count = 14;
    ring.colour = {0.4f, 1.0f, 0.95f, 1.0f};
    ring.speed = 2.5f;
    ring.spread = 1.0f;
    ring.gravity = 2.0f;
    ring.startSize = 0.08f;
    ring.lifetime = 0.5f;
    ring.radius = 0.5f;
    m_sparks->Emit(at, ring);
  }
}

void GameFeel::ConveyorObject_MadeGolden(ConveyorObject& object) {
  m_golden.emplace_back(&object);
  if (m_labels)
    m_labels->Pin(Engine::Ref<Engine::GameObject>(&object.GetGameObject()), {0.0f, m_goldenLabelHeight, 0.0f}, "x2");
}

// A pooled object is still alive, so the clean-up of dead references in OnUpdate would keep it;
// without this removal it would go on sparkling when used again.
void GameFeel::ConveyorObject_Retired(ConveyorObject& object) {
  // Gone back to its pool: no more sparkles, no "x2", as for a destroyed object.
  std::erase_if(m_golden, [&](const Engine::Ref<ConveyorObject>& golden) { return golden.Get() == &object; });
  if (m_labels) m_labels->Unpin(object.GetGameObject());
}

void GameFeel::Rocket_Blasted(glm::vec3 position, int) {
  if (m_flashes) {
    Particles::Burst flash;
    flash.count = 1;
    flash.colour = {1.0f, 0.85f, 0.45f, 0.9f};
    flash.speed = 0.0f;
    flash.gravity = 0.0f;
    flash.startSize = 1.0f;
    flash.endSize = 4.5f;
    flash.endAlpha = 0.0f;
    flash.lifetime = 0.4f;
    m_flashes->Emit(position, flash);
  }
  if (m_sparks) {
    Particles::Burst fire;
    fire.count = 60;
    fire.colour = {1.0f, 0.6f, 0.15f, 1.0f};
    fire.speed = 7.0f;
    fire.gravity = 6.0f;
    fire.startSize = 0.18f;
    fire.lifetime = 0.7f;
    fire.radius = 0.4f;
    m_sparks->Emit(position, fire);
    // The second burst reuses the struct, so gravity, lifetime and radius carry over from the
    // first; a field changed above changes both bursts.
    fire.count = 30;
    fire.colour = {1.0f, 0.95f, 0.6f, 1.0f};
    fire.speed = 4.0f;
    fire.startSize = 0.12f;
    m_sparks->Emit(position, fire);
  }
  if (m_shake) m_shake->Shake(0.3f, 0.4f);
  if (m_coins) m_coins->LaunchFromWorld(position, ROCKET_COINS);
}

void GameFeel::SimpleBank_MoneyValueChanged(std::int64_t money) {
  const std::int64_t before = m_money;
  const bool baseline = !m_haveMoney;
  m_money = money;
  m_haveMoney = true;
  // Only rises are summed, and spending does not cancel them: 100, 130, 110, 125 adds 30 and 15.
  // The first balance heard without a baseline adds nothing.
  if (!baseline && money > before) m_gained += money - before;
}

// If hits paid 30 and a pop-up 100, m_gained is 130 against 30 and the coins fly; with the hits
// alone, 30 is not above 30 and none are sent.
void GameFeel::OnLateUpdate() {
  // Money from hits sent its coins from the hits; money that came in otherwise this frame (the
  // offline pop-up paying) sends a handful from the middle of the screen.
  if (m_gained > m_knockedValue && m_coins)
    m_coins->LaunchFromScreen({Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f}, COINS_PER_PAYMENT);
  // Both sums are cleared together, even without m_coins, or one frame's money would be weighed
  // against another's hits.
  m_gained = 0;
  m_knockedValue = 0;
}

void GameFeel::Sparkle() {
  if (!m_sparks) return;
  for (const Engine::Ref<ConveyorObject>& object : m_golden) {
    // An inactive golden object is skipped but stays in the list, so it sparkles again once it is
    // active.
    if (!object || !object->GetGameObject().ActiveInHierarchy()) continue;
    Particles::Burst twinkle;
    twinkle.count = 1;
    twinkle.colour = {1.0f, 1.0f, 0.8f, 1.0f};
    twinkle.speed = 0.4f;
    twinkle.gravity = -0.3f;
    twinkle.startSize = 0.2f;
    twinkle.endSize = 0.0f;
    twinkle.lifetime = 0.5f;
    const glm::vec3 around{PlumekGameplay::EffectRandom::Range(-0.9f, 0.9f), PlumekGameplay::EffectRandom::Range(0.1f, 2.0f),
                           PlumekGameplay::EffectRandom::Range(-0.9f, 0.2f)};
    m_sparks->Emit(object->GetTransform().Position() + around, twinkle);
  }
}

void GameFeel::OnUpdate() {
  const float dt = Engine::Time::DeltaTime();
  m_time += dt;
  m_sinceCoin += dt;
  m_sparksThisFrame = 0;
  // Dropping references to destroyed objects here keeps the list from growing over a long run.
  std::erase_if(m_golden, [](const Engine::Ref<ConveyorObject>& object) { return !object; });
  m_sinceSparkle += dt;
  // The timer restarts at zero and drops the remainder, so the real gap is a whole number of
  // frames: at 60 frames a second, five frames, about 0.083 s.
  if (m_sinceSparkle >= 0.07f) {
    m_sinceSparkle = 0.0f;
    Sparkle();
  }
  // The golden material shimmers: every golden object, model and cubes, brightens and dims.
  if (m_goldenMaterial) {
    // Swings between 0.78 and 1.22 about once a second (2π / 6 ≈ 1.05 s). It multiplies the stored
    // base, not the current colour, so the factors do not build up over frames.
    const float glow = 1.0f + 0.22f * std::sin(m_time * 6.0f);
    m_goldenMaterial->SetColour({glm::vec3(m_goldenBase) * glow, m_goldenBase.a});
  }
}
