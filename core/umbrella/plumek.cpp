/*
 * Static shortcuts that forward game calls to the core, audio and haptics services held by the
 * Umbrella singleton. Each service is fetched and null-checked on every call, so calls made before
 * a service exists, or after it is gone, have a defined result: actions and setters do nothing,
 * and queries return a fixed answer or the caller's default. Dropped calls are not queued or
 * repeated later.
 */
#include "core/umbrella/plumek.h"

using PlumekCore::Umbrella;

// Without a core, play is allowed and closeCallback is dropped without being called. With one, the
// core decides and takes over the callback.
bool Plumek::CheckCanPlay(std::function<void()> closeCallback) {
  auto* core = Umbrella::Instance().Core();
  return core == nullptr || core->CheckForConnectionToPlay(std::move(closeCallback));
}

bool Plumek::IsInAirplaneMode() {
  auto* core = Umbrella::Instance().Core();
  return core != nullptr && core->IsAirplaneMode();
}

// Without a core no pop-up opens and closedCallback does not run, so a caller must not depend on
// it to continue its flow.
void Plumek::ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText) {
  if (auto* core = Umbrella::Instance().Core()) core->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
}

// The callback goes to the audio service; without that service it is discarded uncalled.
void Plumek::PlaySFX(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force,
                     bool looping, std::function<void()> callback, int channel, float pitch) {
  if (auto* audio = Umbrella::Instance().Audio()) {
    audio->PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
  }
}

void Plumek::PlayMusic(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force,
                       bool looping, std::function<void()> callback, int channel, float pitch) {
  if (auto* audio = Umbrella::Instance().Audio()) {
    audio->PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
  }
}

void Plumek::PlayOneShotSFX(const PlumekAudio::AudioClipReference& clip, float volume, int channel, float pitch) {
  if (auto* audio = Umbrella::Instance().Audio()) audio->PlayOneShotSFX(clip, volume, channel, pitch);
}

void Plumek::TriggerHaptics(PlumekHaptics::Haptics::HapticType type) {
  if (auto* haptics = Umbrella::Instance().Haptics()) haptics->Trigger(type);
}

void Plumek::Save() {
  if (auto* core = Umbrella::Instance().Core()) core->SaveBucketData();
}

// A returned default does not tell the caller whether the core was absent or the core itself gave
// that value.
std::int32_t Plumek::GetInt(const std::string& bucketKey, std::int32_t defaultValue, std::string_view subKey) {
  auto* core = Umbrella::Instance().Core();
  return core ? core->GetInt(bucketKey, defaultValue, subKey) : defaultValue;
}

// Reads with a default of 0, adds, stores and returns the sum: a stored 5 with increment 3 gives
// 8, and 2147483647 plus 1 gives -2147483648. Without a core it returns the increment itself and
// stores nothing. The sub-key comes before the number here, unlike in SetInt.
std::int32_t Plumek::IncrementAndSetInt(const std::string& bucketKey, std::string_view subKey, std::int32_t increment) {
  // Wraps like the stored 32-bit integer would instead of overflowing.
  const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(bucketKey, 0, subKey)) +
                                               static_cast<std::uint32_t>(increment));
  SetInt(bucketKey, value, subKey);
  return value;
}

// Without a core the value is lost, and a later Save does not bring it back.
void Plumek::SetInt(const std::string& bucketKey, std::int32_t value, std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->SetInt(bucketKey, value, subKey);
}

float Plumek::GetFloat(const std::string& bucketKey, float defaultValue, std::string_view subKey) {
  auto* core = Umbrella::Instance().Core();
  return core ? core->GetFloat(bucketKey, defaultValue, subKey) : defaultValue;
}

void Plumek::SetFloat(const std::string& bucketKey, float value, std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->SetFloat(bucketKey, value, subKey);
}

bool Plumek::GetBool(const std::string& bucketKey, bool defaultValue, std::string_view subKey) {
  auto* core = Umbrella::Instance().Core();
  return core ? core->GetBool(bucketKey, defaultValue, subKey) : defaultValue;
}

void Plumek::SetBool(const std::string& bucketKey, bool value, std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->SetBool(bucketKey, value, subKey);
}

std::int64_t Plumek::GetLong(const std::string& bucketKey, std::int64_t defaultValue, std::string_view subKey) {
  auto* core = Umbrella::Instance().Core();
  return core ? core->GetLong(bucketKey, defaultValue, subKey) : defaultValue;
}

// Passes on a description of the damage and of the value used instead; it changes no stored value
// itself.
void Plumek::ReportDamagedValue(const std::string& bucketKey, const std::string& what, const std::string& instead,
                                std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->ReportDamagedValue(bucketKey, what, instead, subKey);
}

void Plumek::SetLong(const std::string& bucketKey, std::int64_t value, std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->SetLong(bucketKey, value, subKey);
}

// The result is returned by value, so it does not depend on the lifetime of defaultValue.
std::string Plumek::GetString(const std::string& bucketKey, const std::string& defaultValue, std::string_view subKey) {
  auto* core = Umbrella::Instance().Core();
  return core ? core->GetString(bucketKey, defaultValue, subKey) : defaultValue;
}

void Plumek::SetString(const std::string& bucketKey, const std::string& value, std::string_view subKey) {
  if (auto* core = Umbrella::Instance().Core()) core->SetString(bucketKey, value, subKey);
}
