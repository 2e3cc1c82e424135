#pragma once
/// Downloads of images from a server. This build has no network access for them: every request
/// fails at once through its failure callback with "no network access"; nothing leaves the machine.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PlumekCore::Network {

/// A downloaded image: its address and its encoded bytes.
struct ServerImage {
  std::string url;
  std::vector<uint8_t> bytes;
};

using ServerImageCallback = std::function<void(const ServerImage&)>;
using FailureCallback = std::function<void(const std::string&)>;
/// Share of the download done, 0..1.
using ProgressCallback = std::function<void(float)>;

class RemoteImageRequests {
public:
  /// The text every request fails with in this build.
  static constexpr const char* NO_NETWORK = "no network access";

  /// Starts a download under `cancelKey`; here the failure callback runs before this returns
  /// (when given) and the success and progress callbacks never run. `timeoutSeconds` is unused.
  static void Request(const std::string& url, ServerImageCallback callback, FailureCallback failedCallback,
                      ProgressCallback progressCallback, const std::string& cancelKey, float timeoutSeconds);
  /// Cancels the download under `cancelKey`; nothing when there is none.
  static void Cancel(const std::string& cancelKey);
  /// Number of requests made since start (for tests and reports).
  static int RequestCount();
};

}  // namespace PlumekCore::Network
