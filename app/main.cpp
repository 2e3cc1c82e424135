// conveyor-game: the game's executable.
#include <exception>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/inspect_save.h"

namespace {

int Start(int argc, char** argv) {
  // Every failure ends with one line and exit 1, also one nothing below expected (a folder that
  // turned unreadable under a std::filesystem call): never std::terminate and its core dump.
  try {
    App::Options options;
    if (int code = App::ParseCommandLine(argc, argv, options); code >= 0) return code;
    if (options.inspectSave) return App::InspectSave(options, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    // The page's frames run after main returns, so the program outlives this call (as the page does).
    auto* app = new App::GameApp(std::move(options));
    return app->Run();
#else
    App::GameApp app(std::move(options));
    return app.Run();
#endif
  } catch (const std::exception& e) {
    std::cerr << "conveyor-game: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "conveyor-game: stopped by an unknown failure\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = Start(argc, argv);
#ifdef __EMSCRIPTEN__
  // A page has no terminal: a start that failed (a bad URL parameter, a broken asset) shows its
  // error line on the page itself.
  if (code != 0) {
    std::cerr.flush();
    EM_ASM({ if (Module.conveyorStopped) Module.conveyorStopped($0); }, code);
  }
#endif
  return code;
}
