/*
 * Checks how an AudioSource component drives a voice in the mixer that AudioSystem owns, using
 * silent output and clips generated in memory. The fixture tests build a speaker object detached,
 * place it in the scene, step the world and then compare the component's answers with the mixer's
 * own state for the same voice id. The last two tests do without the fixture: one runs a source
 * with no audio system, the other loads clips through the asset root.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/scene/transform.h"
#include "tests/platform/audio/audio_test_clips.h"

namespace {

using namespace Engine;
using AudioTest::Tone;

class AudioSourceTest : public ::testing::Test {
protected:
  // A failed ASSERT here is fatal, so GoogleTest skips the test body and no test runs against an
  // unconfigured mixer.
  void SetUp() override {
    Result<MixerSettings> settings =
        LoadMixerSettings(std::string(CONVEYOR_SOURCE_DIR) + "/assets/Audio/Mixer.json");
    ASSERT_TRUE(settings) << settings.Error();
    ASSERT_TRUE(mixer.Configure(*settings));
    // With Music at 0.5 rather than 1, a gain check can tell whether the group volume reached the
    // voice.
    mixer.SetGroupVolume(mixer.FindGroup("Music"), 0.5f);
  }
  // An object with a source, placed in the scene only after its fields are set.
  Engine::Ref<AudioSource> Place(const std::string& group, bool playOnAwake = true, bool active = true) {
    // The object stays detached until PlaceInScene, so the clip, group, play-on-awake flag and
    // active state are all in place when the source wakes.
    auto object = world.CreateDetached("Speaker");
    auto source = object->AddComponent<AudioSource>();
    source->m_clip = Tone(1.0);
    source->m_outputGroup = group;
    source->m_playOnAwake = playOnAwake;
    object->SetActive(active);
    world.PlaceInScene(world.ActiveScene(), {object});
    return source;
  }
  TestWorld world;
  // Must stay declared after world: members are initialized in declaration order, and this
  // reference comes from a system added to that world.
  AudioMixer& mixer = world.AddSystem<AudioSystem>(AudioOutput::NULL_DEVICE).Mixer();
};

TEST_F(AudioSourceTest, OwnsOneVoiceFromCreationToDestruction) {
  auto source = Place("Music");
  const AudioSourceId voice = source->Voice();
  ASSERT_TRUE(mixer.IsValid(voice));
  EXPECT_TRUE(source->IsPlaying());  // play on awake
  EXPECT_EQ(mixer.Group(voice), mixer.FindGroup("Music"));
  EXPECT_FLOAT_EQ(mixer.Gain(voice), 0.5f);
  // 30 steps advance the clip by 0.5 s, so one step is 1/60 s.
  world.Step(30);
  EXPECT_NEAR(source->Time(), 0.5, 1e-4);  // the world advances the mixer every frame

  source->GetGameObject().SetActive(false);  // disabling stops
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(mixer.IsValid(voice));
  source->GetGameObject().SetActive(true);   // enabling plays again from the start
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0);

  // The voice id was copied earlier, so it can still be queried once the source is gone.
  world.DestroyImmediate(&source->GetGameObject());
  EXPECT_FALSE(mixer.IsValid(voice));
  EXPECT_EQ(mixer.SourceCount(), 0u);
}

TEST_F(AudioSourceTest, AnInactiveObjectGetsItsVoiceWhenFirstActive) {
  auto source = Place("SFX", /*playOnAwake=*/false, /*active=*/false);
  EXPECT_FALSE(source->Voice());
  // This request is dropped, not queued: the source is still silent after activation below.
  source->Play();  // nothing to play through yet
  source->GetGameObject().SetActive(true);
  ASSERT_TRUE(source->Voice());
  EXPECT_FALSE(source->IsPlaying());
  source->SetLoop(true);
  source->SetPitch(2.0f);
  source->Play();
  // 45 steps are 0.75 s; at pitch 2 that covers 1.5 s of clip, which wraps to 0.5.
  world.Step(45);
  EXPECT_NEAR(source->Time(), 0.5, 1e-4);  // 1.5 s of a one-second loop at double speed
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, FollowsTheGameTimeUnscaledAndItsObjectWhenSpatial) {
  Time::SetTimeScale(0.5f);
  auto source = Place("SFX");
  source->SetSpatial(true);
  source->GetTransform().SetPosition({4.0f, 1.0f, -3.0f});
  // Had the 0.5 scale applied, these 30 steps would reach only 0.25 s.
  world.Step(30);
  EXPECT_NEAR(source->Time(), 0.5, 1e-4);  // sound is not slowed by the time scale
  EXPECT_EQ(mixer.State(source->Voice()).position, glm::vec3(4.0f, 1.0f, -3.0f));
}

TEST_F(AudioSourceTest, AnUnknownGroupIsLoggedAndTheSourceGoesToTheOutput) {
  auto source = Place("Ambience");
  EXPECT_NE(Log::LastError().find("no group \"Ambience\""), std::string::npos) << Log::LastError();
  EXPECT_FALSE(source->OutputGroup());
  EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceWithoutSystem, DoesNothing) {
  TestWorld world;
  auto source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(1.0));
  source->Play();
  source->PlayOneShot(Tone(0.2));
  world.Step(2);
  EXPECT_FALSE(source->Voice());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(AudioSystem::CurrentMixer(), nullptr);
}

TEST(AudioClipAsset, FilesUnderTheAssetRootAreReadOnceAndShared) {
  TestWorld world;  // resets the clip cache
  Assets::SetRoot(std::string(CONVEYOR_SOURCE_DIR) + "/assets");
  auto first = AssetTraits<const AudioClip>::Load("Audio/Shot.wav");
  ASSERT_TRUE(first) << first.Error();
  // Compares clip pointers, so a second read yielding identical samples would still fail.
  EXPECT_EQ(AssetTraits<const AudioClip>::Load("Audio/Shot.wav").Value(), *first);

  auto missing = AssetTraits<const AudioClip>::Load("Audio/Missing.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Error().find("Missing.wav: cannot open"), std::string::npos) << missing.Error();
  auto outside = AssetTraits<const AudioClip>::Load("../secret.wav");
  EXPECT_FALSE(outside);
  EXPECT_NE(outside.Error().find("not a path inside the asset folder"), std::string::npos) << outside.Error();
}

}  // namespace
