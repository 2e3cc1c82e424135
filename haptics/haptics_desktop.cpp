#include "haptics/haptics_desktop.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/scene/reset_list.h"

namespace PlumekHaptics::Haptics {

namespace {

struct PulseCounts {
  int64_t total = 0;
  std::array<int64_t, HapticsDesktop::TYPE_COUNT> byType{};
};

PulseCounts& Counts() {
  static PulseCounts s_counts = [] {
    Engine::ResetList::Add([] { Counts() = PulseCounts{}; });
    return PulseCounts{};
  }();
  return s_counts;
}

// Strength (0..0xFFFF) of the low- and high-frequency motors and length in milliseconds, by type:
// selection and light are short ticks, heavy and fail long rumbles.
struct RumbleShape {
  uint16_t low;
  uint16_t high;
  uint32_t ms;
};
constexpr std::array<RumbleShape, HapticsDesktop::TYPE_COUNT> RUMBLES{{
    {0x0000, 0x4000, 20},   // SELECTION
    {0x2000, 0x5000, 30},   // LIGHT
    {0x6000, 0x6000, 50},   // MEDIUM
    {0xC000, 0x8000, 80},   // HEAVY
    {0x4000, 0x4000, 60},   // NOTIFICATION
    {0x3000, 0x7000, 70},   // SUCCESS
    {0x8000, 0x4000, 90},   // WARNING
    {0xFFFF, 0xA000, 140},  // FAIL
}};

}  // namespace

HapticsDesktop::~HapticsDesktop() {
  if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
  if (m_sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HapticsDesktop::Trigger(int type) {
  PulseCounts& counts = Counts();
  ++counts.total;
  if (type >= 0 && type < TYPE_COUNT) ++counts.byType[static_cast<size_t>(type)];
  Rumble(type);
}

int64_t HapticsDesktop::PulseCount() { return Counts().total; }

int64_t HapticsDesktop::PulseCount(int type) {
  if (type < 0 || type >= TYPE_COUNT) return 0;
  return Counts().byType[static_cast<size_t>(type)];
}

void HapticsDesktop::Rumble(int type) {
  const RumbleShape& shape = RUMBLES[static_cast<size_t>(type >= 0 && type < TYPE_COUNT ? type : 0)];
#ifdef __EMSCRIPTEN__
  // In a phone's browser the pulse is the vibration motor for the type's length; a browser
  // without one (a desktop, iOS) refuses quietly and the pulse only counts.
  (void)emscripten_vibrate(static_cast<int>(shape.ms));
  return;
#endif
  if (!OpenController()) return;
  // A controller without motors refuses the call; the pulse still counts.
  (void)SDL_GameControllerRumble(m_controller, shape.low, shape.high, shape.ms);
}

bool HapticsDesktop::OpenController() {
  if (!m_sdlTried) {
    // Lazily, so runs that never give a pulse never start SDL's controller support.
    m_sdlTried = true;
    m_sdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!m_sdlReady) return false;
  if (m_controller != nullptr && SDL_GameControllerGetAttached(m_controller) == SDL_TRUE) return true;
  if (m_controller != nullptr) {
    SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
  }
  // Controllers plugged in since the last pulse are seen here; the window's event loop keeps
  // SDL's device list current.
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    if (SDL_IsGameController(i) != SDL_TRUE) continue;
    m_controller = SDL_GameControllerOpen(i);
    if (m_controller != nullptr) return true;
  }
  return false;
}

}  // namespace PlumekHaptics::Haptics
