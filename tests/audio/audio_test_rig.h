#pragma once
// A headless world with the save data on a temporary preferences store, the game's mixer layout
// and an audio interface with generated clips: what the audio and haptics tests start from.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/audio_access.h"
#include "audio/audio_interface.h"
#include "platform/audio/audio_system.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences_store.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

#include "tests/support/temp_dir.h"

namespace AudioTest {

using TempDir = TestSupport::TempDir;

/// One run of the application: a world, the save data on the store file, the core facade part.
/// Restart() saves like a pause, ends the run and starts a new one on the same file.
class AppRun {
public:
  explicit AppRun(const std::filesystem::path& prefsFile) : m_file(prefsFile) { Start(); }
  ~AppRun() { Stop(); }

  Engine::TestWorld& World() { return *m_world; }
  PlumekCore::SaveDataManager& SaveData() { return *m_saveData; }
  Engine::PreferencesStore& Store() { return *m_store; }

  void Restart() {
    m_saveData->DoOnApplicationPause(true);
    Stop();
    Start();
  }

private:
  void Start() {
    m_world.emplace();  // resets every static: facade, singletons, counters
    m_world->AddSystem<Engine::InputSystem>();
    m_world->AddSystem<Engine::EventSystem>();
    m_world->AddSystem<Engine::AudioSystem>(Engine::AudioOutput::NONE);  // the mixer's state only
    m_store = std::make_unique<Engine::PreferencesStore>();
    Engine::Status opened = m_store->Open(m_file);
    if (!opened) throw std::runtime_error(opened.Error());
    m_saveData = std::make_unique<PlumekCore::SaveDataManager>(*m_store);
    m_saveData->Initialise(nullptr);
    PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(m_saveData.get(), nullptr, nullptr, nullptr, nullptr,
                                                           nullptr);
  }
  void Stop() {
    m_world.reset();
    m_saveData.reset();
    m_store.reset();
  }

  std::filesystem::path m_file;
  std::optional<Engine::TestWorld> m_world;
  std::unique_ptr<Engine::PreferencesStore> m_store;
  std::unique_ptr<PlumekCore::SaveDataManager> m_saveData;
};

/// A mono clip of `seconds` at 44.1 kHz.
inline Engine::AudioClipPtr Clip(const std::string& name, double seconds) {
  auto frames = static_cast<size_t>(seconds * 44100.0);
  return Engine::AudioClip::FromSamples(name, 44100, 1, std::vector<int16_t>(frames, 1000));
}

/// The game's layout: Master, Music and SFX under it, Upgrade under SFX; four snapshots.
inline void ConfigureGameMixer(Engine::AudioMixer& mixer) {
  Engine::MixerSettings s;
  s.groups = {{"Master", "", 1.0f}, {"Music", "Master", 1.0f}, {"SFX", "Master", 1.0f}, {"Upgrade", "SFX", 1.0f}};
  s.snapshots = {{"All", {{"Music", 1.0f}, {"SFX", 1.0f}}},
                 {"None", {{"Music", 0.0f}, {"SFX", 0.0f}}},
                 {"MusicOnly", {{"Music", 1.0f}, {"SFX", 0.0f}}},
                 {"SFXOnly", {{"Music", 0.0f}, {"SFX", 1.0f}}}};
  s.startSnapshot = "All";
  Engine::Status status = mixer.Configure(s);
  if (!status) throw std::runtime_error(status.Error());
}

/// An audio interface on a new object, over the world's mixer in the game's layout, with a sound
/// list of generated clips (MusicMain 0.5 s, the others 0.1 s; Shot at volume 0.5).
inline Engine::Ref<PlumekAudio::Interface::AudioInterface> MakeAudioInterface() {
  ConfigureGameMixer(*Engine::AudioSystem::CurrentMixer());
  auto object = Engine::GameObject::Create("Audio");
  auto audio = object->AddComponent<PlumekAudio::Interface::AudioInterface>();
  audio->m_allSnapshot = "All";
  audio->m_noneSnapshot = "None";
  audio->m_musicSnapshot = "MusicOnly";
  audio->m_sfxSnapshot = "SFXOnly";
  auto sounds = std::make_shared<PlumekAudio::AudioSoundList>();
  sounds->MusicMain.audioClip = Clip("MusicMain", 0.5);
  sounds->AutoButton.audioClip = Clip("AutoButton", 0.1);
  sounds->Shot = {Clip("Shot", 0.1), 0.5f};
  sounds->Upgrade.audioClip = Clip("Upgrade", 0.1);
  audio->m_audioSoundList = sounds;
  return audio;
}

inline Engine::AudioMixer& WorldMixer() { return *Engine::AudioSystem::CurrentMixer(); }

/// A root canvas the size of the screen (720 x 1280, scale 1) with a button, a plain text and
/// nothing in the lower half: presses at ButtonPoint(), TextPoint() and EmptyPoint().
struct PressableUi {
  Engine::Ref<Engine::GameObject> canvas;
  Engine::Ref<Engine::GameObject> button;
  Engine::Ref<Engine::GameObject> text;

  PressableUi() {
    canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    button = Place("Button", {0.0f, 400.0f});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>();
    text = Place("Label", {0.0f, 200.0f});
    text->AddComponent<Engine::Image>();  // hit like a label's background, but no control
  }
  static glm::vec2 ButtonPoint() { return {360.0f, 640.0f + 400.0f}; }
  static glm::vec2 TextPoint() { return {360.0f, 640.0f + 200.0f}; }
  static glm::vec2 EmptyPoint() { return {360.0f, 200.0f}; }

private:
  Engine::Ref<Engine::GameObject> Place(const std::string& name, glm::vec2 offset) {
    auto object = Engine::GameObject::Create(name, &canvas->GetTransform());
    auto rect = object->AddComponent<Engine::RectTransform>();
    rect->m_sizeDelta = {300.0f, 120.0f};
    rect->SetAnchoredPosition(offset);
    return object;
  }
};

/// One press and release at `point`, a frame each.
inline void Tap(Engine::TestWorld& world, glm::vec2 point) {
  Engine::Input::QueueDown(0, point);
  world.Step(1);
  Engine::Input::QueueUp(0);
  world.Step(1);
}

}  // namespace AudioTest
