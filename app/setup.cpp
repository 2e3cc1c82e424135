/*
 * Connects the engine to the game and the window: finds the assets, registers component types,
 * adds the world's systems, readies rendering and turns SDL events into queued input. AddSystems
 * has to run before PrepareRendering, RenderNow and the two click functions, which look their
 * system up in the world and fail, do nothing or return false without it. Pointer positions enter
 * the input queue in drawable pixels with y counted upwards, and a scripted press uses that same
 * queue when it can.
 */
#include "app/setup.h"

#include <SDL.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/game_report.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "audio/register.h"
#include "core/bootstrap/register_core_components.h"
#include "haptics/haptics_desktop.h"
#include "haptics/haptics_manager.h"
#include "haptics/register.h"
#include "platform/scene/counters.h"
#include "ui/register.h"
#include "ui/screen_manager.h"
#include "gameplay/analytics/analytics.h"
#include "game/register.h"
#include "gameplay/register.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_context.h"
#include "platform/render/render_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_render.h"
#include "platform/input/screen.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"

namespace App {

std::filesystem::path AssetRoot() {
  if (const char* env = std::getenv("CONVEYOR_ASSETS"); env != nullptr && *env != '\0') return env;
  // An installed program: the assets lie at the same place relative to it under any prefix.
  std::error_code ec;
  // Where /proc does not exist, the read reports an error code instead of throwing, and the
  // compiled-in folder is used.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // If the relative path is ../share/conveyor-game/assets, a program at /usr/bin/game looks in
    // /usr/share/conveyor-game/assets. The Scenes check below lets a program with no assets beside
    // it fall through to the source tree.
    const std::filesystem::path beside = (self.parent_path() / CONVEYOR_ASSETS_FROM_BIN).lexically_normal();
    if (std::filesystem::is_directory(beside / "Scenes", ec)) return beside;
  }
  return CONVEYOR_ASSET_DIR;
}

void RegisterComponentTypes() {
  Engine::RegisterAnimationComponents();
  Engine::RegisterAudioSourceComponents();
  Engine::RegisterPhysicsComponents();
  Engine::RegisterRenderComponents();
  Engine::RegisterUiComponents();
  PlumekCore::RegisterCoreComponents();
  PlumekGameplay::RegisterGameplayComponents();
  RegisterGameComponents();
  UI::RegisterScreenStackComponents();
  PlumekAudio::RegisterAudioComponents();
  PlumekHaptics::Haptics::RegisterHapticsComponents();
  // The start-up object creates the audio and haptics managers through these.
  PlumekAudio::InstallAudioServices();
  PlumekHaptics::Haptics::InstallHapticsServices();
  // The values are read when the writer runs, not at registration. With no world or no active
  // screen manager, the screens entry is still written, as an empty array.
  Engine::Counters::AddReportWriter([](nlohmann::json& report) {
    report["haptic_pulses"] = PlumekHaptics::Haptics::HapticsDesktop::PulseCount();
    nlohmann::json screens = nlohmann::json::array();
    if (auto world = Engine::World::CurrentOrNull())
      if (auto manager = world->FindFirstActive<UI::ScreenManager>())
        for (const auto& screen : manager->GetScreenStack())
          if (screen) screens.push_back(screen->GetGameObject().Name());
    report["screens"] = screens;
  });
  RegisterGameReportWriters();
}

Engine::Status AddSystems(Engine::World& world, Engine::RenderContext& context) {
  Engine::PhysicsSettings physics;
  // The project's layer table and collision matrix; the engine's defaults when there is no file.
  const std::filesystem::path physicsPath = Engine::Assets::File("Settings/Physics.json");
  std::error_code readError;
  const bool physicsFound = std::filesystem::exists(physicsPath, readError);
  // A missing file is not an error to exists, so it leaves the defaults in force. Only a failed
  // lookup, such as a folder that may not be searched, ends up here and stops the start.
  if (readError) return Engine::Status::Fail("cannot read " + physicsPath.string() + ": " + readError.message());
  if (physicsFound) {
    auto physicsFile = Engine::Assets::ReadJson(physicsPath);
    if (!physicsFile) return Engine::Status::Fail(physicsFile.Error());
    if (auto parsed = Engine::PhysicsSettings::FromJson(*physicsFile, physics); !parsed)
      return Engine::Status::Fail(physicsPath.string() + ": " + parsed.Error());
  }
  Engine::Assets::SetLayerResolver([](const std::string& name) { return Engine::LayerMask::NameToLayer(name); });

  world.AddSystem<Engine::InputSystem>();
  world.AddSystem<Engine::PhysicsWorld>(physics);
  world.AddSystem<Engine::EventSystem>();
  world.AddSystem<Engine::AnimationSystem>();
  auto& render = world.AddSystem<Engine::RenderSystem>(&context);
  // A headless run draws only on request, which is why RenderNow asks for a frame first.
  render.SetRenderEveryFrame(!Engine::Application::IsHeadless());
  render.AddOverlayPass([](Engine::Renderer& renderer) { Engine::RenderUserInterface(renderer); });
  world.AddSystem<Engine::AudioSystem>(Engine::Application::IsHeadless() ? Engine::AudioOutput::NULL_DEVICE
                                                                         : Engine::AudioOutput::DEVICE);
  return Engine::Status::Ok();
}

namespace {
// A function-local static is built on first use, so setting the observer does not depend on the
// order in which other files' globals are initialised.
std::function<void(const std::string&)>& DirectClickObserver() {
  static std::function<void(const std::string&)> s_observer;
  return s_observer;
}
}  // namespace

void SetDirectClickObserver(std::function<void(const std::string&)> observer) {
  DirectClickObserver() = std::move(observer);
}

bool ClickControl(Engine::World& world, const std::string& name) {
  auto* events = world.GetSystem<Engine::EventSystem>();
  if (events == nullptr || !events->ClickObjectNamed(name)) return false;
  // Told only after the click found its control, so a failed click is not reported. The test
  // matters because calling an empty std::function throws.
  if (DirectClickObserver()) DirectClickObserver()(name);
  return true;
}

bool PressControl(Engine::World& world, const std::string& name) {
  auto* events = world.GetSystem<Engine::EventSystem>();
  if (events == nullptr) return false;
  // A real click at the control's centre when no finger is down and the control is on top there,
  // so whatever listens to the pointer (the button sound, the tap haptic) hears it as a player's.
  Engine::GameObject* control = nullptr;
  world.VisitActiveObjects([&](Engine::GameObject& object) {
    // The object must be its own click handler. One that merely shares the name, and whose clicks
    // go to another object or to none, is passed over.
    if (object.Name() == name && Engine::EventSystem::FindHandler<Engine::IPointerClickHandler>(&object) == &object)
      control = &object;
    return control != nullptr;
  });
  auto rect = control != nullptr ? control->GetComponent<Engine::RectTransform>() : nullptr;
  // The tap below uses finger 0, so it must not mix with a press that is under way or already
  // queued for that finger.
  if (rect != nullptr && !Engine::Input::PointerHeld() && !Engine::Input::WillBeHeld(0)) {
    Engine::Rect area = rect->ScreenRect();
    // A rectangle at (100, 40) of size (80, 20) is tapped at (140, 50).
    glm::vec2 centre = area.position + area.size * 0.5f;
    auto top = events->RaycastTop(centre);
    // The topmost hit may be a part of the control, such as its label, so the handlers are
    // compared and not the objects. If something else covers the centre, the direct click is used.
    if (top != nullptr && Engine::EventSystem::FindHandler<Engine::IPointerClickHandler>(top) == control) {
      // Both events are only queued, so true here means the tap was sent, not that the control has
      // reacted yet. The direct click observer is not called on this path.
      Engine::Input::QueueDown(0, centre);
      Engine::Input::QueueUp(0, centre);
      return true;
    }
  }
  return ClickControl(world, name);
}

Engine::Status PrepareRendering(Engine::World& world, Engine::RenderContext& context) {
  auto* render = world.GetSystem<Engine::RenderSystem>();
  if (render == nullptr) return Engine::Status::Fail("no render system");
  // Repeated calls stop here, leaving the screen size and the renderer as they were.
  if (render->IsReady()) return Engine::Status::Ok();
  glm::ivec2 size = context.ScreenSize();
  Engine::Screen::SetSize(size.x, size.y);
  return render->Init();
}

void RenderNow(Engine::World& world) {
  auto* render = world.GetSystem<Engine::RenderSystem>();
  if (render == nullptr) return;
  render->RequestFrame();
  render->Render();
}

void HandleWindowEvent(const SDL_Event& event, Engine::World& world, bool& paused, bool& quit) {
  // Events count in window points; the screen is the drawable's pixels, which a high-density
  // display (a phone's browser at two or three pixels a point) has more of.
  auto toPixels = [](SDL_Window* window, glm::vec2 points) {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (window != nullptr) {
      SDL_GetWindowSize(window, &w, &h);
      SDL_GL_GetDrawableSize(window, &pw, &ph);
    }
    // An unknown window or a zero size gives a scale of 1 instead of a division by zero.
    const glm::vec2 scale = w > 0 && h > 0 && pw > 0 && ph > 0 ? glm::vec2(pw, ph) / glm::vec2(w, h) : glm::vec2(1.0f);
    // The flip uses the height in points, so it has to come before the scaling. In a 400 x 300
    // point window with an 800 x 600 drawable, a click at (100, 50) becomes (100, 250) and then
    // (200, 500).
    return glm::vec2(points.x, static_cast<float>(h) - points.y) * scale;
  };
  auto flipY = [&](int windowId, int x, int y) {
    return toPixels(SDL_GetWindowFromID(static_cast<Uint32>(windowId)), {static_cast<float>(x), static_cast<float>(y)});
  };
  switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
        // One minimise can bring both a minimised and a hidden event. The flag lets the world hear
        // of a pause once, and the branch below does the same for resuming.
        if (!paused) {
          paused = true;
          world.Pause(true);
        }
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
        if (paused) {
          paused = false;
          world.Pause(false);
        }
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, so holding Escape goes back one step only.
      if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) Engine::Input::QueueBack();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also sends touches as mouse events marked SDL_TOUCH_MOUSEID. The finger cases below
      // handle touches, so without this test one touch would be queued twice.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueDown(0, flipY(event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueMove(0, flipY(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueUp(0, flipY(event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are normalised to the window, top-left origin.
      int width = 0, height = 0;
      SDL_Window* window = SDL_GetMouseFocus();
      if (window == nullptr) window = SDL_GetWindowFromID(event.tfinger.windowID);
      if (window != nullptr) SDL_GL_GetDrawableSize(window, &width, &height);
      // Scaled straight to drawable pixels, so toPixels is not needed. On an 800 x 600 drawable, a
      // touch at (0.25, 0.1) lands at (200, 540).
      glm::vec2 p(event.tfinger.x * static_cast<float>(width), (1.0f - event.tfinger.y) * static_cast<float>(height));
      // SDL's finger ids are 64-bit and may be large. The remainder makes a small number, 23
      // becoming 3, and stays the same for a finger's down, motion and up.
      int finger = static_cast<int>(event.tfinger.fingerId % 10);
      if (event.type == SDL_FINGERDOWN) Engine::Input::QueueDown(finger, p);
      else if (event.type == SDL_FINGERMOTION) Engine::Input::QueueMove(finger, p);
      else Engine::Input::QueueUp(finger, p);
      break;
    }
    default: break;
  }
}

}  // namespace App
