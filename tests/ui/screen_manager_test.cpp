/*
 * Tests the screen stack against small templates written to a temporary assets folder, with a
 * canvas built in code. Screens are tracked in two orders that may differ: the stack, whose last
 * entry is the current screen, and the canvas's children, which set the drawing order. Most tests
 * push or replace screens, compare both orders, then step the world once so that deferred
 * destruction takes place. A parameterised suite at the end checks that refused operations throw
 * and change nothing.
 */
#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../platform/scene/header_examples.h"
#include "platform/assets/assets.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/register.h"

namespace {

using UI::Screen;
using UI::ScreenManager;

constexpr const char* A = "Prefabs/Screens/A";
constexpr const char* B = "Prefabs/Screens/B";
constexpr const char* C = "Prefabs/Screens/C";
constexpr const char* D = "Prefabs/Screens/D";

// Each test gets its own world, canvas and assets folder. The root canvas is not handed to the
// manager here, because some tests need the state before that; the others call UseCanvas first.
class ScreenManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "screens-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    UI::RegisterScreenStackComponents();
    int id = 1;
    // The ids run from 1 for A to 4 for D, which makes A the START_SCREEN.
    for (const char* path : {A, B, C, D}) WriteScreen(path, id++);
    // A valid template without a Screen component, for the refusal of templates that load but are
    // not screens.
    WriteFile("Prefabs/Screens/NoScreen", R"({ "root": { "id": "r", "name": "Plain" } })");
    Engine::Assets::SetRoot(m_root);
    // The template paths are the same in each test, so a cached copy could come from an earlier
    // test's folder, which has been removed.
    Engine::Assets::ClearCache();

    canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    screens = ScreenManager::Instance();
  }
  // The assets root is process-wide state. It goes back to the real assets, and the cache is
  // emptied, so that later tests don't look in the removed folder.
  void TearDown() override {
    Engine::Assets::ClearCache();
    Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    std::error_code ec;
    // The error_code overload doesn't throw for file system errors, so a failed clean-up doesn't
    // fail the test.
    std::filesystem::remove_all(m_root, ec);
  }

  // "Prefabs/Screens/A" becomes Resources/Prefabs/Screens/A.json under the root. The stream is a
  // temporary, so the file is flushed and closed before the function returns.
  void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::path file = m_root / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A screen template: the Screen on its root, a child panel, placed 10 units up.
  void WriteScreen(const std::string& path, int id) {
    // The object is named after the last path segment, "A" for "Prefabs/Screens/A". The tests
    // compare these names.
    std::string name = path.substr(path.rfind('/') + 1);
    WriteFile(path, R"({ "root": { "id": "s", "name": ")" + name + R"(", "position": [0, 10, 0],
        "components": [ { "type": "UI.Screen", "fields": { "m_screenID": )" + std::to_string(id) + R"( } } ],
        "children": [ { "id": "p", "name": "Panel" } ] } })");
  }

  // Must run before the first push or replace, which throw MissingReferenceError without a root
  // canvas.
  void UseCanvas() { screens->SetRootCanvas(canvas->GetComponent<Engine::Canvas>().Get()); }
  /// Names of the canvas's children in sibling (drawing) order.
  std::vector<std::string> CanvasChildren() const {
    std::vector<std::string> names;
    // Inactive children are listed too, and so are replaced screens that wait for the end of the
    // frame.
    for (Engine::Transform* child : canvas->GetTransform().Children()) names.push_back(child->Owner().Name());
    return names;
  }
  /// Names of the screens on the stack, bottom first.
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    // Dereferences each entry, so call it only when no screen on the stack has been destroyed from
    // outside since the last change.
    for (const auto& screen : screens->GetScreenStack()) names.push_back(screen->GetGameObject().Name());
    return names;
  }
  // Reads the object's own flag, which is the one that covering a screen clears.
  static bool Active(const Engine::Ref<Screen>& screen) { return screen->GetGameObject().ActiveSelf(); }

  std::filesystem::path m_root;
  // Members are destroyed in reverse order, so the references below are released before the world
  // goes. Keep the world declared ahead of them.
  Engine::TestWorld world;
  Engine::Ref<Engine::GameObject> canvas;
  Engine::Ref<ScreenManager> screens;
};

using Names = std::vector<std::string>;

// The block between BEGIN and END is compared with the example in the header, so a change to one
// needs the same change in the other. The stack goes from Start to Start, Game, then Start, Start
// after the replace, and the pop leaves one Start.
TEST_F(ScreenManagerTest, HeaderExampleLeavesTheStartScreenAlone) {
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/ui/screen_manager_test.cpp", ""),
            std::vector<std::string>{});
  WriteScreen("Prefabs/Screens/StartScreen", 5);
  WriteScreen("Prefabs/Screens/GameScreen", 6);
  auto rootCanvas = canvas->GetComponent<Engine::Canvas>();
  {
    // BEGIN ui/screen_manager.h
    auto screens = UI::ScreenManager::Instance();
    screens->SetRootCanvas(rootCanvas);                                // once, at start-up
    screens->PushScreen("Prefabs/Screens/StartScreen", false);          // the first screen
    screens->PushScreen("Prefabs/Screens/GameScreen", false);           // covers (deactivates) the top
    screens->ReplaceScreen("Prefabs/Screens/StartScreen", false);       // destroys the old top
    screens->PopScreen();                                               // needs two screens or more
    // END ui/screen_manager.h
  }
  world.Step(1);
  EXPECT_EQ(Stack(), std::vector<std::string>{"StartScreen"});
}

// Tries both sides of the upper limit: 12 is refused and 11 loads. The error must name the file,
// the field and the value.
TEST_F(ScreenManagerTest, AScreenIdOutsideTheListIsRefusedAsTheTemplateLoads) {
  struct Case {
    int id;
    const char* says;
  };
  const Case cases[] = {
      {12, "12 is not one of the enumeration's values (NONE = 0, START_SCREEN = 1, "},  // the count, not a screen
      {-1, "-1 is not one of the enumeration's values (NONE = 0, "},
  };
  for (const Case& c : cases) {
    WriteScreen("Prefabs/Screens/Odd", c.id);
    // The same path is rewritten for each case, so without this a cached template could hide the
    // new id.
    Engine::Assets::ClearCache();
    auto loaded = Engine::Assets::LoadTemplate("Prefabs/Screens/Odd");
    EXPECT_FALSE(loaded) << c.id;
    const std::string& error = loaded.Error();
    for (const char* part : {"Odd.json", "m_screenID", c.says}) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  WriteScreen("Prefabs/Screens/Odd", 11);
  Engine::Assets::ClearCache();
  auto loaded = Engine::Assets::LoadTemplate("Prefabs/Screens/Odd");
  EXPECT_TRUE(loaded) << loaded.Error();
}

TEST_F(ScreenManagerTest, EmptyStackHasNoCurrentScreen) {
  EXPECT_EQ(screens->GetCurrentScreen(), nullptr);
  EXPECT_EQ(screens->GetScreenStackCount(), 0);
  EXPECT_EQ(ScreenManager::Instance(), screens);
}

TEST_F(ScreenManagerTest, CanvasSizesComeFromTheScalerAndTheCanvasRectangle) {
  // Asked before UseCanvas on purpose: without a root canvas the size query throws instead of
  // giving a default.
  EXPECT_THROW(screens->GetCanvasRefResolution(), Engine::MissingReferenceError);
  UseCanvas();
  EXPECT_EQ(screens->GetCanvas(), canvas->GetComponent<Engine::Canvas>());
  EXPECT_EQ(screens->GetCanvasRefResolution(), glm::vec2(720.0f, 1280.0f));
  EXPECT_EQ(screens->GetCanvasResolution(), glm::vec2(720.0f, 1280.0f));
  EXPECT_THROW(screens->SetRootCanvas(nullptr), Engine::MissingReferenceError);
}

// With no top to go behind, the new screen is appended after the canvas's existing children.
TEST_F(ScreenManagerTest, PushOntoEmptyStackBehindMovesNothingAndKeepsTheTemplatePlacement) {
  UseCanvas();
  Engine::GameObject::Create("Backdrop", &canvas->GetTransform());
  // Moves the canvas so that the two ways of parenting differ. Keeping the world position would
  // shift the screen's local x by the canvas's 100, while the expected local position is the
  // template's own (0, 10, 0).
  canvas->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
  Engine::Ref<Screen> a = screens->PushScreen(A, true);
  EXPECT_EQ(CanvasChildren(), (Names{"Backdrop", "A"}));
  EXPECT_TRUE(Active(a));
  EXPECT_EQ(a->GetScreenID(), ScreenID::START_SCREEN);
  EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.0f, 10.0f, 0.0f)) << "placed relative to the canvas";
  EXPECT_EQ(screens->GetCurrentScreen(), a);
  EXPECT_NE(a->GetGameObject().GetTransform().Find("Panel"), nullptr);
}

TEST_F(ScreenManagerTest, PushCoversTheTopAndBehindPutsTheNewScreenDirectlyBeforeIt) {
  UseCanvas();
  Engine::Ref<Screen> a = screens->PushScreen(A, false);
  Engine::GameObject::Create("Overlay", &canvas->GetTransform());
  // Behind means directly before the old top, not first or last among the siblings. The overlay,
  // which is no screen, keeps its place after A.
  Engine::Ref<Screen> b = screens->PushScreen(B, true);
  EXPECT_EQ(CanvasChildren(), (Names{"B", "A", "Overlay"}));
  EXPECT_EQ(Stack(), (Names{"A", "B"}));
  EXPECT_EQ(screens->GetCurrentScreen(), b) << "the new screen is the top even when drawn behind";
  EXPECT_FALSE(Active(a));
  EXPECT_TRUE(Active(b));

  // A push in front goes after the last child, so it also covers the overlay.
  Engine::Ref<Screen> c = screens->PushScreen(C, false);
  EXPECT_EQ(CanvasChildren(), (Names{"B", "A", "Overlay", "C"}));
  EXPECT_FALSE(Active(b));
  world.Step(1);
  EXPECT_EQ(Stack(), (Names{"A", "B", "C"})) << "covered screens stay, nothing destroyed";
  EXPECT_TRUE(Active(c));
}

// The old top is switched off at once but stays a child of the canvas until the frame ends. That
// is why A is still among the children before the step and gone after it.
TEST_F(ScreenManagerTest, ReplaceBehindTakesTheOldTopsPlaceAndDestroysIt) {
  UseCanvas();
  Engine::Ref<Screen> a = screens->PushScreen(A, false);
  Engine::GameObject::Create("Overlay", &canvas->GetTransform());
  Engine::Ref<Screen> b = screens->ReplaceScreen(B, true);
  EXPECT_EQ(CanvasChildren(), (Names{"B", "A", "Overlay"}));
  EXPECT_FALSE(Active(a.Get()));
  EXPECT_EQ(Stack(), (Names{"B"}));
  world.Step(1);
  // A Ref tests false once its object is destroyed, so no separate flag is needed to see the
  // destruction.
  EXPECT_FALSE(a) << "destroyed at the end of the frame";
  EXPECT_EQ(CanvasChildren(), (Names{"B", "Overlay"}));

  // In front, the replacement doesn't take B's place but goes last, after the overlay.
  screens->ReplaceScreen(C, false);
  world.Step(1);
  EXPECT_EQ(CanvasChildren(), (Names{"Overlay", "C"}));
  (void)b;
}

TEST_F(ScreenManagerTest, ReplaceAtStackLevelKeepsTheLowestScreensUntouched) {
  UseCanvas();
  Engine::Ref<Screen> a = screens->PushScreen(A, false);
  Engine::Ref<Screen> b = screens->PushScreen(B, false);
  Engine::Ref<Screen> c = screens->PushScreen(C, false);
  // The level is the number of screens to keep from the bottom. Level 1 on A, B, C removes C and B
  // and puts D on A. The model is passed here instead of its path, which covers the other
  // overload.
  Engine::Ref<Screen> d = screens->ReplaceScreenAtStackLevel(screens->GetScreenModel(D), 1);
  EXPECT_EQ(Stack(), (Names{"A", "D"}));
  world.Step(1);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_FALSE(Active(a)) << "A stays as the push left it";
  EXPECT_TRUE(Active(d));
  EXPECT_EQ(CanvasChildren(), (Names{"A", "D"}));
}

// Level 5 exceeds the two screens present, so the call acts like a push: D goes on top and covers
// B.
TEST_F(ScreenManagerTest, ReplaceAtALevelAboveTheStackPopsNothing) {
  UseCanvas();
  screens->PushScreen(A, false);
  Engine::Ref<Screen> b = screens->PushScreen(B, false);
  screens->ReplaceScreenAtStackLevel(D, 5);
  world.Step(1);
  EXPECT_EQ(Stack(), (Names{"A", "B", "D"}));
  EXPECT_FALSE(Active(b));
}

// The covered screens A and B must go as well as the top, C.
TEST_F(ScreenManagerTest, ReplaceAllLeavesOnlyTheNewScreen) {
  UseCanvas();
  for (const char* path : {A, B, C}) screens->PushScreen(path, false);
  Engine::Ref<Screen> d = screens->ReplaceAllScreens(D);
  world.Step(1);
  EXPECT_EQ(Stack(), (Names{"D"}));
  EXPECT_EQ(CanvasChildren(), (Names{"D"}));
  EXPECT_EQ(screens->GetCurrentScreen(), d);
}

TEST_F(ScreenManagerTest, TwoPushesOfOneTemplateGiveIndependentInstances) {
  UseCanvas();
  Engine::Ref<Screen> first = screens->PushScreen(A, false);
  Engine::Ref<Screen> second = screens->PushScreen(A, false);
  EXPECT_NE(first, second);
  // The child is compared as well as the root, so a copy that shared its panel with the first
  // would fail.
  Engine::Transform* firstPanel = first->GetTransform().Find("Panel");
  Engine::Transform* secondPanel = second->GetTransform().Find("Panel");
  ASSERT_NE(firstPanel, nullptr);
  EXPECT_NE(firstPanel, secondPanel);
  EXPECT_FALSE(Active(first));
  EXPECT_TRUE(Active(second));
  EXPECT_NE(&first->GetGameObject(), &screens->GetScreenModel(A)->GetGameObject()) << "the model is not on the stack";
}

// Popping doesn't switch the uncovered screen on again: A stays inactive, as the push of B left
// it. Code that wants it visible has to activate it.
TEST_F(ScreenManagerTest, PopDestroysTheTopAndLeavesTheUncoveredScreenAsItWas) {
  UseCanvas();
  Engine::Ref<Screen> a = screens->PushScreen(A, false);
  Engine::Ref<Screen> b = screens->PushScreen(B, false);
  screens->PopScreen();
  EXPECT_EQ(screens->GetCurrentScreen(), a);
  EXPECT_FALSE(Active(b.Get()));
  world.Step(1);
  EXPECT_FALSE(b);
  EXPECT_FALSE(Active(a));

  Engine::Ref<Screen> c = screens->PushScreen(C, false);
  c->OnBlackClicked();  // a screen's own close handler pops it
  world.Step(1);
  EXPECT_FALSE(c);
  EXPECT_EQ(Stack(), (Names{"A"}));
}

// A destroyed screen reads as no current screen at once, and its entry is dropped by the next
// operation that changes the stack.
TEST_F(ScreenManagerTest, AScreenDestroyedFromOutsideLeavesTheStackAtTheNextChange) {
  UseCanvas();
  Engine::Ref<Screen> a = screens->PushScreen(A, false);
  Engine::DestroyImmediate(&a->GetGameObject());
  EXPECT_EQ(screens->GetCurrentScreen(), nullptr);
  Engine::Ref<Screen> b = screens->PushScreen(B, false);
  EXPECT_EQ(Stack(), (Names{"B"}));
  EXPECT_EQ(CanvasChildren(), (Names{"B"})) << "one instance, nothing stray";
  EXPECT_TRUE(Active(b));

  Engine::Ref<Screen> c = screens->PushScreen(C, false);
  Engine::DestroyImmediate(&c->GetGameObject());
  // The stack lists B and the destroyed C. Only B is alive, and a pop needs two living screens.
  EXPECT_THROW(screens->PopScreen(), Engine::InvalidOperationError) << "the destroyed screen does not count";
  // B counts as the top again, so it is the one replaced, and D remains alone.
  Engine::Ref<Screen> d = screens->ReplaceScreen(D, false);
  world.Step(1);
  EXPECT_EQ(Stack(), (Names{"D"}));
  EXPECT_EQ(CanvasChildren(), (Names{"D"}));
  EXPECT_EQ(screens->GetCurrentScreen(), d);
  (void)b;
}

// One refused call: whether the root canvas is set, how many screens are pushed first, the call
// itself and the kind of error it must throw. Screens can be pushed first only when withCanvas is
// true.
struct Refusal {
  const char* name;
  bool withCanvas;
  int screensBefore;
  std::function<void(ScreenManager&)> operation;
  enum { MISSING, INVALID, ARGUMENT } error;
};
// GoogleTest finds this by its name and argument type, and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ScreenManagerRefusalTest : public ScreenManagerTest, public ::testing::WithParamInterface<Refusal> {};

// Takes a snapshot of the children, the stack and the active Screen components, runs the call, and
// expects the same state after a frame. An exception of another type is not caught here and is
// reported by GoogleTest as a failure.
TEST_P(ScreenManagerRefusalTest, RefusedOperationsThrowBeforeInstantiatingAnything) {
  const Refusal& c = GetParam();
  if (c.withCanvas) UseCanvas();
  for (int i = 0; i < c.screensBefore; ++i) screens->PushScreen(A, false);
  (void)screens->GetScreenModel(B);  // the template is loaded: only instances would show up
  const Names children = CanvasChildren();
  const Names stack = Stack();
  const size_t screenComponents = world.FindAllActive<Screen>().size();
  try {
    c.operation(*screens);
    // Reached only if the call returned normally.
    ADD_FAILURE() << "no error";
  } catch (const Engine::MissingReferenceError&) {
    EXPECT_EQ(c.error, Refusal::MISSING);
  } catch (const Engine::InvalidOperationError&) {
    EXPECT_EQ(c.error, Refusal::INVALID);
  } catch (const Engine::ArgumentError&) {
    EXPECT_EQ(c.error, Refusal::ARGUMENT);
  }
  // Destruction is deferred to the end of the frame, so a screen wrongly marked for it would show
  // up only after this step.
  world.Step(1);
  EXPECT_EQ(CanvasChildren(), children);
  EXPECT_EQ(Stack(), stack);
  EXPECT_EQ(world.FindAllActive<Screen>().size(), screenComponents);
  if (!stack.empty()) {
    // Pushes and replaces switch the old top off. Finding it active shows that the refusal came
    // before that step.
    EXPECT_TRUE(Active(screens->GetCurrentScreen())) << "the top was not deactivated";
  }
}

// The name of each case becomes part of the test's name, so names must be unique and made of
// letters, digits or underscores. The cast on the null pointer selects the overload that takes a
// model, not the one that takes a path.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScreenManagerRefusalTest,
    ::testing::Values(
        Refusal{"PushBeforeRootCanvas", false, 0, [](ScreenManager& s) { s.PushScreen(B, false); }, Refusal::MISSING},
        Refusal{"ReplaceBeforeRootCanvas", false, 0, [](ScreenManager& s) { s.ReplaceAllScreens(B); },
                Refusal::MISSING},
        Refusal{"UnknownPath", true, 1, [](ScreenManager& s) { s.PushScreen("Prefabs/Screens/Nope", false); },
                Refusal::MISSING},
        Refusal{"TemplateWithoutScreen", true, 1,
                [](ScreenManager& s) { s.ReplaceScreen("Prefabs/Screens/NoScreen", false); }, Refusal::MISSING},
        Refusal{"NullModel", true, 1, [](ScreenManager& s) { s.PushScreen(static_cast<Screen*>(nullptr), false); },
                Refusal::MISSING},
        Refusal{"ReplaceOnEmpty", true, 0, [](ScreenManager& s) { s.ReplaceScreen(B, true); }, Refusal::INVALID},
        Refusal{"ReplaceAllOnEmpty", true, 0, [](ScreenManager& s) { s.ReplaceAllScreens(B); }, Refusal::INVALID},
        Refusal{"ReplaceAtLevelOnEmpty", true, 0, [](ScreenManager& s) { s.ReplaceScreenAtStackLevel(B, 2); },
                Refusal::INVALID},
        Refusal{"PopOnEmpty", true, 0, [](ScreenManager& s) { s.PopScreen(); }, Refusal::INVALID},
        Refusal{"PopTheLastScreen", true, 1, [](ScreenManager& s) { s.PopScreen(); }, Refusal::INVALID},
        Refusal{"BackOnTheLastScreen", true, 1, [](ScreenManager& s) { s.GetCurrentScreen()->OnBackPressed(); },
                Refusal::INVALID},
        Refusal{"NegativeStackLevel", true, 1, [](ScreenManager& s) { s.ReplaceScreenAtStackLevel(B, -1); },
                Refusal::ARGUMENT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
