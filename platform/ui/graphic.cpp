/*
 * Loads sprites and turns an image's rectangle into textured triangles. BuildGeometry chooses
 * between the whole rectangle, a strip cut from one side and a radial fan around the centre.
 * Partial shapes take their texture coordinates from the full rectangle, so a partly filled image
 * shows a cropped picture, not a squeezed one.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/reset_list.h"
#include "platform/ui/mesh_builder.h"

namespace Engine {

// --- textures and sprites ------------------------------------------------------------------------

namespace {
// The first call also registers a reset that puts the default folder back, so a folder set by
// SetResourceFolder lasts until the reset list runs.
std::string& SpriteFolder() {
  static std::string s_folder = [] {
    ResetList::Add([] { SpriteFolder() = "assets/Resources"; });
    return std::string("assets/Resources");
  }();
  return s_folder;
}
}  // namespace

void Sprite::SetResourceFolder(const std::string& folder) { SpriteFolder() = folder; }

// The path carries no extension, as ".png" is added here. The new sprite keeps its default uv and
// so shows the whole texture.
Result<std::shared_ptr<Sprite>> Sprite::Load(const std::string& path) {
  Result<std::shared_ptr<Texture>> loaded = Texture::Load(SpriteFolder() + "/" + path + ".png");
  if (!loaded) return Fail("sprite \"" + path + "\": " + loaded.Error());
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = *loaded;
  return sprite;
}

// --- graphics ------------------------------------------------------------------------------------

void Graphic::DescribeFields(FieldList<Graphic>& f) {
  f.Field("m_color", &Graphic::m_color);
  f.Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

void Image::DescribeFields(FieldList<Image>& f) {
  f.Inherit<Graphic>();
  f.Field("m_sprite", &Image::m_sprite);
  f.Field("m_type", &Image::m_type);
  f.Field("m_fillMethod", &Image::m_fillMethod);
  f.Field("m_fillOrigin", &Image::m_fillOrigin);
  f.Field("m_fillAmount", &Image::m_fillAmount);
  f.Field("m_fillClockwise", &Image::m_fillClockwise);
}

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

namespace {

// Texture coordinates of a point of the rectangle, the sprite's uv rectangle spread over it.
struct UvMap {
  Rect rect;
  Rect uv;
  glm::vec2 operator()(glm::vec2 p) const {
    // A rectangle without width or height divides by zero here; the next two lines replace that
    // result with 0, the lower or left edge of the uv.
    glm::vec2 f = (p - rect.position) / rect.size;
    if (rect.size.x == 0.0f) f.x = 0.0f;
    if (rect.size.y == 0.0f) f.y = 0.0f;
    return uv.position + f * uv.size;
  }
};

// The point where a ray from the centre at `angle` (radians, 0 = +x, counter-clockwise) leaves the
// rectangle.
glm::vec2 EdgePoint(const Rect& rect, float angle) {
  glm::vec2 c = rect.Center(), half = rect.size * 0.5f;
  glm::vec2 d{std::cos(angle), std::sin(angle)};
  // Distance along the ray to the vertical sides; the nearer of the two hits is where it leaves.
  // In a 200 by 100 rectangle at 45 degrees tx is about 141 and ty about 71, so the ray ends on
  // the top edge, 50 right of the centre and 50 above it. A ray nearly parallel to a side gets
  // infinity and leaves the choice to the other.
  float tx = std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : INFINITY;
  float ty = std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : INFINITY;
  return c + d * std::min(tx, ty);
}

void RadialFill(UiMeshBuilder& out, const Rect& rect, const UvMap& uv, float amount, int origin, bool clockwise) {
  constexpr float PI = 3.14159265358979f;
  // Origins bottom, right, top, left as angles; clockwise turns negative.
  static const float START[4] = {-PI / 2.0f, 0.0f, PI / 2.0f, PI};
  float start = START[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * PI * (clockwise ? -1.0f : 1.0f);
  glm::vec2 c = rect.Center();
  // Boundary points: the start, every corner strictly inside the sweep, the end.
  std::vector<glm::vec2> rim{EdgePoint(rect, start)};
  glm::vec2 half = rect.size * 0.5f;
  std::vector<std::pair<float, glm::vec2>> corners;
  for (glm::vec2 k : {glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y), glm::vec2(-half.x, -half.y),
                      glm::vec2(half.x, -half.y)}) {
    float a = std::atan2(k.y, k.x) - start;
    // Distance along the sweep's direction, in [0, 2 pi).
    float along = clockwise ? -a : a;
    along = std::fmod(along, 2.0f * PI);
    if (along < 0.0f) along += 2.0f * PI;
    corners.push_back({along, c + k});
  }
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The small margin leaves out a corner that coincides with the start or end point, which would
  // add a triangle without area.
  float reach = std::abs(sweep);
  for (const auto& [along, point] : corners)
    if (along > 1e-6f && along < reach - 1e-6f) rim.push_back(point);
  rim.push_back(EdgePoint(rect, start + sweep));
  for (size_t i = 0; i + 1 < rim.size(); ++i) out.Triangle(c, rim[i], rim[i + 1], uv(c), uv(rim[i]), uv(rim[i + 1]));
}

}  // namespace

void Image::BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float) {
  const Rect& rect = placement.rect;
  std::shared_ptr<const Texture> texture = m_sprite ? m_sprite->texture : nullptr;
  Rect uvRect = m_sprite ? m_sprite->uv : Rect{{0.0f, 0.0f}, {1.0f, 1.0f}};
  UiMeshBuilder out(list, placement.toScreen, tint, texture);
  UvMap uv{rect, uvRect};
  if (m_type != Type::FILLED) {
    out.RectQuad(rect, uvRect);
    return;
  }
  // Clamped again because the field is public and can be set without SetFillAmount.
  float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (m_fillMethod == FillMethod::RADIAL_360) {
    if (amount >= 1.0f) {
      out.RectQuad(rect, uvRect);
      return;
    }
    RadialFill(out, rect, uv, amount, m_fillOrigin, m_fillClockwise);
    return;
  }
  // Shrinks one side of the rectangle. For x from 0 to 200, amount 0.25 and origin 1, the strip is
  // 50 wide and starts at 150, so with a full uv it shows u from 0.75 to 1. An origin other than 1
  // keeps the left or bottom edge.
  Rect part = rect;
  if (m_fillMethod == FillMethod::HORIZONTAL) {
    part.size.x = rect.size.x * amount;
    if (m_fillOrigin == 1) part.position.x = rect.Max().x - part.size.x;
  } else {
    part.size.y = rect.size.y * amount;
    if (m_fillOrigin == 1) part.position.y = rect.Max().y - part.size.y;
  }
  glm::vec2 a = uv(part.Min()), b = uv(part.Max());  // lower-left and upper-right
  out.Quad({part.Min(), glm::vec2(part.Min().x, part.Max().y), part.Max(), glm::vec2(part.Max().x, part.Min().y)},
           {a, glm::vec2(a.x, b.y), b, glm::vec2(b.x, a.y)});
}

}  // namespace Engine
