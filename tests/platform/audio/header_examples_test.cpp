// The usage blocks at the top of the audio headers, compiled and run as they are written there.
// Each block sits verbatim between BEGIN and END markers naming its header; only the scaffolding
// around it (the objects and values a block takes as given) is added here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_settings.h"
#include "platform/scene/component_type.h"
#include "platform/scene/log.h"
#include "platform/testing/test_world.h"
#include "platform/scene/world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(AudioHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/audio/header_examples_test.cpp", "platform/audio"),
            std::vector<std::string>{});
}

Engine::AudioClipPtr Tone(const std::string& name) {
  return Engine::AudioClip::FromSamples(name, 8000, 1, std::vector<int16_t>(800, 1000));
}

// OpenAL Soft fixes its back end once per process, so the block that opens the device runs in a
// child of its own (on the null back end, so the machine stays quiet).
int RunMixerExample() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto parsed = Engine::ParseMixerSettings(R"({"groups": [{"name": "Master"},
      {"name": "Music", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
      "snapshots": [{"name": "All", "volumes": {"Music": 1}}, {"name": "SFX", "volumes": {"Music": 0}}],
      "startSnapshot": "All"})", "mixer.json");
  if (!parsed) return 2;
  const Engine::MixerSettings& settingsFromMixerJson = *parsed;
  Engine::AudioClipPtr musicClip = Tone("Music");
  const float unscaledFrameSeconds = 1.0f / 60.0f;
  // BEGIN audio_mixer.h
  Engine::AudioMixer mixer;
  mixer.Open(Engine::AudioOutput::DEVICE);          // falls back to a null output, then none
  (void)mixer.Configure(settingsFromMixerJson);     // groups Master, Music, SFX, ...
  Engine::AudioSourceSettings settings;
  settings.group = mixer.FindGroup("Music");
  settings.clip = musicClip;
  settings.loop = true;
  Engine::AudioSourceId music = mixer.CreateSource(settings);
  mixer.Play(music);
  mixer.TransitionToSnapshot(mixer.FindSnapshot("SFX"));   // music silent at once
  mixer.Update(unscaledFrameSeconds);                       // every frame
  // END audio_mixer.h
  if (!mixer.IsPlaying(music)) return 3;
  if (mixer.Gain(music) != 0.0f) return 4;
  return 0;
}

TEST(AudioHeaderExamplesTest, MixerPlaysLoopedMusicThatTheSnapshotSilences) {
  EXPECT_EXIT(std::exit(RunMixerExample()), ::testing::ExitedWithCode(0), "");
}

TEST(AudioHeaderExamplesTest, ClipLoadsFromItsFileOrNamesTheFileAtFault) {
  const std::filesystem::path previous = std::filesystem::current_path();
  Engine::AudioMixer mixer;
  mixer.Open(Engine::AudioOutput::NONE);
  Engine::AudioSourceId source = mixer.CreateSource({});
  for (const std::filesystem::path& folder : {std::filesystem::path(CONVEYOR_SOURCE_DIR), std::filesystem::temp_directory_path()}) {
    std::filesystem::current_path(folder);
    Engine::LogCapture log;
    // BEGIN audio_clip.h
    Engine::Result<Engine::AudioClipPtr> r = Engine::AudioClip::Load("assets/Audio/Shot.wav");
    if (!r) Engine::Log::Error(r.Error());   // "assets/Audio/Shot.wav: fmt chunk: 24-bit samples ..."
    else mixer.SetClip(source, *r);
    // END audio_clip.h
    std::filesystem::current_path(previous);
    if (r) {
      EXPECT_EQ(mixer.State(source).clip, *r) << folder;
    } else {
      EXPECT_TRUE(log.Contains("Shot.wav")) << folder << ": " << log.Text();
    }
  }
}

struct MyComponent : Engine::Component {
  // BEGIN audio_clip_asset.h
  Engine::AudioClipPtr m_clip;                            // in a component
  // END audio_clip_asset.h
  static void DescribeFields(Engine::FieldList<MyComponent>& f) {
    // BEGIN audio_clip_asset.h (fields)
    f.Field("m_clip", &MyComponent::m_clip);                // in its DescribeFields
    // END audio_clip_asset.h (fields)
  }
};

// The source block, given the world's mixer by reference as a component's code would hold it.
Engine::Ref<Engine::AudioSource> PlayShot(Engine::AudioMixer& mixer, const Engine::Ref<Engine::GameObject>& object,
                              const Engine::AudioClipPtr& shot) {
  // BEGIN audio_source.h
  auto source = object->AddComponent<Engine::AudioSource>();
  source->SetOutputGroup(mixer.FindGroup("SFX"));
  source->SetClip(shot);
  source->Play();
  // END audio_source.h
  return source;
}

TEST(AudioHeaderExamplesTest, ClipFieldIsCopiedWithItsComponentAndSourceAndSystemPlayIt) {
  Engine::TestWorld world;
  Engine::ComponentRegistry::Register<MyComponent>();
  const bool headless = true;
  // BEGIN audio_system.h
  world.AddSystem<Engine::AudioSystem>(headless ? Engine::AudioOutput::NULL_DEVICE
                                                : Engine::AudioOutput::DEVICE);
  Engine::AudioMixer* mixer = Engine::AudioSystem::CurrentMixer();   // null without one
  // END audio_system.h
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->Configure(*Engine::ParseMixerSettings(
      R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}]})", "mixer.json")));

  auto object = Engine::GameObject::Create("Cannon");
  Engine::AudioClipPtr shot = Tone("Shot");
  object->AddComponent<MyComponent>()->m_clip = shot;
  auto copy = Engine::World::Current().Instantiate(*object);
  EXPECT_EQ(copy->GetComponent<MyComponent>()->m_clip, shot);

  EXPECT_TRUE(PlayShot(*mixer, object, shot)->IsPlaying());
}

}  // namespace
}  // namespace HeaderExamples
