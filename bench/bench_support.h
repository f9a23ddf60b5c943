#pragma once
// What several benchmark files share: a scratch folder, a launch of the real game on a content
// folder, and the ratio of a benchmark against an anchor timed in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "flow/application.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace bench {

namespace fs = std::filesystem;

// A throwaway folder, removed with the benchmark: the tests' own.
using ScratchFolder = test_support::TempFolder;

// The shipped content, found beside the executable as the game finds it.
inline fs::path ShippedContent() { return platform::ContentFolder(std::nullopt); }

// The game launched headless as the driver launches it (no audio device, logs dropped).
inline std::unique_ptr<flow::Application> LaunchGame(const fs::path& profile, const fs::path& content) {
  flow::LaunchOptions options;
  options.profile = profile;
  options.content = content;
  options.seed = 1;
  options.log = [](const std::string&) {};
  std::string error;
  auto app = flow::Application::Launch(std::move(options), &error);
  if (!app) throw std::runtime_error(error);
  return app;
}

// Nanoseconds of wall time per call of `anchor`: the best of five batches of `calls`, so a
// neighbour's burst on a shared machine does not inflate it.
template <class F>
double AnchorNanoseconds(F&& anchor, int calls) {
  double best = 1e300;
  for (int batch = 0; batch < 5; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) anchor();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / calls);
  }
  return best;
}

// Times the benchmark's loop by the wall clock, as the anchor is timed, and reports both and
// their ratio: counters "anchor_us" and "x_anchor".
class AgainstAnchor {
 public:
  explicit AgainstAnchor(double anchor_ns) : anchor_ns_(anchor_ns), start_(std::chrono::steady_clock::now()) {}
  // Call after the loop.
  void Report(benchmark::State& state) const {
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start_;
    const double own_ns = took.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["anchor_us"] = anchor_ns_ / 1e3;
    state.counters["x_anchor"] = own_ns / anchor_ns_;
  }

 private:
  double anchor_ns_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
