#pragma once
/// Controls: Selectable (a control that can be selected and switched off) and Button.

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/fields.h"
#include "platform/ui/bound_event.h"
#include "platform/ui/event_system.h"

namespace Engine {

/// A control the event system selects when it is pressed.
class Selectable : public Component, public IPointerDownHandler {
public:
  bool m_interactable = true;

  static void DescribeFields(FieldList<Selectable>& f);

  /// Own flag and every canvas group above allow interaction.
  bool IsInteractable() const;
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }

  void OnPointerDown(const PointerEventData& data) override;
};

/// A pressable control: a click runs the designer-bound actions, then the code subscribers.
class Button : public Selectable, public IPointerClickHandler {
public:
  BoundEvent m_onClick;        ///< Designer-bound press actions.
  Event<void()> OnClick;       ///< Subscribers from code, raised after the bound actions.

  static void DescribeFields(FieldList<Button>& f);

  /// Runs the press actions as a click would, when active and interactable.
  void Press();
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace Engine
