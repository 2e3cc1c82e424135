#pragma once
/// The common base of the framework's components: it remembers the remote-image downloads it
/// started and cancels them when it is destroyed.
///
///   class Avatar : public PlumekCore::BaseBehaviour {
///   public:
///     void Show(const std::string& url) {
///       ImageRequest(url, [this](const auto&) { ++m_shown; },
///                    [this](const std::string& error) { m_error = error; }, nullptr, "avatar", 10.0f);
///     }
///     int m_shown = 0;
///     std::string m_error;   // "no network access" in this build
///   };

#include <optional>
#include <string>
#include <vector>

#include "core/services/remote_image_requests.h"
#include "platform/scene/component.h"

namespace PlumekCore {

class BaseBehaviour : public Engine::Component {
public:
  /// Records `cancelKey`, then starts the download under that key. `requestTimeout` in seconds.
  void ImageRequest(const std::string& url, Network::ServerImageCallback callback,
                    Network::FailureCallback failedCallback, Network::ProgressCallback progressCallback,
                    const std::string& cancelKey, float requestTimeout);
  /// Cancels every recorded download, then forgets the keys; nothing before the first request.
  void CancelRequests();
  /// Cancels this component's downloads. Derived classes that override it call it too.
  void OnDestroyed() override;

  /// The recorded cancel keys; none until the first request.
  const std::optional<std::vector<std::string>>& PendingImageRequests() const { return m_imageRequests; }

protected:
  BaseBehaviour() = default;

private:
  std::optional<std::vector<std::string>> m_imageRequests;
};

}  // namespace PlumekCore
