#pragma once
/// Designer data of an audio mixer: its group tree and its snapshots, read from a JSON asset.
///
///   {
///     "groups": [ { "name": "Master" },
///                 { "name": "Music", "parent": "Master", "volume": 1.0 } ],
///     "snapshots": [ { "name": "All",  "volumes": { "Music": 1.0 } },
///                    { "name": "None", "volumes": { "Music": 0.0 } } ],
///     "startSnapshot": "All"
///   }
///
/// Volumes are linear gains in 0..1 (0 silent, 1 unchanged). A group's parent must be listed
/// before it, so the file order is the mixer's group order. A snapshot sets the groups it names;
/// the others return to the volume given in "groups" (default 1). "startSnapshot" (default: the
/// first snapshot, if any) is made active when the mixer is configured.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/result.h"
#include "platform/scene/status.h"

namespace Engine {

/// One group of the tree; `parent` empty for a root.
struct MixerGroupSettings {
  std::string name;
  std::string parent;
  float volume = 1.0f;  ///< Linear gain 0..1 when no snapshot names the group.
};

/// A named set of group volumes, made active as a whole.
struct MixerSnapshotSettings {
  std::string name;
  std::vector<std::pair<std::string, float>> volumes;  ///< (group name, linear gain 0..1)
};

struct MixerSettings {
  std::vector<MixerGroupSettings> groups;        ///< In mixer order; parents first.
  std::vector<MixerSnapshotSettings> snapshots;  ///< In file order.
  std::string startSnapshot;                     ///< Empty: the first snapshot.
};

/// Reads a mixer asset (format above): the settings, or the message naming the file and the field at fault.
Result<MixerSettings> LoadMixerSettings(const std::filesystem::path& file);
/// Parses mixer JSON text; `source` names it in error messages.
Result<MixerSettings> ParseMixerSettings(const std::string& text, const std::string& source);
/// Checks names (non-empty, unique), parents (listed before), snapshot groups (existing),
/// volumes (0..1) and the start snapshot. The message names the offending entry.
Status ValidateMixerSettings(const MixerSettings& settings);

}  // namespace Engine
