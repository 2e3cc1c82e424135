#include "game/conveyor_pool.h"

#include <algorithm>
#include <climits>

#include "game/conveyor_object.h"
#include "game/cube.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace {

// Scene objects of a tree, parents first, children in sibling order.
template <class Visit>
void PreOrder(Engine::GameObject& root, Visit&& visit) {
  std::vector<Engine::GameObject*> stack{&root};
  while (!stack.empty()) {
    Engine::GameObject* object = stack.back();
    stack.pop_back();
    visit(*object);
    const std::vector<Engine::Transform*>& children = object->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
  }
}

// The n-th living component of `type` on `object`, or null.
Engine::Component* NthOfType(const Engine::GameObject& object, const Engine::ComponentType& type, int n) {
  for (const auto& component : object.Components())
    if (component->IsAlive() && &component->Type() == &type && n-- == 0) return component.get();
  return nullptr;
}

// A lost scene object made again costs about as much as this many that are set back.
constexpr int REMADE_COST = 4;

}  // namespace

ConveyorPool::ConveyorPool(ConveyorObject& original)
    : m_original(&original), m_pool(true, &original, 0, nullptr) {
  std::vector<Engine::GameObject*> parents;
  PreOrder(original.GetGameObject(), [&](Engine::GameObject& object) {
    const Engine::Transform* parent = object.GetTransform().Parent();
    int index = -1;
    if (!m_nodes.empty())
      for (int i = static_cast<int>(m_nodes.size()) - 1; i >= 0; --i)
        if (&m_nodes[static_cast<size_t>(i)]->GetTransform() == parent) {
          index = i;
          break;
        }
    m_parent.push_back(index);
    m_nodes.emplace_back(&object);
    m_firstComponent.push_back(m_components.size());
    for (const auto& component : object.Components())
      if (component->IsAlive()) m_components.emplace_back(component.get());
  });
  m_firstComponent.push_back(m_components.size());
}

void ConveyorPool::Record(Copy& copy, size_t node, Engine::GameObject& made) {
  size_t i = node;
  PreOrder(made, [&](Engine::GameObject& object) {
    if (i >= copy.nodes.size())
      throw Engine::InvalidOperationError("a copy of \"" + m_nodes[0]->Name() + "\" is larger than its template");
    copy.nodes[i++] = Engine::Ref<Engine::GameObject>(&object);
  });
}

ConveyorObject& ConveyorPool::Take(glm::vec3 position, glm::quat rotation) {
  DropDeadIdle();
  if (!m_idle.empty()) {
    Copy& front = m_copies[m_idle.front()];
    // Copies come back whole in the order they went: the oldest idle one is the first job's.
    while (!front.whole && !m_jobs.empty()) {
      Finish(m_jobs.front());
      m_jobs.pop_front();
    }
    // Placed while idle, its bodies join the physics where it appears.
    front.object->GetTransform().SetPosition(position);
    front.object->GetTransform().SetRotation(rotation);
  }
  const bool reused = !m_idle.empty();
  Engine::Ref<ConveyorObject> object = m_pool.GetElement<ConveyorObject>();
  if (reused) {
    Copy& copy = m_copies[m_idle.front()];
    m_idle.pop_front();
    if (copy.object.Get() != object)
      throw Engine::InvalidOperationError("the pool of \"" + m_nodes[0]->Name() + "\" handed out a copy out of turn");
    copy.idle = false;
    // Last among the scene's roots, where a new instance would be.
    object->GetTransform().SetAsLastSibling();
    object->Begin();
    return *object;
  }
  Copy& copy = m_copies.emplace_back();
  copy.object = Engine::Ref<ConveyorObject>(object);
  copy.nodes.resize(m_nodes.size());
  copy.components.resize(m_components.size());
  Record(copy, 0, object->GetGameObject());
  // A new copy was made where the template stands: it jumps to its place, without motion.
  if (auto body = object->GetComponent<Engine::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  } else {
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
  }
  return *object;
}

bool ConveyorPool::Holds(const ConveyorObject& object) const {
  for (const Copy& copy : m_copies)
    if (copy.object.Get() == &object) return true;
  return false;
}

void ConveyorPool::Return(ConveyorObject& object) {
  size_t index = 0;
  while (index < m_copies.size() && m_copies[index].object.Get() != &object) ++index;
  if (index == m_copies.size() || m_copies[index].idle)
    throw Engine::InvalidOperationError("\"" + object.GetGameObject().Name() + "\" is not on the line from this pool");
  Copy& copy = m_copies[index];
  if (m_draining) {
    Engine::Destroy(&object.GetGameObject());
    m_copies.erase(m_copies.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex(index);
    return;
  }
  m_pool.ReturnElement(&object);
  copy.idle = true;
  copy.whole = false;
  m_idle.push_back(index);
  Job& job = m_jobs.emplace_back();
  job.copy = index;
}

void ConveyorPool::SetDraining(bool draining) {
  m_draining = draining;
  if (!draining) return;
  DropDeadIdle();
  m_pool.Clear();  // the idle components; their scene objects go below
  std::vector<size_t> idle(m_idle.begin(), m_idle.end());
  std::sort(idle.begin(), idle.end());
  for (auto it = idle.rbegin(); it != idle.rend(); ++it) {
    Engine::Destroy(&m_copies[*it].object->GetGameObject());
    m_copies.erase(m_copies.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  m_idle.clear();
  m_jobs.clear();
}

void ConveyorPool::Reindex(size_t erased) {
  for (size_t& i : m_idle)
    if (i > erased) --i;
  for (Job& job : m_jobs)
    if (job.copy > erased) --job.copy;
}

void ConveyorPool::DropDeadIdle() {
  // A copy destroyed by someone else while idle leaves the pool's queue by itself; here too.
  std::erase_if(m_idle, [&](size_t i) { return !m_copies[i].object; });
  std::erase_if(m_jobs, [&](const Job& job) { return !m_copies[job.copy].object; });
}

int ConveyorPool::Restore(int budget) {
  DropDeadIdle();
  const int given = budget;
  while (budget > 0 && !m_jobs.empty()) {
    if (!Step(m_jobs.front(), budget)) break;
    m_jobs.pop_front();
  }
  return given - budget;
}

void ConveyorPool::Finish(Job& job) {
  int unlimited = INT_MAX;
  Step(job, unlimited);
}

bool ConveyorPool::Step(Job& job, int& budget) {
  Copy& copy = m_copies[job.copy];
  const size_t n = m_nodes.size();
  // The map's values are the objects and components these handles hold: a slice of setting back
  // starts only when every one still lives (something destroyed meanwhile is matched again).
  if (job.matched && !Alive(copy)) {
    job.matched = false;
    job.next = 0;
  }
  while (budget > 0) {
    if (!job.matched) {
      budget -= Match(job);
      if (++job.next == n) {
        job.matched = true;
        job.next = 0;
      }
    } else {
      budget -= SetBack(job);
      if (++job.next == n) {
        // As the creation steps leave it (the template's cube form is shown): hidden while idle,
        // the cube form's hundreds of bodies do not join the physics when the copy is handed out.
        copy.object->ShowModel();
        copy.whole = true;
        return true;
      }
    }
  }
  return false;
}

bool ConveyorPool::Alive(const Copy& copy) {
  for (const Engine::Ref<Engine::GameObject>& node : copy.nodes)
    if (!node) return false;
  for (const Engine::Ref<Engine::Component>& component : copy.components)
    if (!component) return false;
  return true;
}

int ConveyorPool::Match(Job& job) {
  Copy& copy = m_copies[job.copy];
  const size_t i = job.next;
  const Engine::GameObject& original = *m_nodes[i];
  int cost = 1;
  if (i > 0) {
    Engine::GameObject& parent = *copy.nodes[static_cast<size_t>(m_parent[i])];
    Engine::GameObject* current = copy.nodes[i].Get();
    // Cubes handed to the pipe left the tree (the pipe destroys them in its time); they, and
    // anything destroyed, are made again from the template, in their place among their siblings.
    if (current == nullptr || current->IsBeingDestroyed() || current->GetTransform().Parent() != &parent.GetTransform()) {
      Engine::Ref<Engine::GameObject> made = Engine::World::Current().Instantiate(original, &parent.GetTransform(), false);
      Record(copy, i, *made);
      made->GetTransform().SetSiblingIndex(original.GetTransform().SiblingIndex());
      cost = REMADE_COST;
    }
  }
  Engine::GameObject& current = *copy.nodes[i];
  copy.map[&original] = &current;
  // The k-th component of a type pairs with the copy's k-th of that type; one the copy lost (the
  // animator removed at conversion) is added again, to be set from the template below.
  for (size_t c = m_firstComponent[i]; c < m_firstComponent[i + 1]; ++c) {
    Engine::Component* counterpart = copy.components[c].Get();
    if (counterpart != nullptr && &counterpart->GetGameObject() == &current) continue;
    const Engine::Component& component = *m_components[c];
    const Engine::ComponentType& type = component.Type();
    int n = 0;
    for (size_t before = m_firstComponent[i]; before < c; ++before)
      if (&m_components[before]->Type() == &type) ++n;
    counterpart = NthOfType(current, type, n);
    if (counterpart == nullptr) counterpart = current.AddComponent(type).Get();
    copy.components[c] = Engine::Ref<Engine::Component>(counterpart);
    copy.map[&component] = counterpart;
    cost += 1;
  }
  return cost;
}

int ConveyorPool::SetBack(Job& job) {
  Copy& copy = m_copies[job.copy];
  const size_t i = job.next;
  const Engine::GameObject& original = *m_nodes[i];
  Engine::GameObject& current = *copy.nodes[i];
  // The root stays inactive until it is handed out, and keeps the place it is given then.
  if (i > 0) {
    current.SetActive(original.ActiveSelf());
    current.GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
  }
  current.GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
  current.GetTransform().SetLocalScale(original.GetTransform().LocalScale());
  current.SetLayer(original.Layer());
  current.SetTag(original.Tag());
  for (size_t c = m_firstComponent[i]; c < m_firstComponent[i + 1]; ++c) {
    Engine::Component* from = m_components[c].Get();
    Engine::Component* to = copy.components[c].Get();
    if (from == nullptr || to == nullptr) continue;
    const Engine::ComponentType& type = from->Type();
    for (const Engine::FieldInfo& field : type.fields)
      field.copy(type.self(to), type.self(from), copy.map);
    to->SetEnabled(from->Enabled());
    if (auto* object = dynamic_cast<ConveyorObject*>(to)) object->ResetForReuse();
    if (auto* cube = dynamic_cast<Cube*>(to)) cube->ResetForReuse();
  }
  return 1;
}
