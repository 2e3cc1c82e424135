/*
 * Fails image requests synchronously on the caller's stack and keeps a count of them that the
 * engine's reset list can return to zero.
 */
#include "core/services/remote_image_requests.h"

#include "platform/scene/reset_list.h"

namespace PlumekCore::Network {

namespace {
int& Count() {
  static int s_count = 0;
  static const bool s_registered = [] {
    // Registered on the first use of the counter, and once only, because the static's initialiser
    // runs a single time.
    Engine::ResetList::Add([] { s_count = 0; });
    return true;
  }();
  (void)s_registered;
  return s_count;
}
}  // namespace

void RemoteImageRequests::Request(const std::string& url, ServerImageCallback callback, FailureCallback failedCallback,
                                  ProgressCallback progressCallback, const std::string& cancelKey,
                                  float timeoutSeconds) {
  // Counted before the callback, so a callback that reads RequestCount sees its own request
  // included.
  ++Count();
  if (failedCallback) failedCallback(NO_NETWORK);
}

void RemoteImageRequests::Cancel(const std::string& cancelKey) {
  // Every request has already ended by failing: there is nothing to cancel.
}

int RemoteImageRequests::RequestCount() { return Count(); }

}  // namespace PlumekCore::Network
