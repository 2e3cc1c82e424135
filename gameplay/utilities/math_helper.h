#pragma once
/// Linear mapping of a value from one range onto another.
///
///   float percent = MathHelper::MapFloatClamped(health, 0.0f, maxHealth, 0.0f, 100.0f);
///
/// Both forms divide by inMax - inMin: equal input bounds give a non-finite result.

class MathHelper {
public:
  /// (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin, not limited.
  static float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax) {
    return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
  }
  /// The same, then raised to outMin when below it, else lowered to outMax when above it.
  static float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax) {
    float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
    if (mapped < outMin) return outMin;
    if (mapped > outMax) return outMax;
    return mapped;
  }
};
