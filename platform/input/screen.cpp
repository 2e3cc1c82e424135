/*
 * Keeps the screen size and an optional safe area in one shared state, whose first use registers
 * the reset hook.
 */
#include "platform/input/screen.h"

#include <algorithm>

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct ScreenState {
  int width = 720;
  int height = 1280;
  bool safeAreaSet = false;
  Rect safeArea;
};

ScreenState& State() {
  static ScreenState s_state = [] {
    ResetList::Add([] { Screen::Reset(); });
    return ScreenState{};
  }();
  return s_state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

Rect Screen::SafeArea() {
  const ScreenState& s = State();
  // The full-screen rectangle is computed on each call, so it follows SetSize. An area that was
  // set stays as given, even when the size changes later.
  if (s.safeAreaSet) return s.safeArea;
  return Rect{{0.0f, 0.0f}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
}

void Screen::SetSafeArea(Rect area) {
  State().safeArea = area;
  State().safeAreaSet = true;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace Engine
