/*
 * Keeps one static list of enabled animators, shared by every AnimationSystem, and advances them
 * in list order. Animators add and remove themselves through Track and Untrack; Animate drops dead
 * references, copies the list and runs each Update as a world hook.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
std::vector<Ref<Animator>>& Tracked() {
  static std::vector<Ref<Animator>> s_tracked;
  // Static initialisation runs this lambda once, on first use, so the clearing callback is added a
  // single time.
  static bool s_registered = [] {
    ResetList::Add([] { s_tracked.clear(); });
    return true;
  }();
  (void)s_registered;
  return s_tracked;
}
}  // namespace

void AnimationSystem::Track(Animator& animator) {
  auto& tracked = Tracked();
  Ref<Animator> ref(&animator);
  // A second Track keeps the first entry and its place, so an animator is not advanced twice a
  // frame.
  if (std::find(tracked.begin(), tracked.end(), ref) == tracked.end()) tracked.push_back(ref);
}

void AnimationSystem::Untrack(Animator& animator) {
  auto& tracked = Tracked();
  Ref<Animator> ref(&animator);
  tracked.erase(std::remove(tracked.begin(), tracked.end(), ref), tracked.end());
}

size_t AnimationSystem::TrackedCount() { return Tracked().size(); }

void AnimationSystem::Animate(float dt) {
  auto& tracked = Tracked();
  std::erase_if(tracked, [](const Ref<Animator>& a) { return a.Get() == nullptr; });
  // Event methods may enable, disable or destroy animators: walk a snapshot.
  const std::vector<Ref<Animator>> snapshot = tracked;
  World& world = World::Current();
  for (const Ref<Animator>& ref : snapshot) {
    Animator* animator = ref.Get();
    // The snapshot can still hold an animator that an earlier one's event destroyed or disabled in
    // this pass.
    if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
    world.RunHook(Key(), *animator, "Animate", [animator, dt] { animator->Update(dt); });
  }
}

void RegisterAnimationComponents() { ComponentRegistry::Register<Animator>(); }

}  // namespace Engine
