/*
 * Keeps a pool of small images that travel from a start point to a named UI element. A launch only
 * fills pool slots with a start, a bend and a delay; OnLateUpdate then shows, moves and lands the
 * coins and frees their slots. World launches become screen pixels and go through the screen
 * launch, and the flight itself runs in canvas coordinates. The target is looked up again each
 * frame, so coins follow it when it moves and are dropped when it goes away.
 */
#include "gameplay/effects/flying_coins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gameplay/effects/effect_random.h"
#include "gameplay/utilities/canvas_positioning_extensions.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace PlumekGameplay {

void FlyingCoins::DescribeFields(Engine::FieldList<FlyingCoins>& f) {
  f.Field("m_targetName", &FlyingCoins::m_targetName);
  f.Field("m_size", &FlyingCoins::m_size);
  f.Field("m_flightSeconds", &FlyingCoins::m_flightSeconds);
  f.Field("m_stagger", &FlyingCoins::m_stagger);
  f.Field("m_maxInFlight", &FlyingCoins::m_maxInFlight);
  f.Field("m_colour", &FlyingCoins::m_colour);
}

std::shared_ptr<Engine::Sprite> FlyingCoins::MakeCoinSprite() {
  {
    constexpr int SIZE = 48;
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4);
    const float centre = (SIZE - 1) * 0.5f;
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / (SIZE * 0.5f);
        // White face (tinted by the image colour), a darker rim, a soft edge, a highlight up left.
        float shade = d > 0.78f ? 0.72f : 1.0f;
        if (d < 0.5f && x < y) shade = 1.0f;
        const float light = std::clamp(1.0f - std::hypot(x - SIZE * 0.35f, y - SIZE * 0.65f) / (SIZE * 0.45f), 0.0f, 1.0f);
        // d reaches 1 at the disc's edge and one pixel is 1/24 of that, so alpha falls from 1 to 0
        // across the outermost pixel: d = 0.98 gives 0.48.
        const float alpha = std::clamp((1.0f - d) * SIZE * 0.5f, 0.0f, 1.0f);
        // The highlight moves brightness only between 0.82 and 1 of the shade, so the rim (0.59 to
        // 0.72) stays darker than the face (0.82 to 1).
        const float v = std::clamp(shade * (0.82f + 0.18f * light), 0.0f, 1.0f);
        std::uint8_t* p = &rgba[static_cast<size_t>((y * SIZE + x) * 4)];
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * 255.0f);
        p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
      }
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = Engine::Texture::FromRgba(SIZE, SIZE, std::move(rgba));
    return sprite;
  }
}

// Fails without a world, a parent canvas, or an active target with a RectTransform. On failure
// canvasPosition is left unwritten, so callers must test the result before reading it.
bool FlyingCoins::TargetPosition(glm::vec2& canvasPosition) const {
  Engine::World* world = Engine::World::CurrentOrNull();
  auto canvas = GetComponentInParent<Engine::Canvas>();
  if (world == nullptr || canvas == nullptr) return false;
  Engine::Ref<Engine::GameObject> target = world->Find(m_targetName);
  if (!target || !target->ActiveInHierarchy()) return false;
  auto rect = target->GetComponent<Engine::RectTransform>();
  if (rect == nullptr) return false;
  const glm::vec2 centre = rect->ScreenRect().Center();
  const glm::vec3 p = CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {centre.x, centre.y, 0.0f});
  canvasPosition = {p.x, p.y};
  return true;
}

// Returns a free slot, growing the pool when there is none. The slot is not marked alive here: the
// caller must do that before the next Take, or it gets the same coin again. Growing can move the
// vector, so the reference holds only until the next call. Size and colour are applied once, at
// creation, so later changes to those fields do not reach pooled coins.
FlyingCoins::Coin& FlyingCoins::Take() {
  for (Coin& c : m_coins)
    if (!c.alive && c.object) return c;
  Coin& c = m_coins.emplace_back();
  c.object = Engine::GameObject::Create("Coin", &GetTransform());
  auto rect = c.object->AddComponent<Engine::RectTransform>();
  rect->m_sizeDelta = {m_size, m_size};
  auto image = c.object->AddComponent<Engine::Image>();
  if (!m_sprite) m_sprite = MakeCoinSprite();
  image->m_sprite = m_sprite;
  image->m_color = m_colour;
  image->m_raycastTarget = false;
  return c;
}

int FlyingCoins::InFlight() const {
  return static_cast<int>(std::count_if(m_coins.begin(), m_coins.end(), [](const Coin& c) { return c.alive; }));
}

void FlyingCoins::LaunchFromScreen(glm::vec2 screenPixels, int count) {
  auto canvas = GetComponentInParent<Engine::Canvas>();
  glm::vec2 target;
  // The position is not kept; this call only makes sure there is somewhere to fly to.
  if (canvas == nullptr || !TargetPosition(target)) return;
  const glm::vec3 from3 = CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {screenPixels.x, screenPixels.y, 0.0f});
  const glm::vec2 from{from3.x, from3.y};
  // Waiting coins count as in flight too. With a limit of 16 and 10 in flight, a request for 12
  // sends 6; at zero or below the loop does not run.
  count = std::min(count, m_maxInFlight - InFlight());
  for (int i = 0; i < count; ++i) {
    Coin& c = Take();
    c.from = from + glm::vec2(EffectRandom::Range(-24.0f, 24.0f), EffectRandom::Range(-24.0f, 24.0f));
    // The curve bows out sideways first, then homes in: a coin that seems thrown, not slid.
    c.bend = glm::vec2(EffectRandom::Range(-120.0f, 120.0f), EffectRandom::Range(-20.0f, 80.0f));
    c.delay = m_stagger * static_cast<float>(i);
    c.age = 0.0f;
    c.alive = true;
    // A reused object must stay hidden through its delay; OnLateUpdate activates it once it has a
    // position on the path.
    c.object->SetActive(false);
  }
}

void FlyingCoins::LaunchFromWorld(glm::vec3 worldPosition, int count) {
  auto camera = Engine::Camera::Main();
  if (camera == nullptr) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
  // A depth of zero or less means the point is not in front of the camera, and its projected x and
  // y would be misleading.
  if (screen.z <= 0.0f) return;
  LaunchFromScreen({screen.x, screen.y}, count);
}

void FlyingCoins::OnLateUpdate() {
  const float dt = Engine::Time::DeltaTime();
  glm::vec2 target;
  const bool haveTarget = TargetPosition(target);
  for (Coin& c : m_coins) {
    if (!c.alive || !c.object) continue;
    // Coins that lose their target are freed without being added to m_landed.
    if (!haveTarget) {
      c.alive = false;
      c.object->SetActive(false);
      continue;
    }
    // The frame that uses up the delay still ends here, so movement starts on the following frame
    // with age at 0.
    if (c.delay > 0.0f) {
      c.delay -= dt;
      continue;
    }
    c.age += dt;
    const float k = std::min(1.0f, c.age / m_flightSeconds);
    if (k >= 1.0f) {
      c.alive = false;
      c.object->SetActive(false);
      ++m_landed;
      continue;
    }
    const float e = k * k * (3.0f - 2.0f * k);  // leaves briskly, eases onto the balance
    // Quadratic Bézier curve whose control point is the midpoint pushed out by bend. At e = 0.5
    // the weights are 0.25, 0.5 and 0.25, so the coin is half of bend away from the straight line:
    // 120 units of bend give 60.
    const glm::vec2 control = (c.from + target) * 0.5f + c.bend;
    const glm::vec2 p = (1.0f - e) * (1.0f - e) * c.from + 2.0f * (1.0f - e) * e * control + e * e * target;
    c.object->SetActive(true);
    c.object->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(p);
    // Swells to 1.25 halfway through the flight and is back near 1 on arrival.
    const float scale = 1.0f + 0.25f * std::sin(k * 3.14159f);
    c.object->GetTransform().SetLocalScale({scale, scale, 1.0f});
  }
}

}  // namespace PlumekGameplay
