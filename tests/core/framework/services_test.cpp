/*
 * Tests the device, network, delegate, request and spinner services without a real UI or network.
 * Stub delegates return no templates and count how often they are asked, which shows which path a
 * service took. The delegate tests destroy scene components while the services that refer to them
 * live on, and check that these then act as if they had no delegate. Airplane mode is forced
 * through an override, so that the offline path does not depend on the machine.
 */
#include <gtest/gtest.h>

#include "../../platform/scene/header_examples.h"
#include "core/bootstrap/base_behaviour.h"
#include "core/services/device_settings_manager.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "core/ui/loading_spinner_widget.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/delegate_ref.h"
#include "platform/testing/test_world.h"

namespace {

TEST(DeviceSettingsTest, LocaleGivesLanguageAndRegion) {
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
  };
  // The encoding after the dot and the modifier after the at sign are dropped, and both separators
  // are accepted: "pt-br" gives "pt" and an upper-case "BR". "C" and an empty locale fall back to
  // "en" without a region.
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
  Engine::Ref<Engine::GameObject> GetInfoPopUp() override { return nullptr; }
  Engine::Ref<Engine::GameObject> GetForceConnectionPopUp() override {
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
  // Without an override the answer depends on the network interfaces of the machine running the
  // test, so it is compared with them and not with a fixed value.
  EXPECT_EQ(manager.IsInAirplaneMode(), !PlumekCore::Network::NetworkSettings::AnyNetworkInterfaceUp());
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(true);
  bool called = false;
  // Being offline does not block play: the check still returns true and the callback is not run.
  // The fetch count is the visible trace of the offline path.
  EXPECT_TRUE(manager.CheckCanPlay([&] { called = true; }));
  EXPECT_EQ(del.m_forceFetches, 1);
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(false);
  EXPECT_TRUE(manager.CheckCanPlay());
  // Still 1, because the check made with airplane mode off asks for no template.
  EXPECT_EQ(del.m_forceFetches, 1);
  EXPECT_FALSE(called);
}

/// A delegate that is a scene component; counts its calls where they outlive it.
class SceneDelegate : public Engine::Component, public PlumekCore::UI::CoreUI::IDelegate {
public:
  static int& Calls() {
    static int s_calls = 0;
    return s_calls;
  }
  // The comma operator counts the call first and then yields the null result.
  Engine::Ref<Engine::GameObject> GetInfoPopUp() override { return ++Calls(), nullptr; }
  Engine::Ref<Engine::GameObject> GetForceConnectionPopUp() override { return ++Calls(), nullptr; }
  PlumekCore::UI::CanvasRef GetCanvas() override { return ++Calls(), nullptr; }
};

TEST(DelegateRefTest, ADestroyedComponentReadsAsNoneAPlainObjectStays) {
  using PlumekCore::UI::CoreUI;
  Engine::TestWorld world;
  NoDelegate plain;
  auto component = Engine::GameObject::Create("Delegate")->AddComponent<SceneDelegate>();
  auto device = Engine::GameObject::Create("Device")->AddComponent<PlumekCore::DeviceSettingsManager>();
  // Covers three sources: a raw pointer to a plain object, a component seen through its interface,
  // and a component held by its own class.
  PlumekCore::Utils::DelegateRef<CoreUI::IDelegate> toPlain = &plain;
  PlumekCore::Utils::DelegateRef<CoreUI::IDelegate> toComponent = component;
  PlumekCore::Utils::DelegateRef<PlumekCore::DeviceSettingsManager> toDevice = device;
  EXPECT_FALSE(PlumekCore::Utils::DelegateRef<CoreUI::IDelegate>());
  EXPECT_EQ(toComponent.Get(), component.Get());
  EXPECT_EQ(toDevice.Get(), device);
  // One component is destroyed directly and the other along with its object; both references must
  // read as none.
  Engine::DestroyImmediate(component);
  Engine::DestroyImmediate(&device->GetGameObject());
  EXPECT_EQ(toComponent.Get(), nullptr);
  EXPECT_EQ(toDevice.Get(), nullptr);
  EXPECT_EQ(toPlain.Get(), &plain);
}

// Services that outlive the scene must not call into a destroyed delegate.
TEST(DelegateRefTest, ServicesTreatADestroyedSceneDelegateAsNone) {
  Engine::TestWorld world;
  auto del = Engine::GameObject::Create("CoreUIInterface")->AddComponent<SceneDelegate>();
  auto device = Engine::GameObject::Create("DeviceSettingsManager")->AddComponent<PlumekCore::DeviceSettingsManager>();
  // The UI and network services are locals outside the scene, so destroying scene objects leaves
  // them alive with their delegate gone.
  PlumekCore::UI::CoreUI coreUI;
  coreUI.Initialise(del.Get());
  PlumekCore::Network::NetworkSettingsManager network;
  network.Initialise(del.Get());
  PlumekCore::Umbrella::CoreAccess core(nullptr, nullptr, device.Get(), nullptr, &coreUI, &network);
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(true);
  // Taken from the device itself, so the comparison holds whatever locale the machine has.
  const std::string language = device->GetLanguageCode();
  EXPECT_EQ(core.DeviceGetLanguageCode(), language);
  EXPECT_TRUE(core.CheckForConnectionToPlay());
  const int callsAlive = SceneDelegate::Calls();
  EXPECT_EQ(callsAlive, 1) << "offline: the template was fetched";

  Engine::DestroyImmediate(del);
  Engine::DestroyImmediate(&device->GetGameObject());
  // The override is still on, so this takes the same offline path that fetched the template
  // before, now without a delegate to ask.
  EXPECT_TRUE(core.CheckForConnectionToPlay());
  EXPECT_FALSE(core.GetCanvas());
  core.ShowPopUpInfo(nullptr, "text");  // no delegate: nothing
  EXPECT_EQ(SceneDelegate::Calls(), callsAlive) << "the destroyed delegate was not called";
  EXPECT_EQ(coreUI.GetDelegate(), nullptr);
  EXPECT_EQ(core.GetDeviceSettingsManager(), nullptr);
  EXPECT_EQ(core.DeviceGetLanguageCode(), "");
  EXPECT_EQ(core.DeviceGetRegion(), "");
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(std::nullopt);
}

// Adds nothing, so the test sees the request handling of the base class as it stands.
class Downloader : public PlumekCore::BaseBehaviour {};

// BEGIN core/bootstrap/base_behaviour.h
class Avatar : public PlumekCore::BaseBehaviour {
public:
  void Show(const std::string& url) {
    ImageRequest(url, [this](const auto&) { ++m_shown; },
                 [this](const std::string& error) { m_error = error; }, nullptr, "avatar", 10.0f);
  }
  int m_shown = 0;
  std::string m_error;   // "no network access" in this build
};
// END core/bootstrap/base_behaviour.h

TEST(BaseBehaviourTest, HeaderExampleRecordsItsRequestAndHearsTheFailure) {
  // Compares the marked blocks in this source file with the headers they name. A change between
  // the markers, even to a comment, has to be made in the header too.
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/core/framework/services_test.cpp", ""),
            std::vector<std::string>{});
  Engine::TestWorld world;
  auto avatar = Engine::GameObject::Create("Avatar")->AddComponent<Avatar>();
  avatar->Show("https://example.invalid/avatar.png");
  EXPECT_EQ(avatar->m_shown, 0);
  EXPECT_EQ(avatar->m_error, "no network access");
  // A failed request stays listed under its id; failing does not remove it.
  EXPECT_EQ(avatar->PendingImageRequests(), (std::vector<std::string>{"avatar"}));
}

TEST(BaseBehaviourTest, ImageRequestsFailAtOnceAndAreForgottenOnCancel) {
  Engine::TestWorld world;
  auto c = Engine::GameObject::Create("D")->AddComponent<Downloader>();
  // No value means that no request was ever made, which differs from the empty list left after
  // cancelling.
  EXPECT_FALSE(c->PendingImageRequests().has_value());
  std::string error;
  c->ImageRequest("https://example.invalid/a.png", nullptr, [&](const std::string& e) { error = e; }, nullptr, "a", 5.0f);
  // The error arrives before ImageRequest returns, so no frame has to be stepped.
  EXPECT_EQ(error, "no network access");
  ASSERT_TRUE(c->PendingImageRequests().has_value());
  EXPECT_EQ(c->PendingImageRequests()->size(), 1u);
  c->CancelRequests();
  EXPECT_TRUE(c->PendingImageRequests()->empty());
}

TEST(LoadingSpinnerTest, CountNeverGoesBelowZeroAndHidesWithTheLastRequest) {
  Engine::TestWorld world;
  auto extra = Engine::GameObject::Create("Extra");
  auto spinnerObject = world.CreateDetached("Spinner");
  auto spinner = spinnerObject->AddComponent<PlumekCore::UI::LoadingSpinnerWidget>();
  spinner->m_turnOnObjects = {extra};
  // The extra object is assigned before placing, because the creation hook hides it together with
  // the spinner.
  world.PlaceInScene(world.ActiveScene(), {spinnerObject});
  EXPECT_FALSE(spinnerObject->ActiveSelf()) << "hidden when created";
  EXPECT_FALSE(extra->ActiveSelf());
  spinner->AddRequest();
  spinner->AddRequest();
  EXPECT_TRUE(spinnerObject->ActiveSelf());
  EXPECT_TRUE(extra->ActiveSelf());
  spinner->RemoveRequest();
  EXPECT_TRUE(spinnerObject->ActiveSelf());
  // Two requests were added and three are removed, so the count goes 2, 1, 0 and stays at 0. If it
  // fell to -1, the next AddRequest would bring it to 0 instead of 1.
  spinner->RemoveRequest();
  spinner->RemoveRequest();
  EXPECT_EQ(spinner->NumPendingRequests(), 0);
  EXPECT_FALSE(spinnerObject->ActiveSelf());
  spinner->AddRequest();
  EXPECT_EQ(spinner->NumPendingRequests(), 1);
}

}  // namespace
