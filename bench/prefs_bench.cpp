// The preference store against SQLite (WAL, synchronous=NORMAL, one transaction per set) on
// the same keys. The set benchmarks time every call to report the median and p99, and the run
// ends with the ratio of the two medians.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "sqlite_prefs.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 64;  // about the size of a played profile

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("StoryLevelStars" + std::to_string(i % 8) + "_" + std::to_string(i));
  return keys;
}

using bench::ScratchFolder;

std::unique_ptr<prefs::PrefStore> OpenStore(const fs::path& folder) {
  std::string error;
  auto store = prefs::PrefStore::Open(folder, prefs::Access::ReadWrite, {}, &error);
  if (!store) throw std::runtime_error(error);
  return store;
}

// Times each call; sets the p50 and p99 counters and returns the median in nanoseconds.
template <class F>
double TimeEach(benchmark::State& state, F&& call) {
  std::vector<double> ns;
  ns.reserve(1 << 20);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    call(i++);
    const auto end = std::chrono::steady_clock::now();
    if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  std::sort(ns.begin(), ns.end());
  const double p50 = ns.empty() ? 0 : ns[ns.size() / 2];
  const double p99 = ns.empty() ? 0 : ns[std::min(ns.size() - 1, ns.size() * 99 / 100)];
  state.counters["p50_ns"] = p50;
  state.counters["p99_ns"] = p99;
  return p50;
}

double g_prefs_set_p50 = 0;
double g_sqlite_set_p50 = 0;

using Sqlite = bench::SqlitePrefs;

void BM_PrefsGet(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  auto store = OpenStore(folder.path());
  for (int i = 0; i < kKeys; ++i) store->SetInt(keys[i], i);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys[i++ % kKeys], -1));
}
BENCHMARK(BM_PrefsGet);

void BM_SqliteGet(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  Sqlite db(folder.path() / "prefs.db");
  for (int i = 0; i < kKeys; ++i) db.Set(keys[i], i);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(db.Get(keys[i++ % kKeys], -1));
}
BENCHMARK(BM_SqliteGet);

void BM_PrefsSet(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  auto store = OpenStore(folder.path());
  // Every value differs from the last, so each call appends a record.
  g_prefs_set_p50 = TimeEach(state, [&](std::size_t i) { store->SetInt(keys[i % kKeys], static_cast<int>(i)); });
}
BENCHMARK(BM_PrefsSet);

void BM_SqliteSet(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  Sqlite db(folder.path() / "prefs.db");
  g_sqlite_set_p50 = TimeEach(state, [&](std::size_t i) { db.Set(keys[i % kKeys], static_cast<int>(i)); });
}
BENCHMARK(BM_SqliteSet);

// One session's worth of writes, then the next launch's open and a read of every key.
void BM_PrefsSetThenReopen(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    {
      auto store = OpenStore(folder.path());
      for (int i = 0; i < kKeys; ++i) store->SetInt(keys[i], i + round);
    }
    auto store = OpenStore(folder.path());
    for (int i = 0; i < kKeys; ++i) benchmark::DoNotOptimize(store->GetInt(keys[i], -1));
    ++round;
  }
}
BENCHMARK(BM_PrefsSetThenReopen)->Unit(benchmark::kMillisecond);

void BM_SqliteSetThenReopen(benchmark::State& state) {
  ScratchFolder folder;
  const auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    {
      Sqlite db(folder.path() / "prefs.db");
      for (int i = 0; i < kKeys; ++i) db.Set(keys[i], i + round);
    }
    Sqlite db(folder.path() / "prefs.db");
    for (int i = 0; i < kKeys; ++i) benchmark::DoNotOptimize(db.Get(keys[i], -1));
    ++round;
  }
}
BENCHMARK(BM_SqliteSetThenReopen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_prefs_set_p50 > 0 && g_sqlite_set_p50 > 0) {
    std::printf("set median: prefs %.0f ns, SQLite %.0f ns; prefs is %.1fx faster\n", g_prefs_set_p50,
                g_sqlite_set_p50, g_sqlite_set_p50 / g_prefs_set_p50);
  }
  return 0;
}
