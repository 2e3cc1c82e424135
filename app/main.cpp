// conveyor-game: the game's executable.
#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  App::Options options;
  if (int code = App::ParseCommandLine(argc, argv, options); code >= 0) return code;
  App::GameApp app(std::move(options));
  return app.Run();
}
