// Gameplay toolkit costs: a point of a 100-segment spline with distributed evaluation (the walk
// over the segment shares is linear in the segment count), and one re-sort of a ranking of 1,000
// players after every total changed.
#include <benchmark/benchmark.h>

#include "gameplay/ranking/ranked_player.h"
#include "gameplay/ranking/ranking.h"
#include "gameplay/spline/spline.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::Spline;

Engine::Ref<Spline> MakeSpline(int segments) {
  auto spline = Engine::GameObject::Create("Spline")->AddComponent<Spline>();
  std::vector<glm::vec3> points;
  for (int k = 0; k <= segments; ++k) {
    // Segments of growing length, so the shares differ.
    float x = static_cast<float>(k * k) * 0.1f;
    glm::vec3 anchor{x, static_cast<float>(k % 3), 0.0f};
    if (k > 0) points.push_back(anchor - glm::vec3(0.3f, 0.0f, 0.5f));
    points.push_back(anchor);
    if (k < segments) points.push_back(anchor + glm::vec3(0.3f, 0.0f, 0.5f));
  }
  spline->m_points = points;
  spline->m_modes.assign(static_cast<size_t>(segments) + 1, Spline::BezierControlPointMode::Free);
  spline->CalculateDistribution();
  return spline;
}

void BM_SplineGetPoint(benchmark::State& state) {
  Engine::TestWorld world;
  auto spline = MakeSpline(100);
  spline->m_distributedEvaluation = state.range(0) != 0;
  float t = 0.0f;
  glm::vec3 sum{0.0f};
  for (auto _ : state) {
    sum += spline->GetPoint(t);
    t += 0.000731f;
    if (t >= 1.0f) t -= 1.0f;
  }
  benchmark::DoNotOptimize(sum);
  state.SetLabel(state.range(0) != 0 ? "distributed, 100 segments" : "uniform, 100 segments");
}
BENCHMARK(BM_SplineGetPoint)->Arg(1)->Arg(0);

void BM_SplineCalculateDistribution(benchmark::State& state) {
  Engine::TestWorld world;
  auto spline = MakeSpline(100);
  for (auto _ : state) spline->CalculateDistribution();
  state.SetLabel("100 segments");
}
BENCHMARK(BM_SplineCalculateDistribution)->Unit(benchmark::kMillisecond);

void BM_RankingResort(benchmark::State& state) {
  Engine::TestWorld world;
  Engine::GameObject::Create("Ranking")->AddComponent<PlumekGameplay::Ranking>();
  const int count = static_cast<int>(state.range(0));
  std::vector<PlumekGameplay::RankedPlayer*> players;
  for (int i = 0; i < count; ++i) {
    auto p = Engine::GameObject::Create("Player")->AddComponent<PlumekGameplay::RankedPlayer>();
    p->ChangeName("Player " + std::to_string(i % 97));  // many equal names and points: the tie rules run
    p->m_points = i % 50;
    players.push_back(p.Get());
  }
  players[0]->m_isLocalPlayer = true;
  PlumekGameplay::Ranking::SortNow();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (size_t i = 0; i < players.size(); ++i) players[i]->m_points = static_cast<int>((i * 7919 + round * 31) % 500);
    state.ResumeTiming();
    PlumekGameplay::Ranking::SortNow();
  }
  state.counters["players"] = count;
}
BENCHMARK(BM_RankingResort)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
