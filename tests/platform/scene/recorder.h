/*
 * Lets scene tests assert the order of hooks across objects: each override appends its label and
 * hook name, such as "r.update", to one list. Nothing here empties that list, so a test has to
 * clear it before relying on its content.
 */
#pragma once
// A component that records every hook it receives into a shared journal.

#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace SceneTest {

// A static inside an inline function is one object for the whole program, so all test sources
// share it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> s_journal;
  return s_journal;
}

class Recorder : public Engine::Component {
public:
  std::string m_label = "r";
  // The hooks do not touch the references or the count; they are described as fields so that tests
  // can follow them through loading or copying.
  Engine::Ref<Engine::GameObject> m_target;
  Engine::Ref<Recorder> m_peer;
  int m_count = 0;

  static void DescribeFields(Engine::FieldList<Recorder>& f) {
    f.Field("m_label", &Recorder::m_label);
    f.Field("m_target", &Recorder::m_target);
    f.Field("m_peer", &Recorder::m_peer);
    f.Field("m_count", &Recorder::m_count);
  }

  void Note(const std::string& hook) { Journal().push_back(m_label + "." + hook); }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

}  // namespace SceneTest
