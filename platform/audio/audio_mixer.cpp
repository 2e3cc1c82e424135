// The mixer in four parts: output, groups, snapshots, sources (state first, OpenAL mirrored).
#include "platform/audio/audio_mixer_voice.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN gives 0
// OpenAL expects a positive pitch, so the lower bound stays above 0.
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 8.0f;

// Returned by reference from the name getters when an id is none or out of range, so it has to
// outlive every call.
const std::string EMPTY;

}  // namespace

// The device object exists from the start but holds no context, so calls on m_device need no null
// check and do nothing until Open().
AudioMixer::AudioMixer() : m_device(std::make_unique<AudioDevice>()) {}
// Defaulted here because the header only forward-declares Voice, GroupData and the other element
// types, which must be complete where the vectors are destroyed. Destroying m_device closes the
// output.
AudioMixer::~AudioMixer() = default;

// --- Output -----------------------------------------------------------------------------------

AudioDeviceKind AudioMixer::Open(AudioOutput output) {
  // Opening deletes the old device's sources, so their names are forgotten first. One-shots are
  // not started again on the new device: with name 0 they live on as state only.
  for (Voice& v : m_voices) {
    v.alSource = 0;
    for (OneShot& os : v.oneShots) os.alSource = 0;
  }
  const AudioDeviceKind kind = m_device->Open(output);
  // The new context knows nothing of the listener, so the last stored one is handed over before
  // any source starts.
  m_device->SetListener(m_listenerPosition, m_listenerForward, m_listenerUp);
  for (Voice& v : m_voices) {
    // Free slots are skipped, or each would use up one of the device's limited sources.
    if (!v.alive) continue;
    v.alSource = m_device->CreateSource();
    ApplyVoice(v);
    // A paused clip is started at its position and then paused at once, because
    // AudioDevice::Resume() only restarts a source that OpenAL reports as paused.
    if (v.phase == Voice::Phase::PLAYING) {
      m_device->Play(v.alSource, v.settings.clip, v.time);
      if (v.paused) m_device->Pause(v.alSource);
    }
  }
  return kind;
}

// Only the device names are dropped. Phase, time and settings stay in the voices, so a later
// Open() can pick the clips up where they are.
void AudioMixer::Close() {
  for (Voice& v : m_voices) {
    v.alSource = 0;
    for (OneShot& os : v.oneShots) os.alSource = 0;
  }
  m_device->Close();
}

AudioDeviceKind AudioMixer::DeviceKind() const { return m_device->Kind(); }
const std::string& AudioMixer::DeviceName() const { return m_device->Name(); }
bool AudioMixer::RenderSamples(float* out, int frames) { return m_device->Render(out, frames); }

void AudioMixer::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  // Kept as well as forwarded, so that Open() can apply it to a device opened later.
  m_listenerPosition = position;
  m_listenerForward = forward;
  m_listenerUp = up;
  m_device->SetListener(position, forward, up);
}

// --- Groups -----------------------------------------------------------------------------------

Status AudioMixer::Configure(const MixerSettings& settings) {
  // Both checks come before the first change, so a failure leaves the mixer as it was.
  if (!m_groups.empty()) return Status::Fail("the mixer already has groups");
  if (Status s = ValidateMixerSettings(settings); !s) return s;
  // Groups are added in list order and a parent is looked up by name, so it is found only when it
  // comes before its children. Snapshots follow once all the groups have ids.
  for (const MixerGroupSettings& g : settings.groups)
    AddGroup(g.name, g.parent.empty() ? MixerGroupId{} : FindGroup(g.parent), g.volume);
  for (const MixerSnapshotSettings& s : settings.snapshots) {
    std::vector<std::pair<MixerGroupId, float>> volumes;
    for (const auto& [group, volume] : s.volumes) volumes.emplace_back(FindGroup(group), volume);
    AddSnapshot(s.name, std::move(volumes));
  }
  // Without a named start snapshot the first one is used, id 1. Either way no duration is passed,
  // so the volumes apply at once.
  if (!settings.startSnapshot.empty()) TransitionToSnapshot(FindSnapshot(settings.startSnapshot));
  else if (!m_snapshots.empty()) TransitionToSnapshot(MixerSnapshotId{1});
  return Status::Ok();
}

MixerGroupId AudioMixer::AddGroup(std::string name, MixerGroupId parent, float volume) {
  if (name.empty() || FindGroup(name)) return {};
  // An id beyond the current count becomes a root. Every parent id is therefore lower than its
  // child's, which rules out cycles and lets the walks up the tree end.
  if (parent.value > m_groups.size()) parent = {};
  const float v = Clamp01(volume);
  m_groups.push_back(GroupData{std::move(name), parent.value, v, v});
  // The transition arrays run parallel to m_groups. A group added during a transition gets equal
  // start and end values, so it holds its volume.
  if (m_transitionTime > 0.0) {
    m_transitionFrom.push_back(v);
    m_transitionTo.push_back(v);
  }
  return MixerGroupId{static_cast<uint32_t>(m_groups.size())};
}

MixerGroupId AudioMixer::FindGroup(std::string_view name) const {
  for (size_t i = 0; i < m_groups.size(); ++i)
    if (m_groups[i].name == name) return MixerGroupId{static_cast<uint32_t>(i + 1)};
  return {};
}

std::vector<MixerGroupId> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<MixerGroupId> found;
  // The whole path is searched, so a match on a group also brings in its descendants: "SFX" finds
  // both "Master/SFX" and "Master/SFX/Upgrade".
  for (uint32_t i = 1; i <= m_groups.size(); ++i)
    if (subPath.empty() || GroupPath(MixerGroupId{i}).find(subPath) != std::string::npos)
      found.push_back(MixerGroupId{i});
  return found;
}

size_t AudioMixer::GroupCount() const { return m_groups.size(); }

const std::string& AudioMixer::GroupName(MixerGroupId group) const {
  return group && group.value <= m_groups.size() ? m_groups[group.value - 1].name : EMPTY;
}

std::string AudioMixer::GroupPath(MixerGroupId group) const {
  std::string path;
  // Walks from the group to its root, putting each name in front: "Upgrade", then "SFX/Upgrade",
  // then "Master/SFX/Upgrade".
  for (uint32_t g = group.value; g != 0 && g <= m_groups.size(); g = m_groups[g - 1].parent)
    path = path.empty() ? m_groups[g - 1].name : m_groups[g - 1].name + "/" + path;
  return path;
}

MixerGroupId AudioMixer::GroupParent(MixerGroupId group) const {
  return group && group.value <= m_groups.size() ? MixerGroupId{m_groups[group.value - 1].parent}
                                                 : MixerGroupId{};
}

float AudioMixer::GroupVolume(MixerGroupId group) const {
  return group && group.value <= m_groups.size() ? m_groups[group.value - 1].volume : 1.0f;
}

void AudioMixer::SetGroupVolume(MixerGroupId group, float volume) {
  if (!group || group.value > m_groups.size()) return;
  const float v = Clamp01(volume);
  m_groups[group.value - 1].volume = v;
  if (m_transitionTime > 0.0) {  // a running transition leaves this group where it was put
    m_transitionFrom[group.value - 1] = v;
    m_transitionTo[group.value - 1] = v;
  }
  // Sources routed to a descendant of this group change too, so every live voice is recomputed.
  RefreshAllGains();
}

// Volumes of 0.5, 0.8 and 0.5 from group to root give 0.2. An id of none or out of range skips the
// loop and gives 1.
float AudioMixer::GroupChainVolume(MixerGroupId group) const {
  float product = 1.0f;
  // Parents are always added before their children, so this walk ends at a root.
  for (uint32_t g = group.value; g != 0 && g <= m_groups.size(); g = m_groups[g - 1].parent)
    product *= m_groups[g - 1].volume;
  return product;
}

// --- Snapshots --------------------------------------------------------------------------------

MixerSnapshotId AudioMixer::AddSnapshot(std::string name,
                                        std::vector<std::pair<MixerGroupId, float>> volumes) {
  if (name.empty() || FindSnapshot(name)) return {};
  SnapshotData snapshot{std::move(name), {}};
  snapshot.volumes.reserve(m_groups.size());
  // Starts with every group's default and then overwrites the listed ones; if a group is listed
  // twice, the last entry wins.
  for (const GroupData& g : m_groups) snapshot.volumes.push_back(g.defaultVolume);
  for (const auto& [group, volume] : volumes)
    if (group && group.value <= m_groups.size()) snapshot.volumes[group.value - 1] = Clamp01(volume);
  m_snapshots.push_back(std::move(snapshot));
  return MixerSnapshotId{static_cast<uint32_t>(m_snapshots.size())};
}

MixerSnapshotId AudioMixer::FindSnapshot(std::string_view name) const {
  for (size_t i = 0; i < m_snapshots.size(); ++i)
    if (m_snapshots[i].name == name) return MixerSnapshotId{static_cast<uint32_t>(i + 1)};
  return {};
}

const std::string& AudioMixer::SnapshotName(MixerSnapshotId snapshot) const {
  return snapshot && snapshot.value <= m_snapshots.size() ? m_snapshots[snapshot.value - 1].name
                                                          : EMPTY;
}

float AudioMixer::SnapshotVolume(MixerSnapshotId snapshot, MixerGroupId group) const {
  if (!group || group.value > m_groups.size()) return 1.0f;
  if (!snapshot || snapshot.value > m_snapshots.size()) return m_groups[group.value - 1].defaultVolume;
  const SnapshotData& s = m_snapshots[snapshot.value - 1];
  // A snapshot stores volumes only for the groups that existed when it was added; later groups
  // fall back to their default.
  return group.value <= s.volumes.size() ? s.volumes[group.value - 1]
                                         : m_groups[group.value - 1].defaultVolume;
}

void AudioMixer::TransitionToSnapshot(MixerSnapshotId snapshot, float seconds) {
  if (!snapshot || snapshot.value > m_snapshots.size()) return;
  m_activeSnapshot = snapshot;
  // A time of 0 marks that no transition is running, so this cancels one in progress before the
  // new snapshot applies.
  m_transitionTime = 0.0;
  // Written as a negation so that NaN also takes the immediate path.
  if (!(seconds > 0.0f)) {
    for (uint32_t g = 1; g <= m_groups.size(); ++g)
      m_groups[g - 1].volume = SnapshotVolume(snapshot, MixerGroupId{g});
    RefreshAllGains();
    return;
  }
  m_transitionFrom.clear();
  m_transitionTo.clear();
  for (uint32_t g = 1; g <= m_groups.size(); ++g) {
    // Starting from the current volumes lets a transition that interrupts another go on without a
    // jump. Gains need no refresh here, as no volume has changed yet.
    m_transitionFrom.push_back(m_groups[g - 1].volume);
    m_transitionTo.push_back(SnapshotVolume(snapshot, MixerGroupId{g}));
  }
  m_transitionTime = seconds;
  m_transitionElapsed = 0.0;
}

MixerSnapshotId AudioMixer::ActiveSnapshot() const { return m_activeSnapshot; }

// --- Sources: handles and settings ------------------------------------------------------------

AudioMixer::Voice* AudioMixer::Find(AudioSourceId source) {
  if (!source || source.index >= m_voices.size()) return nullptr;
  Voice& v = m_voices[source.index];
  // The generation check keeps an old handle from reaching a new source that reuses its slot.
  return v.alive && v.generation == source.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(AudioSourceId source) const {
  return const_cast<AudioMixer*>(this)->Find(source);
}

AudioSourceId AudioMixer::CreateSource(const AudioSourceSettings& settings) {
  uint32_t index;
  if (!m_freeSlots.empty()) {
    index = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(m_voices.size());
    // May move all voices in memory, so a Voice pointer or reference must not be held across
    // CreateSource().
    m_voices.emplace_back();
  }
  Voice& v = m_voices[index];
  // The generation survives the reset; FreeVoice() already raised it for a reused slot, so old
  // handles stay stale.
  const uint32_t generation = v.generation;
  v = Voice{};
  v.generation = generation;
  v.alive = true;
  v.settings = settings;
  if (v.settings.group.value > m_groups.size()) v.settings.group = {};
  v.settings.volume = Clamp01(settings.volume);
  v.settings.pitch = std::clamp(settings.pitch, MIN_PITCH, MAX_PITCH);
  // May be 0 without a device or when it has no sources left; the voice is then tracked as state
  // only.
  v.alSource = m_device->CreateSource();
  ApplyVoice(v);
  ++m_liveVoices;
  return AudioSourceId{index, generation};
}

// The slot must be live: a second call would list it twice in m_freeSlots and hand it to two
// sources. Device sources are released before the reset wipes their names.
void AudioMixer::FreeVoice(uint32_t index) {
  Voice& v = m_voices[index];
  EndOneShots(v);
  m_device->DestroySource(v.alSource);
  // A generation of 0xFFFFFFFF wraps to 0 and becomes 1.
  const uint32_t next = v.generation + 1 == 0 ? 1 : v.generation + 1;  // 0 stays "none"
  v = Voice{};
  v.generation = next;
  m_freeSlots.push_back(index);
  --m_liveVoices;
}

void AudioMixer::DestroySource(AudioSourceId source) {
  if (Find(source)) FreeVoice(source.index);
}

bool AudioMixer::IsValid(AudioSourceId source) const { return Find(source) != nullptr; }
size_t AudioMixer::SourceCount() const { return m_liveVoices; }

float AudioMixer::GainOf(const Voice& v) const {
  return v.settings.volume * GroupChainVolume(v.settings.group);
}

void AudioMixer::ApplyVoice(Voice& v) {
  v.gain = GainOf(v);
  DeviceSourceParams p{v.gain, v.settings.pitch, v.settings.loop, v.settings.spatial, v.settings.position};
  m_device->Apply(v.alSource, p);
  p.loop = false;
  for (OneShot& os : v.oneShots) {
    p.gain = v.gain * os.volumeScale;
    m_device->Apply(os.alSource, p);
  }
}

void AudioMixer::RefreshAllGains() {
  for (Voice& v : m_voices)
    if (v.alive) ApplyVoice(v);
}

void AudioMixer::SetClip(AudioSourceId source, AudioClipPtr clip) {
  Voice* v = Find(source);
  // Setting the same clip again leaves it playing.
  if (!v || v->settings.clip == clip) return;
  StopMain(*v);
  v->settings.clip = std::move(clip);
}

AudioClipPtr AudioMixer::Clip(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? v->settings.clip : nullptr;
}

void AudioMixer::SetGroup(AudioSourceId source, MixerGroupId group) {
  Voice* v = Find(source);
  if (!v) return;
  // An id beyond the last group routes the source straight to the output.
  v->settings.group = group.value <= m_groups.size() ? group : MixerGroupId{};
  ApplyVoice(*v);
}

MixerGroupId AudioMixer::Group(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? v->settings.group : MixerGroupId{};
}

void AudioMixer::SetVolume(AudioSourceId source, float volume) {
  if (Voice* v = Find(source)) {
    v->settings.volume = Clamp01(volume);
    ApplyVoice(*v);
  }
}

float AudioMixer::Volume(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? v->settings.volume : 1.0f;
}

void AudioMixer::SetPitch(AudioSourceId source, float pitch) {
  if (Voice* v = Find(source)) {
    // std::clamp would pass NaN through, since its comparisons are all false, so NaN is replaced
    // by normal speed first.
    v->settings.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    ApplyVoice(*v);
  }
}

float AudioMixer::Pitch(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? v->settings.pitch : 1.0f;
}

void AudioMixer::SetLoop(AudioSourceId source, bool loop) {
  if (Voice* v = Find(source)) {
    // Affects the main clip only, as ApplyVoice() turns looping off for one-shots.
    v->settings.loop = loop;
    ApplyVoice(*v);
  }
}

bool AudioMixer::Loop(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v && v->settings.loop;
}

void AudioMixer::SetSpatial(AudioSourceId source, bool spatial) {
  if (Voice* v = Find(source)) {
    v->settings.spatial = spatial;
    ApplyVoice(*v);
  }
}

void AudioMixer::SetPosition(AudioSourceId source, const glm::vec3& position) {
  if (Voice* v = Find(source)) {
    // Kept for a source that is not spatial too; the device places that one at the listener until
    // SetSpatial() turns positioning on.
    v->settings.position = position;
    ApplyVoice(*v);
  }
}

}  // namespace Engine
