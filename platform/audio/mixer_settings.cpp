/*
 * Turns JSON text into mixer settings in two stages. Parsing checks only the shape, that is
 * required keys and value types, and fills the settings in file order; validation then checks
 * names, references and volume ranges on the finished result. Inside the parser a wrong field
 * throws FieldError, which is caught there, so callers see a failed Result carrying the source
 * name and the place. Validation reports by return value and can also be run on settings built in
 * code.
 */
#include "platform/audio/mixer_settings.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using nlohmann::json;

// Raised inside the parser only; turned into the result's message at its boundary.
struct FieldError {
  // Path of the offending value, such as groups[1].volume; ParseMixerSettings puts the source name
  // in front.
  std::string where;
  std::string what;
};

// The returned reference points into object and is valid only while that JSON lives.
const json& Member(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw FieldError{where, "\"" + std::string(key) + "\" is missing"};
  return *it;
}

std::string String(const json& value, const std::string& where) {
  if (!value.is_string()) throw FieldError{where, "expected a string"};
  return value.get<std::string>();
}

// Integers pass too, so 1 reads as 1.0. The range is left to ValidateMixerSettings.
float Number(const json& value, const std::string& where) {
  if (!value.is_number()) throw FieldError{where, "expected a number"};
  return value.get<float>();
}

bool ValidVolume(float v) { return v >= 0.0f && v <= 1.0f; }  // also false for NaN

}  // namespace

Result<MixerSettings> LoadMixerSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file.string() + ": cannot open for reading");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMixerSettings(text.str(), file.string());
}

Result<MixerSettings> ParseMixerSettings(const std::string& text, const std::string& source) {
  // This runs outside the try below, so malformed text must come back as a discarded value and not
  // as an exception.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return Fail(source + ": not valid JSON");
  if (!root.is_object()) return Fail(source + ": the top level is not an object");

  MixerSettings settings;
  try {
    const json& groups = Member(root, "groups", "top level");
    if (!groups.is_array()) throw FieldError{"groups", "expected an array"};
    for (size_t i = 0; i < groups.size(); ++i) {
      const std::string where = "groups[" + std::to_string(i) + "]";
      const json& g = groups[i];
      if (!g.is_object()) throw FieldError{where, "expected an object"};
      MixerGroupSettings group;
      group.name = String(Member(g, "name", where), where + ".name");
      // parent and volume are optional: a missing key keeps the default from MixerGroupSettings,
      // while a value of the wrong type is an error.
      if (auto it = g.find("parent"); it != g.end()) group.parent = String(*it, where + ".parent");
      if (auto it = g.find("volume"); it != g.end()) group.volume = Number(*it, where + ".volume");
      settings.groups.push_back(std::move(group));
    }
    if (auto it = root.find("snapshots"); it != root.end()) {
      if (!it->is_array()) throw FieldError{"snapshots", "expected an array"};
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = "snapshots[" + std::to_string(i) + "]";
        const json& s = (*it)[i];
        if (!s.is_object()) throw FieldError{where, "expected an object"};
        MixerSnapshotSettings snapshot;
        snapshot.name = String(Member(s, "name", where), where + ".name");
        if (auto v = s.find("volumes"); v != s.end()) {
          if (!v->is_object()) throw FieldError{where + ".volumes", "expected an object"};
          for (auto entry = v->begin(); entry != v->end(); ++entry)
            snapshot.volumes.emplace_back(entry.key(),
                                          Number(entry.value(), where + ".volumes." + entry.key()));
        }
        settings.snapshots.push_back(std::move(snapshot));
      }
    }
    if (auto it = root.find("startSnapshot"); it != root.end())
      settings.startSnapshot = String(*it, "startSnapshot");
  } catch (const FieldError& e) {
    return Fail(source + ": " + e.where + ": " + e.what);
  }
  if (Status s = ValidateMixerSettings(settings); !s) return Fail(source + ": " + s.Error());
  return settings;
}

Status ValidateMixerSettings(const MixerSettings& settings) {
  std::set<std::string> groups;
  for (size_t i = 0; i < settings.groups.size(); ++i) {
    const MixerGroupSettings& g = settings.groups[i];
    const std::string where = "groups[" + std::to_string(i) + "]";
    if (g.name.empty()) return Status::Fail(where + ": empty name");
    if (groups.count(g.name)) return Status::Fail(where + ": group \"" + g.name + "\" is listed twice");
    // groups holds only the entries before this one, so a parent must come first, which rules out
    // cycles. Master, then SFX with parent Master passes; the reverse order fails at groups[0].
    if (!g.parent.empty() && !groups.count(g.parent))
      return Status::Fail(where + ": parent \"" + g.parent + "\" is not a group listed before it");
    if (!ValidVolume(g.volume))
      return Status::Fail(where + ": volume " + std::to_string(g.volume) + " is outside 0..1");
    // Added only after the parent check; if added earlier, a group could name itself as its
    // parent.
    groups.insert(g.name);
  }
  std::set<std::string> snapshots;
  for (size_t i = 0; i < settings.snapshots.size(); ++i) {
    const MixerSnapshotSettings& s = settings.snapshots[i];
    const std::string where = "snapshots[" + std::to_string(i) + "]";
    if (s.name.empty()) return Status::Fail(where + ": empty name");
    if (snapshots.count(s.name))
      return Status::Fail(where + ": snapshot \"" + s.name + "\" is listed twice");
    // Here groups is complete, so a snapshot may name any group. Groups it leaves out are not an
    // error.
    for (const auto& [group, volume] : s.volumes) {
      if (!groups.count(group))
        return Status::Fail(where + ".volumes: \"" + group + "\" is not a group of this mixer");
      if (!ValidVolume(volume))
        return Status::Fail(where + ".volumes." + group + ": volume " + std::to_string(volume) +
                            " is outside 0..1");
    }
    snapshots.insert(s.name);
  }
  // An empty name means no start snapshot was chosen, and passes.
  if (!settings.startSnapshot.empty() && !snapshots.count(settings.startSnapshot))
    return Status::Fail("startSnapshot: \"" + settings.startSnapshot + "\" is not a snapshot of this mixer");
  return Status::Ok();
}

}  // namespace Engine
