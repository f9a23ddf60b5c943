// Engine costs: one frame of a 1,000-object scene, name lookups, resuming waiting sequences.
//   ./build/release/strikeline_bench --benchmark_filter=Engine
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

// A per-frame stage with a little work that cannot be optimised away.
class Spinner : public engine::Behaviour {
  REFLECTED_TYPE(Spinner)
 public:
  REFLECTED_FIELD(float, angle) = 0;
  void OnFrame() override { angle += 90.0f * engine().deltaTime(); }
};

class Waiter : public engine::Behaviour {
 public:
  std::int64_t resumes = 0;
  engine::Sequence EveryFrame() {
    for (;;) {
      co_await engine::NextFrame();
      ++resumes;
    }
  }
  engine::Sequence Forever() { co_await engine::WaitSeconds(1e9); }
};

const auto kSpinner = engine::Register<Spinner>("BenchSpinner");
const auto kWaiter = engine::Register<Waiter>("BenchWaiter");

constexpr double kFrame = 1.0 / 60.0;

// `roots` roots of `per_root` objects each (the root included), one Spinner on every object.
void BuildScene(engine::Engine& e, int roots, int per_root) {
  for (int r = 0; r < roots; ++r) {
    engine::GameObject& root = e.CreateObject("Root" + std::to_string(r));
    root.Add<Spinner>();
    for (int c = 1; c < per_root; ++c) e.CreateObject("Child" + std::to_string(c), &root).Add<Spinner>();
  }
  e.Step(kFrame);  // first-frame stages out of the way
}

void BM_EngineFrame1000Objects(benchmark::State& state) {
  engine::Engine e;
  BuildScene(e, 100, 10);
  for (auto _ : state) e.Step(kFrame);
  state.counters["behaviours"] = 1000;
}
BENCHMARK(BM_EngineFrame1000Objects);

// The same frame while 1,000 sequences wait on the game clock and are not due.
void BM_EngineFrame1000ObjectsWithWaitingSequences(benchmark::State& state) {
  engine::Engine e;
  BuildScene(e, 100, 10);
  auto& w = e.CreateObject("Waiters").Add<Waiter>();
  for (int i = 0; i < 1000; ++i) w.StartSequence(w.Forever());
  for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_EngineFrame1000ObjectsWithWaitingSequences);

// 10,000 sequences waiting one frame, all on one behaviour so the frame's other work is
// negligible: the time per item is the cost of resuming one waiting sequence.
void BM_EngineResumeWaitingSequence(benchmark::State& state) {
  engine::Engine e;
  auto& w = e.CreateObject("Waiters").Add<Waiter>();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) w.StartSequence(w.EveryFrame());
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  benchmark::DoNotOptimize(w.resumes);
}
BENCHMARK(BM_EngineResumeWaitingSequence)->Arg(10000);

// Find walks the scene depth first; the last object of 1,000 is the worst case.
void BM_EngineFindLastOf1000(benchmark::State& state) {
  engine::Engine e;
  BuildScene(e, 100, 10);
  for (auto _ : state) benchmark::DoNotOptimize(e.Find("Root99"));
}
BENCHMARK(BM_EngineFindLastOf1000);

void BM_EngineFindMissingOf1000(benchmark::State& state) {
  engine::Engine e;
  BuildScene(e, 100, 10);
  for (auto _ : state) benchmark::DoNotOptimize(e.Find("Nobody"));
}
BENCHMARK(BM_EngineFindMissingOf1000);

void BM_EngineFindChildOf10(benchmark::State& state) {
  engine::Engine e;
  BuildScene(e, 1, 10);
  engine::GameObject& root = *e.Find("Root0");
  for (auto _ : state) benchmark::DoNotOptimize(root.FindChild("Child9"));
}
BENCHMARK(BM_EngineFindChildOf10);

}  // namespace
