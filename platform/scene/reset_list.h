#pragma once
/// One list of every piece of process-wide state (singleton instances, static events, counters),
/// so a test world can put the whole process back to its starting state between tests.

#include <functional>

namespace Engine {

class ResetList {
public:
  /// Registers a function that puts one piece of static state back to its initial value.
  static void Add(std::function<void()> reset);
  /// Runs every registered reset, in registration order.
  static void ResetAll();
};

}  // namespace Engine
