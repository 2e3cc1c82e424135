#pragma once
/// Keeps a world box in sight between a canvas's bars: a band of the screen that starts
/// m_topInset canvas units below the top edge of the screen's safe area and ends m_bottomInset
/// above its bottom edge. Where
/// the camera on this object, as the scene placed it, shows the box inside the band, it stays
/// there; otherwise it moves back along its view and along its up until the box fills the band
/// from its top to its bottom (or, when the box is small enough, only along its up until the box
/// is inside). It never comes closer than the scene placed it, and fits again whenever the
/// screen's size or safe area changes; a shake of the same object carries on from the new place.
///
///   auto fit = camera->GetGameObject().AddComponent<PlumekGameplay::CameraBandFit>();
///   fit->m_boxMin = {-1.0f, 0.1f, -3.2f};  // what must show: the pipe down to the cannon
///   fit->m_boxMax = {1.0f, 2.6f, 5.6f};
///   fit->m_canvas = hud;                   // its scale turns the insets into pixels
///   fit->m_topInset = 242.0f;              // canvas units under the top bars
///   fit->m_bottomInset = 250.0f;           // and over the bottom buttons
///
/// The camera draws to the whole screen (viewport rectangle 0, 0, 1, 1). Designer fields:
/// "m_boxMin", "m_boxMax" (world units), "m_canvas" (the canvas whose scale turns the insets into
/// pixels; the insets are pixels without one), "m_topInset", "m_bottomInset".

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {
class Canvas;
}

namespace PlumekGameplay {

class CameraBandFit : public Engine::Component {
public:
  glm::vec3 m_boxMin{0.0f};
  glm::vec3 m_boxMax{0.0f};
  Engine::Ref<Engine::Canvas> m_canvas;
  float m_topInset = 0.0f;
  float m_bottomInset = 0.0f;

  static void DescribeFields(Engine::FieldList<CameraBandFit>& f);

  /// Where the camera shows the box inside the band, for the current screen size, starting from
  /// the scene's placement `placed` with this object's rotation and its camera's field of view.
  glm::vec3 FittedPosition(const glm::vec3& placed) const;

  /// Records the scene's placement and fits.
  void OnFirstFrame() override;
  /// Fits again when the screen's size or safe area changed.
  void OnUpdate() override;

private:
  void Fit();

  glm::vec3 m_placed{0.0f};
  glm::vec3 m_fitted{0.0f};
  glm::ivec2 m_fittedFor{0};
  Engine::Rect m_fittedSafeArea;
};

}  // namespace PlumekGameplay
