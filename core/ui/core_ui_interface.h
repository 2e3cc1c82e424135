/*
 * Hands the pop-up templates and canvas held in its fields to the core UI through the delegate
 * interface. The getters return the fields as they are at the time of the call, so an unset field
 * comes back as an empty reference for the caller to handle.
 */
#pragma once
/// The scene's supplier of the framework pop-up templates and the pop-up canvas.

#include "core/ui/core_ui.h"
#include "platform/scene/fields.h"

namespace PlumekCore::Interface {

class CoreUIInterface : public Engine::Component, public UI::CoreUI::IDelegate {
public:
  // Ties each text name to its member, so renaming a member leaves the described name unchanged.
  static void DescribeFields(Engine::FieldList<CoreUIInterface>& f) {
    f.Field("m_infoPopUpTemplate", &CoreUIInterface::m_infoPopUpTemplate);
    f.Field("m_forceConnectionPopUpTemplate", &CoreUIInterface::m_forceConnectionPopUpTemplate);
    f.Field("m_canvas", &CoreUIInterface::m_canvas);
  }

  Engine::Ref<Engine::GameObject> GetInfoPopUp() override { return m_infoPopUpTemplate; }
  Engine::Ref<Engine::GameObject> GetForceConnectionPopUp() override { return m_forceConnectionPopUpTemplate; }
  UI::CanvasRef GetCanvas() override { return m_canvas; }

  Engine::Ref<Engine::GameObject> m_infoPopUpTemplate;
  Engine::Ref<Engine::GameObject> m_forceConnectionPopUpTemplate;
  UI::CanvasRef m_canvas;
};

}  // namespace PlumekCore::Interface
