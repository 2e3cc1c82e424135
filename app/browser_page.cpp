// The browser build's side of the program: the page's frame callback in place of the window
// loop, the page's visibility as pause and resume, its size and safe area as the screen, and
// the few calls the page's script makes into the game (tools/web/pre.js).
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/game_app.h"
#include "app/setup.h"
#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace App {

namespace {

GameApp* s_app = nullptr;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Frame(void* app) { static_cast<GameApp*>(app)->BrowserFrame(); }

// The page's safe-area insets in CSS pixels (0 top, 1 right, 2 bottom, 3 left), which the page
// measures from env(safe-area-inset-*) whenever its size changes.
EM_JS(double, PageInset, (int side), { return Module.conveyorInset ? Module.conveyorInset(side) : 0; });

// The part of the drawable free of notches and rounded corners, bottom-left origin, in pixels.
Engine::Rect SafeArea(SDL_Window* window, glm::ivec2 drawable) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const float ratio = w > 0 ? static_cast<float>(drawable.x) / static_cast<float>(w) : 1.0f;
  const float top = static_cast<float>(PageInset(0)) * ratio, right = static_cast<float>(PageInset(1)) * ratio;
  const float bottom = static_cast<float>(PageInset(2)) * ratio, left = static_cast<float>(PageInset(3)) * ratio;
  const glm::vec2 size(std::max(1.0f, drawable.x - left - right), std::max(1.0f, drawable.y - top - bottom));
  return {{left, bottom}, size};
}

bool IsVisibilityEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  const auto e = event.window.event;
  return e == SDL_WINDOWEVENT_HIDDEN || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_MINIMIZED ||
         e == SDL_WINDOWEVENT_RESTORED;
}

}  // namespace

int GameApp::StartInBrowser() {
  Engine::RenderContextSettings settings;
  settings.size = {m_options.width, m_options.height};
  settings.title = "Conveyor";
  if (auto opened = m_context.Open(settings); !opened) {
    std::fprintf(stderr, "conveyor-game: cannot open the canvas: %s\n", opened.Error().c_str());
    return 1;
  }
  m_renderTried = true;
  if (auto ready = PrepareRendering(*m_world, m_context); !ready) {
    std::fprintf(stderr, "conveyor-game: cannot render: %s\n", ready.Error().c_str());
    return 1;
  }
  // As in a window: one frame drawn unseen first, so the shaders are built before play.
  RenderNow(*m_world);
  s_app = this;
  m_lastFrame = Now();
  // Frame rate 0: the browser's animation frames, which stop while the page is hidden.
  emscripten_set_main_loop_arg(&Frame, this, 0, 0);
  EM_ASM({
    if (Module.conveyorStarted) Module.conveyorStarted();
  });
  return 0;
}

void GameApp::BrowserFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The page's visibility arrives through SetPageHidden at once; SDL's copy would come a frame
    // after the page is shown again, too late to save.
    if (IsVisibilityEvent(event)) continue;
    HandleWindowEvent(event, *m_world, m_paused, m_quit);
  }
  const double now = Now();
  const float dt = static_cast<float>(std::min(now - m_lastFrame, 0.1));
  m_lastFrame = now;
  if (m_paused) return;
  const glm::ivec2 size = m_context.ScreenSize();
  Engine::Screen::SetSize(size.x, size.y);
  Engine::Screen::SetSafeArea(SafeArea(m_context.Window(), size));
  if (m_options.autoplay) m_autoplayer.Step(*m_world, Engine::Time::GameTime(), size.x, size.y);
  m_world->Frame(dt);
  m_times.Add((Now() - now) * 1000.0);
  ++m_frames;
  // --strict (?strict=1): a page never exits, so each new error line is reported to the page's
  // console as an error, which its tests fail on.
  if (m_options.strict && Engine::Log::ErrorCount() > m_errorsReported) {
    m_errorsReported = Engine::Log::ErrorCount();
    EM_ASM({ console.error('conveyor-game: --strict: ' + $0 + ' error line(s) logged'); }, m_errorsReported);
  }
}

void GameApp::SetPageHidden(bool hidden) {
  if (hidden == m_paused) return;
  m_paused = hidden;
  m_world->Pause(hidden);
  m_lastFrame = Now();  // the time away is the clock's, not one long frame's
}

}  // namespace App

// Calls from the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void conveyor_page_hidden(int hidden) {
  if (App::s_app != nullptr) App::s_app->SetPageHidden(hidden != 0);
}

// The world frames' times so far as {"p50", "p95", "p99", "max"} in milliseconds: the main
// thread's share of a frame (the browser draws the submitted frame after it).
EMSCRIPTEN_KEEPALIVE const char* conveyor_frame_times() {
  static std::string s_json;
  s_json = App::s_app ? App::s_app->FrameTimeSummary() : "{}";
  return s_json.c_str();
}

EMSCRIPTEN_KEEPALIVE int conveyor_error_count() { return Engine::Log::ErrorCount(); }

// The safe area the game lays its widgets out in, as {"x", "y", "width", "height"} in pixels with
// the origin at the bottom left.
EMSCRIPTEN_KEEPALIVE const char* conveyor_safe_area() {
  static std::string s_json;
  const Engine::Rect area = Engine::Screen::SafeArea();
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}", area.position.x,
                area.position.y, area.size.x, area.size.y);
  s_json = buffer;
  return s_json.c_str();
}

// The screen rectangle of the active object of that name, as {"x", "y", "width", "height"} in
// pixels with the origin at the bottom left; {} when there is none or it has no rectangle.
EMSCRIPTEN_KEEPALIVE const char* conveyor_screen_rect(const char* objectName) {
  static std::string s_json;
  s_json = "{}";
  Engine::World* world = App::s_app ? App::s_app->GetWorld() : nullptr;
  if (world == nullptr) return s_json.c_str();
  const std::string name = objectName;
  world->VisitActiveObjects([&](Engine::GameObject& object) {
    if (object.Name() != name) return false;
    auto rect = object.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return false;
    const Engine::Rect area = rect->ScreenRect();
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}", area.position.x,
                  area.position.y, area.size.x, area.size.y);
    s_json = buffer;
    return true;
  });
  return s_json.c_str();
}

EMSCRIPTEN_KEEPALIVE double conveyor_frames() { return App::s_app ? static_cast<double>(App::s_app->Frames()) : 0.0; }

// Moves the UTC clock on, as time passing while the page is hidden does.
EMSCRIPTEN_KEEPALIVE void conveyor_shift_clock(double seconds) { Engine::Clock::Shift(seconds); }

// The text of the label on the active object of that name; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* conveyor_label_text(const char* objectName) {
  static std::string s_text;
  s_text.clear();
  Engine::World* world = App::s_app ? App::s_app->GetWorld() : nullptr;
  if (world == nullptr) return "";
  const std::string name = objectName;
  world->VisitActiveObjects([&](Engine::GameObject& object) {
    if (object.Name() != name) return false;
    if (auto text = object.GetComponent<Engine::Text>()) s_text = text->GetText();
    return true;
  });
  return s_text.c_str();
}

// The value stored under `key` in the preferences file `file` (a copy the page made from
// IndexedDB), read with a connection of its own; empty when absent or unreadable.
EMSCRIPTEN_KEEPALIVE const char* conveyor_stored_value(const char* file, const char* key) {
  static std::string s_value;
  s_value.clear();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text != nullptr) s_value = reinterpret_cast<const char*>(text);
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return s_value.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
