/*
 * Ties the spinner's visibility to a count of pending requests. Both removing the last request and
 * Clear bring the count to zero and hide it.
 */
#include "core/ui/loading_spinner_widget.h"

namespace PlumekCore::UI {

void LoadingSpinnerWidget::AddRequest() {
  ++m_numPendingRequests;
  ActivateSpinner(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
  --m_numPendingRequests;
  if (m_numPendingRequests < 1) {
    // An extra removal takes 0 to -1; resetting it lets the next AddRequest give 1.
    m_numPendingRequests = 0;
    ActivateSpinner(false);
  }
}

void LoadingSpinnerWidget::Clear() {
  m_numPendingRequests = 0;
  ActivateSpinner(false);
}

void LoadingSpinnerWidget::ActivateSpinner(bool activate) {
  ActivateTurnOnObjects(activate);
  GetGameObject().SetActive(activate);
}

void LoadingSpinnerWidget::ActivateTurnOnObjects(bool activate) {
  for (const auto& object : m_turnOnObjects) object->SetActive(activate);
}

}  // namespace PlumekCore::UI
