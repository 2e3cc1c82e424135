#include "app/setup.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/render/render_context.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"

namespace App {

std::filesystem::path AssetRoot() {
  if (const char* env = std::getenv("CONVEYOR_ASSETS"); env != nullptr && *env != '\0') return env;
  return CONVEYOR_ASSET_DIR;
}

void RegisterComponentTypes() { Engine::RegisterAudioComponents(); }

void AddSystems(Engine::World& world) {
  world.AddSystem<Engine::InputSystem>();
  world.AddSystem<Engine::AudioSystem>(Engine::Application::IsHeadless() ? Engine::AudioOutput::NULL_DEVICE
                                                                         : Engine::AudioOutput::DEVICE);
}

bool PressControl(Engine::World& world, const std::string& name) {
  (void)world;
  (void)name;
  return false;
}

void RenderFrame(Engine::World& world, Engine::RenderContext& context) {
  (void)world;
  context.BindTarget();
  glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void HandleWindowEvent(const SDL_Event& event, Engine::World& world, bool& paused, bool& quit) {
  int height = 0;
  int width = 0;
  auto flipY = [&](int windowId, int y) {
    SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(windowId));
    if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
    return static_cast<float>(height - y);
  };
  switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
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
      if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) Engine::Input::QueueBack();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueDown(0, {static_cast<float>(event.button.x), flipY(event.button.windowID, event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueMove(0, {static_cast<float>(event.motion.x), flipY(event.motion.windowID, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        Engine::Input::QueueUp(0, {static_cast<float>(event.button.x), flipY(event.button.windowID, event.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are normalised to the window, top-left origin.
      SDL_Window* window = SDL_GetMouseFocus();
      if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
      glm::vec2 p(event.tfinger.x * static_cast<float>(width), (1.0f - event.tfinger.y) * static_cast<float>(height));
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
