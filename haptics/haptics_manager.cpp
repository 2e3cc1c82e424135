/*
 * Gates every pulse on the back end's support and the stored player setting. Single pulses, bursts
 * and the automatic tick for pressed controls all end in Trigger, where those checks sit.
 * StartHaptics builds the manager and publishes it through the umbrella, and
 * InstallHapticsServices registers that as the core's haptics factory.
 */
#include "haptics/haptics_manager.h"

#include <random>

#include "core/bootstrap/core_service_factories.h"
#include "core/umbrella/umbrella.h"
#include "haptics/haptics_access.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/ui/event_system.h"

#ifdef __ANDROID__
#include "haptics/haptics_android.h"
#else
#include "haptics/haptics_desktop.h"
#endif

namespace PlumekHaptics::Haptics {

void HapticsManager::Initialise() {
#ifdef __ANDROID__
  Initialise(std::make_unique<HapticsAndroid>());
#else
  Initialise(std::make_unique<HapticsDesktop>());
#endif
}

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> haptics) {
  m_haptics = std::move(haptics);
  // Support is asked once and cached; a null back end counts as unsupported.
  m_supported = m_haptics != nullptr && m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const {
  PlumekCore::Umbrella::CoreAccess* core = PlumekCore::Umbrella::Instance().Core();
  // Haptics are on by default, both when the key was never stored and when no core is present.
  return core == nullptr || core->GetBool(HAPTIC_ENABLED_KEY, true);
}

void HapticsManager::SetEnabled(bool enabled) {
  // Without a core there is nowhere to store the choice, so the call has no effect.
  if (PlumekCore::Umbrella::CoreAccess* core = PlumekCore::Umbrella::Instance().Core())
    core->SetBool(HAPTIC_ENABLED_KEY, enabled);
}

void HapticsManager::Trigger(HapticType type) {
  if (m_haptics != nullptr && m_supported && Enabled()) m_haptics->Trigger(static_cast<int>(type));
}

void HapticsManager::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType) {
  StartRoutine(PlayBurstSequence(hapticBurstAmount, timeBetweenHapticsBurst, hapticType));
}

Engine::Routine HapticsManager::PlayBurstSequence(int hapticBurstAmount, float timeBetweenHaptics,
                                                  HapticType hapticType) {
  std::mt19937 random(static_cast<uint32_t>(Engine::Clock::TickCountMs()));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < hapticBurstAmount; ++i) {
    Trigger(hapticType);
    // Each wait is a random share of the given time: 0.2 s gives gaps between 0 and 0.2 s. The
    // setting is checked again for each pulse, so switching haptics off silences the rest of a
    // burst.
    co_await Engine::WaitSeconds{timeBetweenHaptics * unit(random)};
  }
}

void HapticsManager::OnLateUpdate() {
  // Runs after the user-interface step so the control selected by this frame's press is seen.
  if (!Enabled()) return;
  auto control = Engine::EventSystem::ControlPressedThisFrame();
  // Controls carrying the opt-out tag give no tick.
  if (control == nullptr || control->CompareTag(DONT_TRIGGER_HAPTIC_TAG)) return;
  if (PlumekCore::Umbrella::HapticsAccess* haptics = PlumekCore::Umbrella::Instance().Haptics())
    haptics->Trigger(HapticType::SELECTION);
}

Engine::Ref<HapticsManager> StartHaptics(Engine::GameObject& hapticsObject) {
  auto manager = hapticsObject.AddComponent<HapticsManager>();
  // The back end is set before the umbrella gets its access object, so callers arriving through
  // the facade find a manager that is ready.
  manager->Initialise();
  PlumekCore::Umbrella::Instance().InitialiseHapticsUmbrella(std::make_unique<HapticsAccess>(manager.Get()));
  return manager;
}

void InstallHapticsServices() {
  // Only stores the function; no manager exists until the factory is called.
  PlumekCore::CoreServiceFactories::Get().initHaptics = [](Engine::GameObject& hapticsObject) -> Engine::Ref<Engine::Component> {
    return StartHaptics(hapticsObject);
  };
}

}  // namespace PlumekHaptics::Haptics
