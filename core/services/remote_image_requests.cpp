#include "core/services/remote_image_requests.h"

#include "core/utils/process_state.h"

namespace PlumekCore::Network {

namespace {
int& Count() {
  static Utils::ProcessState<int> s_count;
  return s_count.Get();
}
}  // namespace

void RemoteImageRequests::Request(const std::string& url, ServerImageCallback callback, FailureCallback failedCallback,
                                  ProgressCallback progressCallback, const std::string& cancelKey,
                                  float timeoutSeconds) {
  ++Count();
  if (failedCallback) failedCallback(NO_NETWORK);
}

void RemoteImageRequests::Cancel(const std::string& cancelKey) {
  // Every request has already ended by failing: there is nothing to cancel.
}

int RemoteImageRequests::RequestCount() { return Count(); }

}  // namespace PlumekCore::Network
