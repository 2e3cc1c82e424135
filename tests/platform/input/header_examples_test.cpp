// The usage blocks at the top of the input header, compiled and run as they are written there.
// Each block sits verbatim between BEGIN and END markers naming its header; only the scaffolding
// around it (the component that reads, the world that applies the queue) is added here.
#include <gtest/gtest.h>

#include <map>

#include "platform/input/input.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(InputHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/input/header_examples_test.cpp", "platform/input"),
            std::vector<std::string>{});
}

class PressReader : public Engine::Component {
public:
  glm::vec2 m_startPos{-1.0f};
  std::map<int, glm::vec2> m_lastPos;

protected:
  void OnUpdate() override {
    // BEGIN input.h
    if (Engine::Input::PointerWentDown()) m_startPos = Engine::Input::PointerPosition();
    for (const Engine::Touch& t : Engine::Input::Touches()) m_lastPos[t.fingerId] = t.position;
    // END input.h
  }
};

TEST(InputHeaderExamplesTest, QueuedPressIsReadByAComponentInTheNextFrame) {
  Engine::TestWorld world;
  world.AddSystem<Engine::InputSystem>();
  auto reader = Engine::GameObject::Create("Reader")->AddComponent<PressReader>();
  // BEGIN input.h (feeding)
  Engine::Input::QueueDown(0, {120.0f, 300.0f});   // finger 0 (the mouse is finger 0)
  Engine::Input::QueueUp(0);
  // END input.h (feeding)
  EXPECT_EQ(reader->m_startPos, glm::vec2(-1.0f));  // nothing applied before the next frame
  world.Step(1);
  EXPECT_EQ(reader->m_startPos, glm::vec2(120.0f, 300.0f));
  EXPECT_EQ(reader->m_lastPos.at(0), glm::vec2(120.0f, 300.0f));
}

}  // namespace
}  // namespace HeaderExamples
