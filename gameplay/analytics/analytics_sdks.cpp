/*
 * Appends each SDK call as one JSON line to a local log and keeps the flags that tell how far each
 * SDK's start-up has come. Social start-up spans frames: Init marks it started and hands a
 * coroutine to the routine runner, which sets the finished flag and then calls back. Game
 * analytics counts as initialized within its single call.
 */
#include "gameplay/analytics/analytics_sdks.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/bootstrap/routine_runner.h"
#include "platform/scene/application.h"
#include "platform/scene/log.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/time.h"

namespace PlumekGameplay {

namespace {
struct SdkState {
  bool socialInitStarted = false;
  bool socialInitialized = false;
  bool gameAnalyticsInitialized = false;
};

SdkState& State() {
  static SdkState s_state;
  // Runs once, at the first use of the state, so the reset list gets a single entry, which clears
  // all three flags together.
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_state = SdkState{}; });
    return true;
  }();
  (void)s_registered;
  return s_state;
}

Engine::Routine FinishSocialInit(std::function<void()> onInitComplete) {
  co_await Engine::NextFrame{};
  // Must precede the callback: Analytics::SocialInitCallback tests this flag and would otherwise
  // skip the activation.
  State().socialInitialized = true;
  LocalAnalyticsLog::Append("social", "init_complete");
  if (onInitComplete) onInitComplete();
}
}  // namespace

std::filesystem::path LocalAnalyticsLog::File() {
  const std::filesystem::path& folder = Engine::Application::DataPath();
  return folder.empty() ? std::filesystem::path() : folder / FILE_NAME;
}

void LocalAnalyticsLog::Append(const std::string& sdk, const std::string& call) {
  std::filesystem::path file = File();
  // Without a data path the call goes unlogged, and no error is raised.
  if (file.empty()) return;
  nlohmann::ordered_json line = {{"sdk", sdk},
                                 {"call", call},
                                 {"frame", Engine::Time::FrameCount()},
                                 {"utc_ms", Engine::Clock::UtcNowMs()}};
  std::ofstream out(file, std::ios::app);
  if (out) out << line.dump() << '\n';
  if (!out) Engine::Log::Error("analytics: cannot append to \"" + file.string() + "\"");
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  LocalAnalyticsLog::Append("social", "init");
  SdkState& state = State();
  // A repeated call is still logged above, but starts nothing and its callback is never run.
  if (state.socialInitStarted) return;
  state.socialInitStarted = true;
  auto runner = PlumekCore::RoutineRunner::Instance();
  if (runner == nullptr) return;  // quitting: the SDK never finishes
  runner->Run(FinishSocialInit(std::move(onInitComplete)));
}

bool SocialSdk::IsInitialized() { return State().socialInitialized; }

void SocialSdk::ActivateApp() { LocalAnalyticsLog::Append("social", "activate_app"); }

void GameAnalyticsSdk::Initialize() {
  LocalAnalyticsLog::Append("game_analytics", "initialize");
  State().gameAnalyticsInitialized = true;
}

bool GameAnalyticsSdk::IsInitialized() { return State().gameAnalyticsInitialized; }

}  // namespace PlumekGameplay
