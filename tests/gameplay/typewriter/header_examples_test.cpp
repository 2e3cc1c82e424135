// The usage block at the top of the text writer header, compiled and run as it is written there.
// The block sits verbatim between BEGIN and END markers naming its header; the label and the
// dialogue that owns the writer are scaffolding.
#include <gtest/gtest.h>

#include "../recording_audio.h"
#include "gameplay/typewriter/text_writer.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(TypewriterHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/typewriter/header_examples_test.cpp", "gameplay/typewriter"),
            std::vector<std::string>{});
}

class Dialogue {
public:
  explicit Dialogue(const Engine::Ref<PlumekGameplay::TextWriter>& writer) {
    // BEGIN text_writer.h
    writer->SetText("Hi <b>you</b>!", [this] { ShowContinue(); });
    // END text_writer.h
  }
  void ShowContinue() { ++m_shown; }
  int m_shown = 0;
};

TEST(TypewriterHeaderExamplesTest, MessageIsTypedOutThenTheCallbackRunsOnce) {
  Engine::TestWorld world{0.015f};
  std::vector<RecordingAudio::Played> played;
  RecordingAudio::Install(played);
  auto go = Engine::GameObject::Create("Writer");
  go->SetActive(false);
  go->AddComponent<Engine::RectTransform>();
  auto label = go->AddComponent<Engine::Text>();
  auto writer = go->AddComponent<PlumekGameplay::TextWriter>();
  go->SetActive(true);
  Dialogue dialogue(writer);
  for (int i = 0; i < 100 && writer->IsTyping(); ++i) world.Step();
  EXPECT_EQ(dialogue.m_shown, 1);
  EXPECT_NE(label->GetText().find("you"), std::string::npos) << label->GetText();
  PlumekCore::Umbrella::ResetInstance();
}

}  // namespace
}  // namespace HeaderExamples
