#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <AL/alext.h>
#endif

#include <cstdarg>
#include <cstdio>

#include "platform/scene/log.h"

namespace Engine {

namespace {

// OpenAL Soft picks its back end once per process, at the first ALC call, from the environment
// and its configuration. Until then NULL_DEVICE can still choose the null back end.
bool s_openalStarted = false;
// Only one context is current per process; mixers switch to theirs before touching OpenAL.
ALCcontext* s_currentContext = nullptr;

constexpr const char* NULL_BACKEND_NAME = "No Output";
// After a stall (a debugger, a long load) a silent loopback catches up at most this far.
constexpr double MAX_ADVANCE_SECONDS = 0.25;

// The world is left-handed (+x right, +y up, +z forward, as designer data is laid out); OpenAL
// is right-handed. Mirroring z keeps a sound on the listener's right on the right.
glm::vec3 ToOpenAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

std::string DeviceName(ALCdevice* device) {
  const ALCchar* name = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")
                            ? alcGetString(device, ALC_ALL_DEVICES_SPECIFIER)
                            : alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

#ifndef __EMSCRIPTEN__
// ALSA's library writes every failed lookup of a sound card to stderr (eight lines when there is
// none); its lines go to the debug log instead.
void AlsaLine(const char* file, int line, const char* function, int error, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::Debug(std::string("ALSA: ") + text + " (" + (function ? function : "?") + " in " + (file ? file : "?") + ":" +
             std::to_string(line) + (error != 0 ? ", error " + std::to_string(error) : "") + ")");
}
#endif

// Before OpenAL's first call: OpenAL Soft logs its own back-end failures to stderr unless told
// otherwise (a user's ALSOFT_LOGLEVEL stays as set), and ALSA gets the handler above. ALSA is
// loaded here only to set the handler; OpenAL Soft loads the same library later and keeps it.
void QuietenBackends() {
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__  // a browser's OpenAL is emscripten's, on Web Audio: no ALSA below it
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
      setHandler(&AlsaLine);
  }
#endif
}

// Runs `open` with ALSOFT_DRIVERS set to the null back end when OpenAL has not started yet,
// restoring the caller's environment afterwards.
ALCdevice* OpenWithNullDrivers() {
  std::optional<std::string> saved;
  const bool changeEnv = !s_openalStarted;
  if (changeEnv) {
    if (const char* old = std::getenv("ALSOFT_DRIVERS")) saved = old;
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  s_openalStarted = true;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (changeEnv) {
    if (saved) setenv("ALSOFT_DRIVERS", saved->c_str(), 1);
    else unsetenv("ALSOFT_DRIVERS");
  }
  return device;
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

AudioDeviceKind AudioDevice::Open(AudioOutput output) {
  Close();
  if (output != AudioOutput::NONE) QuietenBackends();
  switch (output) {
    case AudioOutput::NONE:
      break;
    case AudioOutput::DEVICE:
      if (!OpenNamedBackend(false)) {
        Log::Warning("no sound device could be opened; the game runs on without sound");
        if (OpenLoopback()) {
          m_kind = AudioDeviceKind::NULL_OUTPUT;
          m_silentLoopback = true;
        }
      }
      break;
    case AudioOutput::NULL_DEVICE:
      if (!OpenNamedBackend(true) && OpenLoopback()) {
        m_kind = AudioDeviceKind::NULL_OUTPUT;
        m_silentLoopback = true;
      }
      break;
    case AudioOutput::LOOPBACK:
      if (OpenLoopback()) m_kind = AudioDeviceKind::LOOPBACK;
      break;
  }
  return m_kind;
}

bool AudioDevice::OpenNamedBackend(bool nullOnly) {
  ALCdevice* device = nullOnly ? OpenWithNullDrivers() : (s_openalStarted = true, alcOpenDevice(nullptr));
  if (!device) return false;
  const std::string name = DeviceName(device);
  if (nullOnly && name != NULL_BACKEND_NAME) {
    // OpenAL already runs on a real back end in this process; a silent loopback stands in.
    alcCloseDevice(device);
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  m_device = device;
  m_context = context;
  m_name = name;
  m_kind = name == NULL_BACKEND_NAME ? AudioDeviceKind::NULL_OUTPUT : AudioDeviceKind::OUTPUT;
  MakeCurrent();
  return true;
}

bool AudioDevice::OpenLoopback() {
  s_openalStarted = true;
#ifdef __EMSCRIPTEN__
  return false;  // emscripten's OpenAL has no loopback devices
#else
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return false;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return false;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,            RENDER_RATE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  m_device = device;
  m_context = context;
  m_name = "loopback";
  MakeCurrent();
  return true;
#endif
}

void AudioDevice::Close() {
  if (m_context) {
    MakeCurrent();
    for (uint32_t s : m_sources) {
      ALuint name = s;
      alSourceStop(name);
      alDeleteSources(1, &name);
    }
    for (auto& [clip, cached] : m_buffers) {
      ALuint name = cached.buffer;
      alDeleteBuffers(1, &name);
    }
    alcMakeContextCurrent(nullptr);
    s_currentContext = nullptr;
    alcDestroyContext(AsContext(m_context));
  }
  if (m_device) alcCloseDevice(AsDevice(m_device));
  m_sources.clear();
  m_buffers.clear();
  m_device = nullptr;
  m_context = nullptr;
  m_kind = AudioDeviceKind::NONE;
  m_name.clear();
  m_silentLoopback = false;
  m_pendingFrames = 0.0;
}

void AudioDevice::MakeCurrent() {
  if (m_context && s_currentContext != m_context) {
    alcMakeContextCurrent(AsContext(m_context));
    s_currentContext = AsContext(m_context);
  }
}

uint32_t AudioDevice::CreateSource() {
  if (!m_context) return 0;
  MakeCurrent();
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of device sources: the voice stays state-only
  m_sources.push_back(name);
  return name;
}

void AudioDevice::DestroySource(uint32_t source) {
  if (!m_context || source == 0) return;
  MakeCurrent();
  ALuint name = source;
  alSourceStop(name);
  alDeleteSources(1, &name);
  m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void AudioDevice::Apply(uint32_t source, const DeviceSourceParams& p) {
  if (!m_context || source == 0) return;
  MakeCurrent();
  alSourcef(source, AL_GAIN, p.gain);
  alSourcef(source, AL_PITCH, p.pitch);
  alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
  const glm::vec3 at = p.spatial ? ToOpenAl(p.position) : glm::vec3(0.0f);
  alSource3f(source, AL_POSITION, at.x, at.y, at.z);
}

void AudioDevice::Play(uint32_t source, const AudioClipPtr& clip, double offsetSeconds) {
  if (!m_context || source == 0 || !clip) return;
  MakeCurrent();
  const uint32_t buffer = BufferFor(clip);
  if (buffer == 0) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  if (offsetSeconds > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
  alSourcePlay(source);
}

void AudioDevice::Pause(uint32_t source) {
  if (!m_context || source == 0) return;
  MakeCurrent();
  alSourcePause(source);
}

void AudioDevice::Resume(uint32_t source) {
  if (!m_context || source == 0) return;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED) alSourcePlay(source);
}

void AudioDevice::Stop(uint32_t source) {
  if (!m_context || source == 0) return;
  MakeCurrent();
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  if (!m_context) return;
  MakeCurrent();
  const glm::vec3 p = ToOpenAl(position), f = ToOpenAl(forward), u = ToOpenAl(up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

uint32_t AudioDevice::BufferFor(const AudioClipPtr& clip) {
  auto it = m_buffers.find(clip.get());
  if (it != m_buffers.end() && !it->second.clip.expired()) return it->second.buffer;

  // A miss: drop the buffers of clips nobody holds any more (a new clip may even reuse an old
  // clip's address). Sources detach their buffer when they stop, so none of these is in use.
  for (auto b = m_buffers.begin(); b != m_buffers.end();) {
    if (b->second.clip.expired()) {
      ALuint name = b->second.buffer;
      alDeleteBuffers(1, &name);
      b = m_buffers.erase(b);
    } else {
      ++b;
    }
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, clip->Samples().data(),
               static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  m_buffers[clip.get()] = CachedBuffer{clip, buffer};
  return buffer;
}

void AudioDevice::Advance(double seconds) {
  if (!m_silentLoopback || seconds <= 0.0) return;
  m_pendingFrames += std::min(seconds, MAX_ADVANCE_SECONDS) * RENDER_RATE;
  const int frames = static_cast<int>(m_pendingFrames);
  m_pendingFrames -= frames;
  constexpr int CHUNK = 1024;
  m_scratch.resize(CHUNK * 2);
  for (int done = 0; done < frames; done += CHUNK) Render(m_scratch.data(), std::min(CHUNK, frames - done));
}

bool AudioDevice::Render(float* out, int frames) {
  if (!m_context || (m_kind != AudioDeviceKind::LOOPBACK && !m_silentLoopback) || frames <= 0)
    return false;
#ifdef __EMSCRIPTEN__
  return false;
#else
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render) return false;
  render(AsDevice(m_device), out, frames);
  return true;
#endif
}

}  // namespace Engine
