/*
 * Holds the physics configuration: 32 named layers, which pairs of them collide, gravity and the
 * stepping limits. FromJson reads it from JSON into a copy and hands that over only if every key
 * was valid. Its helpers throw Bad, which FromJson turns into a failed Status. The LayerMask
 * functions at the end translate names through the current world's settings, or through the
 * defaults when there is no world.
 */
#include "platform/physics/physics_settings.h"

#include <vector>
#include <nlohmann/json.hpp>

#include "platform/physics/physics_world.h"
#include "platform/scene/errors.h"

namespace Engine {

PhysicsSettings::PhysicsSettings() {
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  layerNames[8] = "FreeCube";
  // All bits set: every pair of layers collides until SetCollide clears it.
  collisionMasks.fill(0xFFFFFFFFu);
}

// Looks only at a's mask, which is enough because SetCollide writes both directions. Layers out of
// range collide with nothing instead of raising an error.
bool PhysicsSettings::Collide(int a, int b) const {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
  return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

// Clears or sets the pair in both masks to keep them symmetric. From the defaults, SetCollide(2,
// 8, false) leaves mask 2 at 0xFFFFFEFF and mask 8 at 0xFFFFFFFB.
void PhysicsSettings::SetCollide(int a, int b, bool collide) {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT)
    throw ArgumentError("layer pair " + std::to_string(a) + ", " + std::to_string(b) + " outside 0..31");
  auto set = [collide](uint32_t& mask, int bit) {
    if (collide)
      mask |= 1u << bit;
    else
      mask &= ~(1u << bit);
  };
  set(collisionMasks[static_cast<size_t>(a)], b);
  set(collisionMasks[static_cast<size_t>(b)], a);
}

int PhysicsSettings::NameToLayer(const std::string& name) const {
  // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (layerNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

namespace {

struct Bad {
  std::string message;
};

int ReadLayerIndex(const std::string& text, const std::string& where) {
  size_t used = 0;
  int index = -1;
  try {
    index = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoi stops at the first character it cannot use: "8x" yields 8 with used = 1, and the length
  // check rejects it. Empty text or a failed parse leaves index at -1.
  if (used != text.size() || index < 0 || index >= PhysicsSettings::LAYER_COUNT)
    throw Bad{where + ": \"" + text + "\" is not a layer number 0..31"};
  return index;
}

int ReadLayerRef(const nlohmann::json& value, const PhysicsSettings& s, const std::string& where) {
  if (value.is_number_integer()) {
    // Read as 64 bits so that a huge number fails the range check instead of being cut down to a
    // valid layer.
    int64_t i = value.get<int64_t>();
    if (i < 0 || i >= PhysicsSettings::LAYER_COUNT) throw Bad{where + ": layer " + value.dump() + " outside 0..31"};
    return static_cast<int>(i);
  }
  if (value.is_string()) {
    int layer = s.NameToLayer(value.get<std::string>());
    if (layer < 0) throw Bad{where + ": no layer named " + value.dump()};
    return layer;
  }
  throw Bad{where + ": expected a layer name or number, got " + value.dump()};
}

float ReadNumber(const nlohmann::json& value, const std::string& where) {
  if (!value.is_number()) throw Bad{where + ": expected a number, got " + value.dump()};
  return value.get<float>();
}

}  // namespace

// Keys that are absent keep the values already in out, and out is unchanged on failure. An unknown
// key is an error, so a misspelt one does not go unnoticed.
Status PhysicsSettings::FromJson(const nlohmann::json& json, PhysicsSettings& out) {
  PhysicsSettings s = out;
  try {
    if (!json.is_object()) throw Bad{"expected an object, got " + json.dump()};
    // Layer names first: the other keys may name layers.
    std::vector<std::string> keys;
    // nlohmann::json iterates its keys in sorted order, which would put "ignore" before "layers"
    // and look up names in the old table.
    if (json.contains("layers")) keys.push_back("layers");
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.key() != "layers") keys.push_back(it.key());
    for (const std::string& key : keys) {
      const nlohmann::json& value = json.at(key);
      if (key == "layers") {
        if (!value.is_object()) throw Bad{"layers: expected an object of number to name"};
        // A "layers" object replaces the whole table: names it leaves out are gone, the defaults
        // included. It also means the duplicate check below only sees names from this object.
        s.layerNames.fill(std::string());
        for (auto l = value.begin(); l != value.end(); ++l) {
          std::string where = "layers." + l.key();
          int index = ReadLayerIndex(l.key(), "layers");
          if (!l.value().is_string()) throw Bad{where + ": expected a name, got " + l.value().dump()};
          std::string name = l.value().get<std::string>();
          if (!name.empty() && s.NameToLayer(name) >= 0) throw Bad{where + ": layer name \"" + name + "\" used twice"};
          s.layerNames[static_cast<size_t>(index)] = name;
        }
      } else if (key == "ignore") {
        if (!value.is_array()) throw Bad{"ignore: expected an array of layer pairs"};
        for (size_t i = 0; i < value.size(); ++i) {
          std::string where = "ignore[" + std::to_string(i) + "]";
          const nlohmann::json& pair = value[i];
          if (!pair.is_array() || pair.size() != 2) throw Bad{where + ": expected a pair of layers, got " + pair.dump()};
          // ReadLayerRef has already limited both layers to 0..31; an ArgumentError from
          // SetCollide would not be caught below. Pairs are only ever switched off here, so those
          // ignored before stay ignored.
          s.SetCollide(ReadLayerRef(pair[0], s, where), ReadLayerRef(pair[1], s, where), false);
        }
      } else if (key == "gravity") {
        if (!value.is_array() || value.size() != 3) throw Bad{"gravity: expected three numbers, got " + value.dump()};
        for (int i = 0; i < 3; ++i) s.gravity[i] = ReadNumber(value[static_cast<size_t>(i)], "gravity");
      } else if (key == "fixedStep") {
        float step = ReadNumber(value, key);
        if (!(step > 0.0f && step <= 1.0f)) throw Bad{"fixedStep: " + value.dump() + " is not in (0, 1] seconds"};
        s.fixedStep = step;
      } else if (key == "maxStepsPerFrame") {
        // The range is checked at 64 bits before the value is narrowed to int.
        if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 1000)
          throw Bad{"maxStepsPerFrame: expected an integer 1..1000, got " + value.dump()};
        s.maxStepsPerFrame = value.get<int>();
      } else {
        throw Bad{"unknown key \"" + key + "\""};
      }
    }
  } catch (const Bad& bad) {
    return Status::Fail("physics settings: " + bad.message);
  }
  out = s;
  return Status::Ok();
}

// --- layer masks ---------------------------------------------------------------------------------

namespace {
// The result is a reference into the current world's settings, so names loaded there take effect
// at once, and it must not be kept beyond that world.
const PhysicsSettings& LiveSettings() {
  static const PhysicsSettings s_defaults;
  PhysicsWorld* physics = PhysicsWorld::Current();
  return physics != nullptr ? physics->Settings() : s_defaults;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) { return LiveSettings().NameToLayer(name); }

// An empty result means either an unnamed layer or a number out of range.
std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= PhysicsSettings::LAYER_COUNT) return {};
  return LiveSettings().layerNames[static_cast<size_t>(layer)];
}

// Unknown names are skipped without an error. With the default names, "Default" and "FreeCube"
// give bits 0 and 8, that is 0x101, in the form Raycast takes as its layerMask.
uint32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
  uint32_t mask = 0;
  for (const std::string& name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace Engine
