/*
 * Types messages into a label and checks every intermediate text, the sounds played and when the
 * completion callback runs. The frame length matches the letter pause, so a step normally adds one
 * character and the number of distinct label texts can stand for the number of typing steps. Audio
 * goes to a recorder that appends to a vector owned by the fixture.
 */
#include "gameplay/typewriter/text_writer.h"

#include <gtest/gtest.h>

#include "../recording_audio.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::TextWriter;

// Frames as long as the letter pause: one character per frame.
class TextWriterTest : public ::testing::Test {
protected:
  // Members are built in declaration order, so played exists before Install receives a reference
  // to it. Declaring sounds ahead of played would break that.
  TextWriterTest() : world(0.015f), sounds(RecordingAudio::Install(played)) {
    auto go = Engine::GameObject::Create("Writer");
    go->SetActive(false);
    go->AddComponent<Engine::RectTransform>();
    label = go->AddComponent<Engine::Text>();
    writer = go->AddComponent<TextWriter>();
    go->SetActive(true);
  }
  // The destructor body runs before the members are destroyed, so the audio instance is reset
  // while the vector it records into still exists.
  ~TextWriterTest() override { PlumekCore::Umbrella::ResetInstance(); }
  // The label after the first step and after each frame until typing ends.
  std::vector<std::string> Steps(const std::string& message, int* callbacks = nullptr) {
    std::vector<std::string> steps;
    writer->SetText(message, [callbacks] {
      if (callbacks != nullptr) ++*callbacks;
    });
    // The first character appears during SetText itself, before any frame, so it has to be
    // recorded here.
    steps.push_back(label->GetText());
    for (int i = 0; i < 100 && writer->IsTyping(); ++i) {
      world.Step();
      // Only changes are kept, so a frame that adds nothing does not raise the count.
      if (steps.back() != label->GetText()) steps.push_back(label->GetText());
    }
    return steps;
  }

  Engine::TestWorld world;
  std::vector<RecordingAudio::Played> played;
  PlumekAudio::AudioSoundList& sounds;
  Engine::Ref<Engine::Text> label;
  Engine::Ref<TextWriter> writer;
};

TEST_F(TextWriterTest, AShortTagPairIsTypedWhole) {
  int callbacks = 0;
  EXPECT_EQ(Steps("Hi <b>you</b>!", &callbacks),
            (std::vector<std::string>{"H", "Hi", "Hi ", "Hi <b>you</b>", "Hi <b>you</b>!"}));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, LongTagsAndPlainLabelsAreTypedByCharacter) {
  auto steps = Steps("<color=red>x</color>");
  // 11 characters of opening tag, 1 letter and 8 of closing tag make 20 steps. The pair of 8
  // characters below takes 8 steps only because rich text is off.
  EXPECT_EQ(steps.size(), 20u);
  label->m_richText = false;
  EXPECT_EQ(Steps("<b>a</b>").size(), 8u);
  label->m_richText = true;
  EXPECT_EQ(Steps("<b>unclosed").size(), 11u);
  EXPECT_EQ(Steps("王伟 민준").size(), 5u) << "a character is a code point, not a byte";
}

TEST_F(TextWriterTest, TheSoundPlaysOnAlternateCharacters) {
  // The field sets whether the first character sounds, and the sound then alternates. It is set
  // again before the second run, so that run does not depend on where the first left off.
  writer->m_sound = true;
  Steps("abcde");
  EXPECT_EQ(played.size(), 3u) << "characters 1, 3 and 5";
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played[0].clip, &sounds.Talk);
  EXPECT_EQ(played[0].channel, 2);
  played.clear();
  writer->m_sound = false;
  Steps("abcde");
  EXPECT_EQ(played.size(), 2u) << "characters 2 and 4";
}

TEST_F(TextWriterTest, EmptyMessageCallsBackAtOnce) {
  int callbacks = 0;
  writer->SetText("", [&] { ++callbacks; });
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, FinishShowsAllWithoutTheCallbackAndClearLetsTypingGoOn) {
  int callbacks = 0;
  writer->SetText("Hello", [&] { ++callbacks; });
  for (int i = 0; i < 10 && label->GetText() != "He"; ++i) world.Step();
  ASSERT_EQ(label->GetText(), "He");
  // Clearing empties the label but keeps the place in the message, so after "He" the next text is
  // "l" alone.
  writer->ClearMessage();
  for (int i = 0; i < 10 && label->GetText().empty(); ++i) world.Step();
  EXPECT_EQ(label->GetText(), "l");
  writer->FinishMessage();
  EXPECT_EQ(label->GetText(), "Hello");
  // More frames than the message has letters: they show that finishing early stopped the typing
  // and did not merely delay the callback.
  world.Step(10);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(label->GetText(), "Hello");
  writer->SetText("Yo", [&] { ++callbacks; });
  writer->SetText("Hey", [&] { ++callbacks; });
  world.Step(5);
  EXPECT_EQ(label->GetText(), "Hey") << "a new text stops the old typing";
  // The single call belongs to "Hey"; the callback given with the replaced "Yo" is dropped.
  EXPECT_EQ(callbacks, 1);
}

}  // namespace
