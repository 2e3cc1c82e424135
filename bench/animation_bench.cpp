// Cost of the animation phase: curve evaluation, and a frame of many animators each writing a
// scale pulse and a position sway and firing an event per pass.

#include <benchmark/benchmark.h>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"

namespace {

using namespace Engine;

// Samples a four-key curve at moving times, so the cost covers all its segments and not one
// repeated lookup.
void BM_CurveEvaluate(benchmark::State& state) {
  AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.3f, 1.2f, 0.0f, 0.0f}, {0.6f, 0.8f, 0.0f, 0.0f},
                        {1.0f, 1.0f, 0.0f, 0.0f}});
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t += 0.0137f;
    // Subtracting 1 instead of resetting to 0 keeps the remainder, so successive passes sample
    // different times.
    if (t > 1.0f) t -= 1.0f;
  }
}
BENCHMARK(BM_CurveEvaluate);

// Receives the clip's event; the counter gives the handler some work to do.
class Listener : public Component {
public:
  int m_calls = 0;
  void OnPass(const std::string&) { ++m_calls; }
};

// One looping clip with five curves: three share the scale pulse and two move "Child". That path
// must match the name of the child object made in BM_AnimateFrame.
std::shared_ptr<AnimatorController> PulseController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetLoop(true);
  AnimationCurve pulse({{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}});
  clip->AddCurve("", AnimatedProperty::LOCAL_SCALE_X, pulse);
  clip->AddCurve("", AnimatedProperty::LOCAL_SCALE_Y, pulse);
  clip->AddCurve("", AnimatedProperty::LOCAL_SCALE_Z, pulse);
  clip->AddCurve("Child", AnimatedProperty::LOCAL_POSITION_X, AnimationCurve::EaseInOut(0, -1, 1, 1));
  clip->AddCurve("Child", AnimatedProperty::LOCAL_EULER_Y, AnimationCurve::Linear(0, 0, 1, 360));
  clip->AddEvent({0.5f, "OnPass", "half"});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Pulse", clip);
  return controller;
}

// Objects are built before the timed loop, so only frames are measured. All animators share one
// controller.
void BM_AnimateFrame(benchmark::State& state) {
  TestWorld world(1.0f / 60.0f);
  world.AddSystem<AnimationSystem>();
  // The name must equal the one in the clip's event, which is how the handler is found.
  MethodRegistry::Register<Listener>("OnPass", &Listener::OnPass);
  auto controller = PulseController();
  for (int i = 0; i < state.range(0); ++i) {
    auto object = GameObject::Create("Animated");
    GameObject::Create("Child", &object->GetTransform());
    object->AddComponent<Listener>();
    auto animator = object->AddComponent<Animator>();
    animator->SetController(controller);
    // Staggers the start over 60 phases: animator 75 starts at 15 / 60 = 0.25. Without it every
    // event would fall in the same frame and the cost would come in spikes.
    animator->Play("Pulse", 0, static_cast<float>(i % 60) / 60.0f);
  }
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  // Counts one item per animator per frame, so the rates for 50 and 500 animators can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
