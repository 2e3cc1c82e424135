// The application's one preferences store. It lives in the prefs module, so the scene module that
// declares Application knows the store only by name.
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/scene/reset_list.h"

namespace Engine {

PreferencesStore& Application::Preferences() {
  static PreferencesStore s_store;
  // Each test world starts with an empty store.
  static const bool s_registered = (ResetList::Add([] { s_store.DeleteAll(); }), true);
  (void)s_registered;
  return s_store;
}

}  // namespace Engine
