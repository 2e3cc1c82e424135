// The start-up object's steps that reach the save data, the usage statistics and the facade.
#include "core/bootstrap/bootstrap.h"

#include "core/bootstrap/time_utils.h"
#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/services/local_push_notification.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

#if __has_include("core/savedata/save_data_manager.h")
#include "core/savedata/save_data_manager.h"
#include "core/stats/use_stats_manager.h"
#include "core/umbrella/umbrella.h"
// Defined only when the compiler finds the save data header. It chooses between two sets of the
// same methods, so a method added to one branch needs its counterpart in the other.
#define PLUMEK_HAS_SAVE_DATA 1
#endif

namespace PlumekCore {

#ifdef PLUMEK_HAS_SAVE_DATA

void Bootstrap::InitSaveData() {
  m_saveDataManager = std::make_shared<SaveDataManager>(Engine::Application::Preferences());
  // The cast gives null both for an unset reference and for an object that does not implement
  // IDelegate, so Initialise sees no delegate in either case.
  m_saveDataManager->Initialise(dynamic_cast<SaveDataManager::IDelegate*>(m_saveDataInterface.Get()));
  m_useStatsManager = std::make_shared<Stats::UseStatsManager>(&Utils::TimeUtils::GetEpochTimeMills);
  m_useStatsManager->Initialise(*m_saveDataManager);
  KeepAlive().push_back(m_saveDataManager);
  KeepAlive().push_back(m_useStatsManager);
}

void Bootstrap::InitCoreUmbrella() {
  Umbrella::Instance().InitialiseCoreUmbrella(m_saveDataManager.get(), m_useStatsManager.get(),
                                              m_deviceSettingsManager.Get(), m_localPushNotification.get(),
                                              m_coreUI.get(), m_networkSettingsManager.get());
}

void Bootstrap::UseStatsPause(bool paused) {
  // Does nothing until InitSaveData has created the statistics.
  if (m_useStatsManager) m_useStatsManager->DoOnApplicationPause(paused);
}

void Bootstrap::SaveDataPause(bool paused) {
  if (m_saveDataManager) m_saveDataManager->DoOnApplicationPause(paused);
}

void Bootstrap::SaveDataQuit() {
  if (m_saveDataManager) m_saveDataManager->DoOnApplicationQuit();
}

#else

// Leaves both managers null, so GetSaveDataManager and GetUseStatsManager return null in this
// branch and callers have to check.
void Bootstrap::InitSaveData() {
  Debugging::DiagnosticsLogger::Log(Debugging::SharedSystems::SAVE_DATA,
                                    Debugging::DiagnosticsLogger::Severity::WARNING, "no save data in this build");
}
// With this empty body the step passes nothing to the facade, not even the services that do exist,
// such as the core UI and the network settings.
void Bootstrap::InitCoreUmbrella() {}
void Bootstrap::UseStatsPause(bool) {}
void Bootstrap::SaveDataPause(bool) {}
void Bootstrap::SaveDataQuit() {}

#endif

}  // namespace PlumekCore
