#include <gtest/gtest.h>

#include "core/bootstrap/base_behaviour.h"
#include "core/services/device_settings_manager.h"
#include "core/services/network_settings.h"
#include "core/ui/loading_spinner_widget.h"
#include "platform/scene/test_world.h"

namespace {

TEST(DeviceSettingsTest, LocaleGivesLanguageAndRegion) {
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
  };
  for (Case c : {Case{"de_AT.UTF-8", "de", "AT"}, Case{"en_GB", "en", "GB"}, Case{"pt-br", "pt", "BR"},
                 Case{"fr", "fr", ""}, Case{"C.UTF-8", "en", ""}, Case{"", "en", ""}, Case{"sr_RS@latin", "sr", "RS"}}) {
    std::string language, region;
    PlumekCore::DeviceSettings::ParseLocale(c.locale, language, region);
    EXPECT_EQ(language, c.language) << c.locale;
    EXPECT_EQ(region, c.region) << c.locale;
  }
}

class NoDelegate : public PlumekCore::UI::CoreUI::IDelegate {
public:
  int m_forceFetches = 0;
  Engine::GameObject* GetInfoPopUp() override { return nullptr; }
  Engine::GameObject* GetForceConnectionPopUp() override {
    ++m_forceFetches;
    return nullptr;
  }
  PlumekCore::UI::CanvasRef GetCanvas() override { return nullptr; }
};

TEST(NetworkSettingsTest, ConnectionCheckPassesAndOnlyFetchesTheTemplateWhenOffline) {
  Engine::TestWorld world;
  NoDelegate del;
  PlumekCore::Network::NetworkSettingsManager manager;
  EXPECT_FALSE(manager.IsInAirplaneMode()) << "before Initialise";
  manager.Initialise(&del);
  EXPECT_EQ(manager.IsInAirplaneMode(), !PlumekCore::Network::NetworkSettings::AnyNetworkInterfaceUp());
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(true);
  bool called = false;
  EXPECT_TRUE(manager.CheckCanPlay([&] { called = true; }));
  EXPECT_EQ(del.m_forceFetches, 1);
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(false);
  EXPECT_TRUE(manager.CheckCanPlay());
  EXPECT_EQ(del.m_forceFetches, 1);
  EXPECT_FALSE(called);
}

class Downloader : public PlumekCore::BaseBehaviour {};

TEST(BaseBehaviourTest, ImageRequestsFailAtOnceAndAreForgottenOnCancel) {
  Engine::TestWorld world;
  auto* c = Engine::GameObject::Create("D")->AddComponent<Downloader>();
  EXPECT_FALSE(c->PendingImageRequests().has_value());
  std::string error;
  c->ImageRequest("https://example.invalid/a.png", nullptr, [&](const std::string& e) { error = e; }, nullptr, "a", 5.0f);
  EXPECT_EQ(error, "no network access");
  ASSERT_TRUE(c->PendingImageRequests().has_value());
  EXPECT_EQ(c->PendingImageRequests()->size(), 1u);
  c->CancelRequests();
  EXPECT_TRUE(c->PendingImageRequests()->empty());
}

TEST(LoadingSpinnerTest, CountNeverGoesBelowZeroAndHidesWithTheLastRequest) {
  Engine::TestWorld world;
  Engine::GameObject* extra = Engine::GameObject::Create("Extra");
  Engine::GameObject* spinnerObject = world.CreateDetached("Spinner");
  auto* spinner = spinnerObject->AddComponent<PlumekCore::UI::LoadingSpinnerWidget>();
  spinner->m_turnOnObjects = {extra};
  world.PlaceInScene(world.ActiveScene(), {spinnerObject});
  EXPECT_FALSE(spinnerObject->ActiveSelf()) << "hidden when created";
  EXPECT_FALSE(extra->ActiveSelf());
  spinner->AddRequest();
  spinner->AddRequest();
  EXPECT_TRUE(spinnerObject->ActiveSelf());
  EXPECT_TRUE(extra->ActiveSelf());
  spinner->RemoveRequest();
  EXPECT_TRUE(spinnerObject->ActiveSelf());
  spinner->RemoveRequest();
  spinner->RemoveRequest();
  EXPECT_EQ(spinner->NumPendingRequests(), 0);
  EXPECT_FALSE(spinnerObject->ActiveSelf());
  spinner->AddRequest();
  EXPECT_EQ(spinner->NumPendingRequests(), 1);
}

}  // namespace
