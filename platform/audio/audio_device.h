#pragma once
/// The OpenAL Soft side of the mixer: one device with its context, clip buffers and sources.
/// The mixer keeps every source's state itself; this class only mirrors it to the device, so all
/// of it does nothing (and returns 0 for names) when no device could be opened.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"

namespace Engine {

/// What the mixer is asked to play through.
///
/// OpenAL Soft picks its back end once per process, at the first call, from ALSOFT_DRIVERS and
/// its configuration. So when the default device fails (no sound card), the null back end can no
/// longer be had in that process; a loopback device rendered and dropped on every Update stands
/// in for it (NULL_OUTPUT, named "loopback"). NULL_DEVICE before any other use of OpenAL selects
/// the null back end itself (the caller's ALSOFT_DRIVERS is restored afterwards).
enum class AudioOutput {
  DEVICE,       ///< The default device (or what ALSOFT_DRIVERS names); else a null output; else none.
  NULL_DEVICE,  ///< OpenAL Soft's null back end (mixes, outputs nothing); else a null output; else
                ///< none. Headless runs.
  LOOPBACK,     ///< A loopback device that mixes only when RenderSamples() is called (benchmarks).
  NONE,         ///< No OpenAL at all; the mixer only keeps its state.
};

/// What the mixer got.
enum class AudioDeviceKind {
  NONE,         ///< No device: state only.
  OUTPUT,       ///< A real back end (sound card, or the wave writer when configured so).
  NULL_OUTPUT,  ///< Mixing without output: the null back end, or a loopback rendered per Update.
  LOOPBACK,     ///< Mixing on request through RenderSamples().
};

/// Per-source parameters mirrored to OpenAL.
struct DeviceSourceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool spatial = false;  ///< false: head-relative at the listener (no panning, no distance).
  glm::vec3 position{0.0f};
};

class AudioDevice {
public:
  static constexpr int RENDER_RATE = 44100;  ///< Frames per second of loopback rendering.

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the output with the fallbacks described at AudioOutput; closes any open one first.
  /// When the default device fails, one warning says so; OpenAL Soft's and ALSA's own messages
  /// stay off stderr (ALSA's go to the debug log; a set ALSOFT_LOGLEVEL is kept).
  AudioDeviceKind Open(AudioOutput output);
  /// Releases every source, buffer, the context and the device.
  void Close();
  AudioDeviceKind Kind() const { return m_kind; }
  /// The back end's device name ("No Output" for the null back end), empty without a device.
  const std::string& Name() const { return m_name; }
  bool Active() const { return m_context != nullptr; }

  /// A new OpenAL source, or 0 without a device or when the device has no more sources.
  uint32_t CreateSource();
  /// Stops and deletes a source from CreateSource(); 0 is ignored.
  void DestroySource(uint32_t source);
  void Apply(uint32_t source, const DeviceSourceParams& params);
  /// Starts `clip` on the source from `offsetSeconds` into it.
  void Play(uint32_t source, const AudioClipPtr& clip, double offsetSeconds);
  void Pause(uint32_t source);
  void Resume(uint32_t source);
  /// Stops the source and detaches its buffer, so an unused clip's buffer can be freed.
  void Stop(uint32_t source);
  /// World coordinates are left-handed (+x right, +y up, +z forward); mirrored for OpenAL.
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

  /// For a null output made of a loopback device: mixes `seconds` of sound and drops it, so the
  /// device's sources run out as they would on a real one. Does nothing otherwise.
  void Advance(double seconds);
  /// LOOPBACK only: mixes `frames` frames of interleaved stereo floats at RENDER_RATE into `out`.
  bool Render(float* out, int frames);

private:
  void MakeCurrent();
  bool OpenNamedBackend(bool nullOnly);
  bool OpenLoopback();
  uint32_t BufferFor(const AudioClipPtr& clip);

  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    uint32_t buffer = 0;
  };

  AudioDeviceKind m_kind = AudioDeviceKind::NONE;
  std::string m_name;
  void* m_device = nullptr;   // ALCdevice*
  void* m_context = nullptr;  // ALCcontext*
  bool m_silentLoopback = false;
  double m_pendingFrames = 0.0;
  std::vector<float> m_scratch;
  std::vector<uint32_t> m_sources;
  std::unordered_map<const AudioClip*, CachedBuffer> m_buffers;
};

}  // namespace Engine
