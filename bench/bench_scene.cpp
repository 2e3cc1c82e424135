// Scene graph costs: one frame over many objects with an every-frame hook, and instantiating a
// template of 300 child objects with two components each.
#include <benchmark/benchmark.h>

#include "platform/testing/test_world.h"

namespace {

struct Spin : Engine::Component {
  float m_speed = 1.0f;
  // Each frame adds speed times frame time: at speed 1 and a frame of 1/60 s, that is about
  // 0.0167.
  float m_angle = 0.0f;
  static void DescribeFields(Engine::FieldList<Spin>& f) { f.Field("m_speed", &Spin::m_speed); }
  void OnUpdate() override { m_angle += m_speed * Engine::Time::DeltaTime(); }
};

struct Tagger : Engine::Component {
  int m_value = 3;
  Engine::Ref<Engine::GameObject> m_root;
  static void DescribeFields(Engine::FieldList<Tagger>& f) {
    f.Field("m_value", &Tagger::m_value).Field("m_root", &Tagger::m_root);
  }
};

void BM_FrameOverObjectsWithAnUpdateHook(benchmark::State& state) {
  Engine::TestWorld world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) Engine::GameObject::Create("Object")->AddComponent<Spin>();
  // Stepping the world before the timed loop keeps the objects' first frames out of the figure.
  world.Step(2);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["objects"] = count;
}
BENCHMARK(BM_FrameOverObjectsWithAnUpdateHook)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplateOf300Children(benchmark::State& state) {
  Engine::TestWorld world;
  auto root = world.CreateTemplateObject("Object");
  for (int i = 0; i < 300; ++i) {
    auto cube = world.CreateTemplateObject("Cube");
    cube->GetTransform().SetParent(&root->GetTransform(), false);
    // Ten by ten cubes to a layer, three layers high: i = 257 lands at x 7, y 2, z 5.
    cube->GetTransform().SetLocalPosition({float(i % 10), float(i / 100), float((i / 10) % 10)});
    cube->AddComponent<Spin>();
    // Gives the template 300 references from its children back to its own root.
    cube->AddComponent<Tagger>()->m_root = root;
  }
  std::vector<Engine::Ref<Engine::GameObject>> made;
  for (auto _ : state) {
    made.push_back(world.Instantiate(*root));
    // Clearing away the copies every 50 rounds, with the clock stopped, bounds the live objects
    // and keeps destruction out of the instantiation time. Up to 49 copies may remain when the
    // loop ends.
    if (made.size() == 50) {
      state.PauseTiming();
      for (const auto& m : made) Engine::DestroyImmediate(m);
      made.clear();
      world.Frame(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateTemplateOf300Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
