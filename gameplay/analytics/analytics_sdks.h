#pragma once
/// Local stand-ins for the two analytics SDKs the game reports to. Each call is appended as one
/// JSON line to "analytics.jsonl" in the data folder; nothing leaves the machine.
///
///   {"sdk": "social", "call": "activate_app", "frame": 12, "utc_ms": 1800000000200}
///
/// The social-network SDK finishes its initialisation one frame after it is asked, as a real one
/// would later, and then calls its completion callback.

#include <filesystem>
#include <functional>
#include <string>

namespace PlumekGameplay {

/// Appends the analytics lines.
class LocalAnalyticsLog {
public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  /// The log file in the data folder; empty when no data folder is set (then nothing is written).
  static std::filesystem::path File();
  /// Appends one line for `call` of `sdk`; a file that cannot be written gets one error line.
  static void Append(const std::string& sdk, const std::string& call);
};

/// The social-network SDK.
class SocialSdk {
public:
  /// Starts the initialisation; `onInitComplete` runs when it has finished (next frame).
  /// A second call while one is running or after it finished only logs the call.
  static void Init(std::function<void()> onInitComplete);
  static bool IsInitialized();
  /// Tells the SDK that the app was activated.
  static void ActivateApp();
};

/// The game-analytics SDK (it reads its own settings).
class GameAnalyticsSdk {
public:
  static void Initialize();
  static bool IsInitialized();
};

}  // namespace PlumekGameplay
