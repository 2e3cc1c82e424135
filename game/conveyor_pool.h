#pragma once
/// Copies of one conveyor object template, reused instead of instantiated and destroyed. A copy
/// taken off the line waits idle (inactive) and is brought back, a few scene objects a frame, to
/// the state of a fresh copy: every scene object's activation, layer, tag and local placement,
/// every component's designer fields (materials, colours, kinematic bodies, references inside the
/// tree, which point at the copy's own objects again), the enabled flags, the conveyor object's and
/// its cubes' own state, and a fresh copy of each scene object or component it lost (cubes handed
/// to the pipe, the animator removed at conversion), each in its place among its siblings. The
/// copy's cube form builds its surface again when it is shown.
///
///   ConveyorPool pool(*templ);
///   ConveyorObject& object = pool.Take(position, rotation);  // active, like a new instance
///   pool.Return(object);     // idle (inactive) from now on
///   pool.Restore(48);        // once a frame: up to 48 scene objects of idle copies brought back
///
/// An idle copy is handed out only when it is whole: Take finishes the oldest one at once when the
/// frames' work has not. The pool keeps its copies' handles; one destroyed by someone else
/// meanwhile is simply gone from it.

#include <cstddef>
#include <deque>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "gameplay/utilities/pool.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Component;
class GameObject;
}
class ConveyorObject;

class ConveyorPool {
public:
  explicit ConveyorPool(ConveyorObject& original);

  /// The template the copies are made of.
  ConveyorObject* Original() const { return m_original.Get(); }
  /// A whole idle copy (the oldest), or a new one when none is idle, at the top level of the scene,
  /// placed at `position` and `rotation` and active, standing still. The first time a copy is made
  /// its creation hooks run as in any instantiation; a reused copy has its object's creation steps
  /// run again (ConveyorObject::Begin).
  ConveyorObject& Take(glm::vec3 position, glm::quat rotation);
  /// Takes a copy of this pool back off the line: inactive from now on, restored over the next
  /// frames. A copy that is not this pool's (or already idle) is refused with InvalidOperationError.
  void Return(ConveyorObject& object);
  /// Brings back up to `budget` scene objects of idle copies, oldest copy first; the number done.
  int Restore(int budget);
  /// A pool whose template is no longer spawned (another level's record) keeps nothing: its idle
  /// copies are destroyed now and the ones still on the line when they come back. False makes it
  /// keep them again.
  void SetDraining(bool draining);
  bool Draining() const { return m_draining; }

  /// Whether `object` is a copy of this pool.
  bool Holds(const ConveyorObject& object) const;
  /// Copies waiting idle, and those of them not yet whole.
  size_t IdleCount() const { return m_pool.IdleCount(); }
  size_t UnfinishedCount() const { return m_jobs.size(); }
  /// Copies made so far.
  size_t CopiesMade() const { return m_copies.size(); }

private:
  /// One copy: its scene objects at the template's positions in m_nodes, its components at the
  /// template's in m_components, and the map from the template's objects and components to its
  /// own that the designer fields are copied through. The map is kept from one restore to the
  /// next (only what was made again changes it); its values are what `nodes` and `components`
  /// hold, and it is read only in a slice that found all of those alive (Alive).
  struct Copy {
    Engine::Ref<ConveyorObject> object;
    std::vector<Engine::Ref<Engine::GameObject>> nodes;
    std::vector<Engine::Ref<Engine::Component>> components;
    Engine::CloneMap map;
    bool idle = false;
    bool whole = true;
  };
  /// The restoring of one idle copy: first every scene object is matched (lost ones made again),
  /// then every one is set back.
  struct Job {
    size_t copy = 0;
    size_t next = 0;
    bool matched = false;
  };

  void Record(Copy& copy, size_t node, Engine::GameObject& made);
  int Match(Job& job);
  int SetBack(Job& job);
  bool Step(Job& job, int& budget);
  void Finish(Job& job);
  void DropDeadIdle();
  static bool Alive(const Copy& copy);
  void Reindex(size_t erased);

  Engine::Ref<ConveyorObject> m_original;
  std::vector<Engine::Ref<Engine::GameObject>> m_nodes;  // the template's tree, parents first
  std::vector<int> m_parent;  // index of each node's parent, -1 for the root
  std::vector<Engine::Ref<Engine::Component>> m_components;  // the template's, node by node
  std::vector<size_t> m_firstComponent;  // where each node's components start (one more at the end)
  PlumekGameplay::Pool m_pool;
  std::vector<Copy> m_copies;
  std::deque<size_t> m_idle;  // idle copies in the order they came back, as the pool hands them out
  std::deque<Job> m_jobs;     // the unfinished ones among them, in the same order
  bool m_draining = false;
};
