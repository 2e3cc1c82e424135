/*
 * Each request's cancel key is noted before its download starts, and the noted keys drive the
 * cancelling, by call or on destruction.
 */
#include "core/bootstrap/base_behaviour.h"

namespace PlumekCore {

void BaseBehaviour::ImageRequest(const std::string& url, Network::ServerImageCallback callback,
                                 Network::FailureCallback failedCallback, Network::ProgressCallback progressCallback,
                                 const std::string& cancelKey, float requestTimeout) {
  if (!m_imageRequests) m_imageRequests.emplace();
  // A finished download's key is not taken out, and a key used twice is stored twice, so
  // CancelRequests cancels it twice.
  m_imageRequests->push_back(cancelKey);
  Network::RemoteImageRequests::Request(url, std::move(callback), std::move(failedCallback),
                                        std::move(progressCallback), cancelKey, requestTimeout);
}

void BaseBehaviour::CancelRequests() {
  if (!m_imageRequests) return;
  for (const std::string& key : *m_imageRequests) Network::RemoteImageRequests::Cancel(key);
  m_imageRequests->clear();
}

void BaseBehaviour::OnDestroyed() { CancelRequests(); }

}  // namespace PlumekCore
