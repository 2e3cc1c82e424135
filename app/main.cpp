// conveyor-game: the game's executable.
#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  App::Options options;
  if (int code = App::ParseCommandLine(argc, argv, options); code >= 0) return code;
#ifdef __EMSCRIPTEN__
  // The page's frames run after main returns, so the program outlives this call (as the page does).
  auto* app = new App::GameApp(std::move(options));
  return app->Run();
#else
  App::GameApp app(std::move(options));
  return app.Run();
#endif
}
