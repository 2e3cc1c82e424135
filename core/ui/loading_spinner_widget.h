#pragma once
/// A loading indicator shown while requests are pending: each AddRequest shows it, and it hides
/// when the last request is removed (the count never goes below 0).

#include <vector>

#include "core/bootstrap/base_behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace PlumekCore::UI {

class LoadingSpinnerWidget : public BaseBehaviour {
public:
  static void DescribeFields(Engine::FieldList<LoadingSpinnerWidget>& f) {
    f.Field("m_turnOnObjects", &LoadingSpinnerWidget::m_turnOnObjects);
  }

  void AddRequest();
  void RemoveRequest();
  void Clear();
  /// Shows or hides the extra objects (in order), then the spinner's own object.
  void ActivateSpinner(bool activate);
  void ActivateTurnOnObjects(bool activate);
  int NumPendingRequests() const { return m_numPendingRequests; }

  void OnCreated() override { ActivateSpinner(false); }

  std::vector<Engine::Ref<Engine::GameObject>> m_turnOnObjects;

private:
  int m_numPendingRequests = 0;
};

}  // namespace PlumekCore::UI
