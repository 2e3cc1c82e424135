#pragma once
/// A process-wide value that the test world puts back to a fresh `T{}` between tests (the running
/// game never resets it). Keep one as a function-local static, so it exists before its first use:
///
///   int& PopupsActive() {
///     static PlumekCore::Utils::ProcessState<int> s_popupsActive;
///     return s_popupsActive.Get();
///   }

#include "platform/scene/reset_list.h"

namespace PlumekCore::Utils {

template <class T>
class ProcessState {
public:
  ProcessState() {
    Engine::ResetList::Add([this] { m_value = T{}; });
  }
  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;

  T& Get() { return m_value; }

private:
  T m_value{};
};

}  // namespace PlumekCore::Utils
