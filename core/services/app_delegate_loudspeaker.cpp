/*
 * Announces readiness once, setting the flag first so re-entrant calls return.
 */
#include "core/services/app_delegate_loudspeaker.h"

namespace PlumekCore {

void AppDelegateLoudspeaker::SetReady() {
  if (m_ready) return;
  m_ready = true;
  LoudspeakerReady.Raise();
}

}  // namespace PlumekCore
