#pragma once
/// The project's physics table: layer names 0..31, which layers collide, gravity and the fixed step.
///
///   Engine::PhysicsSettings settings;               // the project's defaults
///   Engine::Status s = Engine::PhysicsSettings::FromJson(json, settings);
///   physicsWorld.SetSettings(settings);
///   int freeCube = Engine::LayerMask::NameToLayer("FreeCube");
///
/// JSON form (every key optional; "layers" replaces the whole name table when given):
///   { "layers": {"0": "Default", "2": "Ignore Raycast", "8": "FreeCube"},
///     "ignore": [["FreeCube", "FreeCube"], ["FreeCube", 9]],   // pairs that do not collide
///     "gravity": [0, -9.81, 0], "fixedStep": 0.02, "maxStepsPerFrame": 8 }

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/status.h"

namespace Engine {

struct PhysicsSettings {
  static constexpr int LAYER_COUNT = 32;
  static constexpr int DEFAULT_LAYER = 0;
  static constexpr int IGNORE_RAYCAST_LAYER = 2;

  /// Layer names; an empty name is an unused layer. Defaults: 0 "Default", 1 "TransparentFX",
  /// 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "FreeCube".
  std::array<std::string, LAYER_COUNT> layerNames;
  /// Bit b of collisionMasks[a] set: layers a and b collide (kept symmetric). Default: all collide.
  std::array<uint32_t, LAYER_COUNT> collisionMasks;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< World units per second squared.
  float fixedStep = 1.0f / 50.0f;         ///< Seconds per physics step.
  int maxStepsPerFrame = 8;               ///< Catch-up bound: most steps one frame runs.

  PhysicsSettings();

  /// Whether colliders on layers `a` and `b` may touch; false outside 0..31.
  bool Collide(int a, int b) const;
  /// Sets both directions of the pair; throws ArgumentError outside 0..31.
  void SetCollide(int a, int b, bool collide);
  /// The layer with this name, or -1.
  int NameToLayer(const std::string& name) const;

  /// Reads `json` over `out` (which keeps what the file does not mention). A bad value fails with
  /// the key at fault; `out` is then left unchanged.
  static Status FromJson(const nlohmann::json& json, PhysicsSettings& out);
};

/// Layer names and masks of the live physics world (the project defaults when there is none).
namespace LayerMask {
/// The layer named `name`, or -1.
int NameToLayer(const std::string& name);
/// The name of `layer`, empty when unused or outside 0..31.
std::string LayerToName(int layer);
/// A mask with the bits of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string> names);
}  // namespace LayerMask

/// Every layer but "Ignore Raycast": what ray queries hit unless told otherwise.
inline constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << PhysicsSettings::IGNORE_RAYCAST_LAYER);

}  // namespace Engine
