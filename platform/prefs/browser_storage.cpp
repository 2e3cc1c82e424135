#include "platform/prefs/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::BrowserStorage {

void Persist() {
#ifdef __EMSCRIPTEN__
  // The page's script owns the copy (it counts finished copies for its tests); a page built
  // without it has nothing to copy to.
  EM_ASM({
    if (typeof Module.conveyorPersist == 'function') Module.conveyorPersist();
  });
#endif
}

}  // namespace Engine::BrowserStorage
