#include "audio/audio_sound_list.h"

#include <map>

#include "platform/assets/assets.h"
#include "platform/scene/reset_list.h"

namespace {

// A sound list refers to no scene objects: any reference in it is an error of the file.
class NoReferences final : public Engine::FieldLoadContext {
public:
  Engine::GameObject* ResolveObject(const nlohmann::json&) override {
    throw Engine::FieldError("a sound list cannot refer to scene objects");
  }
  Engine::GameObject* ResolveTemplate(const std::string&) override {
    throw Engine::FieldError("a sound list cannot refer to templates");
  }
};

template <class T>
std::map<std::string, std::shared_ptr<T>>& Cache() {
  static std::map<std::string, std::shared_ptr<T>> s_cache = [] {
    // Test worlds start from files again, so a test that rewrites one sees the change.
    Engine::ResetList::Add([] { Cache<T>().clear(); });
    return std::map<std::string, std::shared_ptr<T>>{};
  }();
  return s_cache;
}

}  // namespace

namespace PlumekAudio {

void AudioSoundList::DescribeFields(Engine::FieldList<AudioSoundList>& f) {
  f.Field("ButtonPositive", &AudioSoundList::ButtonPositive);
  f.Field("ButtonNegative", &AudioSoundList::ButtonNegative);
  f.Field("AutoButton", &AudioSoundList::AutoButton);
  f.Field("Talk", &AudioSoundList::Talk);
  f.Field("NewRecord", &AudioSoundList::NewRecord);
  f.Field("MusicMain", &AudioSoundList::MusicMain);
  f.Field("MusicMenu", &AudioSoundList::MusicMenu);
  f.Field("Shot", &AudioSoundList::Shot);
  f.Field("ShotEnd", &AudioSoundList::ShotEnd);
  f.Field("Upgrade", &AudioSoundList::Upgrade);
}

Engine::Result<std::shared_ptr<AudioSoundList>> LoadAudioSoundList(const std::filesystem::path& file) {
  nlohmann::json json;
  if (Engine::Status status = Engine::Assets::ReadJson(file, json); !status) return status.AsFailure();
  auto list = std::make_shared<AudioSoundList>();
  NoReferences context;
  try {
    Engine::FieldTraits<AudioSoundList>::Load(*list, json, context);
  } catch (const Engine::FieldError& e) {
    return Engine::Fail(file.string() + ": " + e.what());
  }
  return list;
}

}  // namespace PlumekAudio

namespace Engine {

std::shared_ptr<PlumekAudio::AudioSoundList> AssetTraits<PlumekAudio::AudioSoundList>::Load(const std::string& path,
                                                                                             std::string& error) {
  auto& cache = Cache<PlumekAudio::AudioSoundList>();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto list = PlumekAudio::LoadAudioSoundList(Assets::File(path));
  if (!list) {
    error = list.Error();
    return nullptr;
  }
  cache[path] = *list;
  return *list;
}

}  // namespace Engine
