/*
 * Keeps the application-wide settings in one static object that the setters write and the getters
 * read back. Nothing here acts on a value: RequestQuit only sets a flag, which the main loop has
 * to poll.
 */
#include "platform/scene/application.h"

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct AppState {
  std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "conveyor-game";
  int targetFrameRate = -1;
  bool quitRequested = false;
  bool headless = true;
};
// Built on the first call, so it can be used during static initialization too.
AppState& S() {
  static AppState s_state;
  return s_state;
}
}  // namespace

const std::filesystem::path& Application::DataPath() { return S().dataPath; }
void Application::SetDataPath(const std::filesystem::path& path) { S().dataPath = path; }

int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond; }

const std::string& Application::Version() {
  static const std::string s_version = "0.0.1.0";
  return s_version;
}

void Application::RequestQuit() { S().quitRequested = true; }
bool Application::QuitRequested() { return S().quitRequested; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

// The data path and the headless flag keep their current values.
void Application::Reset() {
  S().targetFrameRate = -1;
  S().quitRequested = false;
}

}  // namespace Engine
