// A counting balance: a money label (56 units, bold, a 440 x 96 box) with a new amount
// every frame, and the user interface's draw list built as a frame does. With the glyph atlas a
// new amount lays out quads from letters already in the atlas; with the atlas off
// (Text::SetGlyphAtlas(false), the naive reference) every amount is rasterised whole into a new
// picture, which the renderer then uploads again (that upload, and its mipmaps, come on top of
// the figures here). `ratio:` is atlas / naive CPU time per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/text.h"

namespace {

double s_cpuPerFrame[2] = {0.0, 0.0};

void BM_CountingBalance(benchmark::State& state) {
  const bool atlas = state.range(0) != 0;
  Engine::TestWorld world;
  Engine::Screen::SetSize(720, 1280);
  Engine::Text::SetGlyphAtlas(atlas);
  auto canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>();
  auto go = Engine::GameObject::Create("Money", &canvas->GetTransform());
  go->AddComponent<Engine::RectTransform>()->m_sizeDelta = {440.0f, 96.0f};
  auto text = go->AddComponent<Engine::Text>();
  text->m_fontSize = 56;
  text->m_bold = true;
  text->m_alignment = Engine::TextAnchor::MIDDLE_CENTER;
  Engine::UiDrawList list;
  std::int64_t money = 123456;
  for (auto _ : state) {
    money += 7;
    text->SetText("$" + std::to_string(money));
    Engine::BuildUiDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["rasterised"] = Engine::Text::RasterCount();
}
BENCHMARK(BM_CountingBalance)->ArgName("atlas")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime();

// Records each run's CPU time per frame, then prints the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        s_cpuPerFrame[run.benchmark_name().find("atlas:1") != std::string::npos ? 1 : 0] =
            run.cpu_accumulated_time / static_cast<double>(run.iterations);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (s_cpuPerFrame[0] > 0.0)
    std::printf("naive: %.1f us a frame, atlas: %.1f us a frame\nratio: %.3f\n", s_cpuPerFrame[0] * 1e6,
                s_cpuPerFrame[1] * 1e6, s_cpuPerFrame[1] / s_cpuPerFrame[0]);
  return 0;
}
