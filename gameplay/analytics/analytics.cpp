/*
 * Forwards the component's life-cycle hooks to the SDK classes; a resume before the social
 * start-up has finished reports no activation.
 */
#include "gameplay/analytics/analytics.h"

#include "gameplay/analytics/analytics_sdks.h"
#include "platform/scene/application.h"
#include "platform/scene/component_type.h"

namespace PlumekGameplay {

void Analytics::OnCreated() {
  Engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
  Engine::Ref<Analytics> self = this;
  SocialSdk::Init([self] {
    // The callback comes in a later frame, when the component may be gone; then nothing is
    // reported.
    if (Analytics* analytics = self.Get()) analytics->SocialInitCallback();
  });
}

void Analytics::OnFirstFrame() { GameAnalyticsSdk::Initialize(); }

void Analytics::SocialInitCallback() {
  if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}

void Analytics::OnApplicationPaused(bool paused) {
  if (!paused && SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}


}  // namespace PlumekGameplay
