// The preference store at the sizes where history used to cost: 100,000 and 1,000,000 keys, side
// by side with SQLite (WAL, synchronous=NORMAL, one transaction per set) on the same keys.
//   - open: the launch's open of the profile to its first read. Anchor: read(2) of the snapshot
//     file's bytes, the floor any loader of the whole profile pays. SQLite opens lazily, so its
//     open is shown twice: to the first read, and with every row read into memory as the store does.
//   - scene changes: 300 writes then the scene change's Sync, 30 times, back to back or with the
//     game playing on between them; counters give the longest and median main-thread pause at the
//     scene change, the longest single write, and how many scene changes started a new journal
//     (each one a snapshot for the worker). SQLite commits every write, so its scene change has
//     nothing left to do and its pauses are in the writes.
//   - a 130 MB one-key journal left by a killed game: the open's time and resident memory, in a
//     child process of its own so the figure is the open's alone.
//   ./build/release/strikeline_bench --benchmark_filter='Scale'
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/prefs/prefs_test_support.h"
#include "sqlite_prefs.h"
#include "platform/prefs/disk_pref_store.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/record_codec.h"

namespace {

namespace fs = std::filesystem;
using bench::ScratchFolder;
using Clock = std::chrono::steady_clock;

// The shapes of the game's own composite keys, over many stories, levels and items.
std::string KeyAt(std::size_t i) {
  switch (i % 4) {
    case 0: return std::to_string(i / 400) + "StoryLevelStars" + std::to_string(i % 400);
    case 1: return "ItemBuyStatus" + std::to_string(i / 4);
    case 2: return "QuestCompleted" + std::to_string(i / 4);
    default: return std::to_string(i / 4) + "LastWeaponSelectInInventory";
  }
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

using Sqlite = bench::SqlitePrefs;

// One profile folder per size, made once for the whole run: the store's as a launch after a normal
// quit finds it (a snapshot and an empty journal), and SQLite's database of the same keys.
struct LargeProfile {
  ScratchFolder folder;
  fs::path store;
  fs::path sqlite;
  std::string first_key;
};

LargeProfile& ProfileOf(std::size_t keys) {
  static std::map<std::size_t, std::unique_ptr<LargeProfile>> made;
  auto& slot = made[keys];
  if (slot) return *slot;
  slot = std::make_unique<LargeProfile>();
  slot->store = slot->folder.path() / "store";
  slot->sqlite = slot->folder.path() / "prefs.db";
  slot->first_key = KeyAt(0);
  prefs::ValueMap values;
  for (std::size_t i = 0; i < keys; ++i) values.emplace(KeyAt(i), static_cast<std::int32_t>(i));
  {
    std::string error;
    auto store = prefs::PrefStore::Open(slot->store, prefs::Access::ReadWrite, {}, &error);
    if (!store || static_cast<prefs::DiskPrefStore&>(*store).Replace(values)) throw std::runtime_error("making the profile");
  }
  {
    std::string error;
    prefs::PrefStore::Open(slot->store, prefs::Access::ReadWrite, {}, &error);  // the journal in use is empty now
  }
  Sqlite db(slot->sqlite);
  db.Exec("BEGIN");
  for (const auto& [key, value] : values) db.Put(key, std::get<std::int32_t>(value));
  db.Exec("COMMIT");
  db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return *slot;
}

// The anchor: the file's bytes into memory with read(2), a megabyte at a time.
double ReadFileMicros(const fs::path& file) {
  const auto start = Clock::now();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\0');
  std::size_t got = 0;
  for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, std::min<std::size_t>(1 << 20, bytes.size() - got))) > 0;) {
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  benchmark::DoNotOptimize(bytes.data());
  return Micros(Clock::now() - start);
}

void BM_ScalePrefsOpen(benchmark::State& state) {
  LargeProfile& profile = ProfileOf(static_cast<std::size_t>(state.range(0)));
  double anchor = 1e300;
  for (int i = 0; i < 3; ++i) anchor = std::min(anchor, ReadFileMicros(profile.store / prefs::kSnapshotFile));
  for (auto _ : state) {
    const auto start = Clock::now();
    std::string error;
    auto store = prefs::PrefStore::Open(profile.store, prefs::Access::ReadWrite, {}, &error);
    benchmark::DoNotOptimize(store->GetInt(profile.first_key, -1));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["anchor_us"] = anchor;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(profile.store / prefs::kSnapshotFile)) / 1e6;
}
BENCHMARK(BM_ScalePrefsOpen)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScaleSqliteOpen(benchmark::State& state) {
  LargeProfile& profile = ProfileOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Sqlite db(profile.sqlite);
    benchmark::DoNotOptimize(db.Get(profile.first_key, -1));
  }
}
BENCHMARK(BM_ScaleSqliteOpen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScaleSqliteOpenAndReadAll(benchmark::State& state) {
  LargeProfile& profile = ProfileOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Sqlite db(profile.sqlite);
    benchmark::DoNotOptimize(db.ReadAll().size());
  }
}
BENCHMARK(BM_ScaleSqliteOpenAndReadAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Pauses {
  std::vector<double> scene_change_us;
  double longest_write_us = 0;
  int new_journals = 0;
  void Report(benchmark::State& state) {
    std::sort(scene_change_us.begin(), scene_change_us.end());
    state.counters["max_pause_us"] = scene_change_us.empty() ? 0 : scene_change_us.back();
    state.counters["p50_pause_us"] = scene_change_us.empty() ? 0 : scene_change_us[scene_change_us.size() / 2];
    state.counters["max_write_us"] = longest_write_us;
    state.counters["new_journals"] = new_journals;
  }
};

constexpr int kScenes = 30;
constexpr int kWritesPerScene = 300;

// Scenes of writes, each ended by a scene change; between two scenes the game plays on for
// `range(1)` milliseconds (0: back to back, the worker never catching up).
void BM_ScalePrefsSceneChanges(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  const auto between = std::chrono::milliseconds(state.range(1));
  LargeProfile& profile = ProfileOf(keys);
  Pauses pauses;
  for (auto _ : state) {
    ScratchFolder copy;
    state.PauseTiming();
    fs::copy(profile.store, copy.path(), fs::copy_options::recursive);
    std::string error;
    auto store = prefs::PrefStore::Open(copy.path(), prefs::Access::ReadWrite, {}, &error);
    state.ResumeTiming();
    std::size_t k = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
      for (int w = 0; w < kWritesPerScene; ++w, k += 7919) {
        const auto start = Clock::now();
        store->SetInt(KeyAt(k % keys), (scene + 1) * 1000 + w);
        pauses.longest_write_us = std::max(pauses.longest_write_us, Micros(Clock::now() - start));
      }
      const auto before = fs::file_size(copy.path() / prefs::kJournalFile);
      const auto start = Clock::now();
      store->Sync();
      pauses.scene_change_us.push_back(Micros(Clock::now() - start));
      state.PauseTiming();
      std::this_thread::sleep_for(between);
      if (fs::file_size(copy.path() / prefs::kJournalFile) < before) ++pauses.new_journals;
      state.ResumeTiming();
    }
    state.PauseTiming();
    store.reset();  // the quit waits for the worker's last snapshot
    state.ResumeTiming();
  }
  pauses.Report(state);
}
BENCHMARK(BM_ScalePrefsSceneChanges)
    ->Args({100000, 0})
    ->Args({100000, 150})
    ->Args({1000000, 0})
    ->Args({1000000, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ScaleSqliteSceneChanges(benchmark::State& state) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  LargeProfile& profile = ProfileOf(keys);
  Pauses pauses;
  for (auto _ : state) {
    ScratchFolder copy;
    state.PauseTiming();
    fs::copy_file(profile.sqlite, copy.path() / "prefs.db");
    Sqlite db(copy.path() / "prefs.db");
    state.ResumeTiming();
    std::size_t k = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
      for (int w = 0; w < kWritesPerScene; ++w, k += 7919) {
        const auto start = Clock::now();
        db.Set(KeyAt(k % keys), (scene + 1) * 1000 + w);
        pauses.longest_write_us = std::max(pauses.longest_write_us, Micros(Clock::now() - start));
      }
      // Every write is committed already: the scene change has nothing left to do.
      pauses.scene_change_us.push_back(0);
    }
  }
  pauses.Report(state);
}
BENCHMARK(BM_ScaleSqliteSceneChanges)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScalePrefsOpenLongJournal(benchmark::State& state) {
  ScratchFolder folder;
  const std::uint64_t megabytes = static_cast<std::uint64_t>(state.range(0));
  prefs_test::WriteOneKeyJournal(folder.path(), megabytes);
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path copy = folder.path() / "copy";
    fs::remove_all(copy);
    fs::create_directory(copy);
    fs::copy_file(folder.path() / prefs::kJournalFile, copy / prefs::kJournalFile);
    state.ResumeTiming();
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      std::ofstream("/proc/self/clear_refs") << "5";
      const long before = prefs_test::ProcStatusKiB("VmRSS:");
      const auto start = Clock::now();
      std::string error;
      auto store = prefs::PrefStore::Open(copy, prefs::Access::ReadWrite, {}, &error);
      store->GetInt("Cash", 0);
      const double open_ms = Micros(Clock::now() - start) / 1000;
      store->Close();  // and the worker's snapshot of it
      const double answer[3] = {open_ms, static_cast<double>(prefs_test::ProcStatusKiB("VmHWM:") - before) / 1024,
                                Micros(Clock::now() - start) / 1000};
      if (::write(fds[1], answer, sizeof answer) != sizeof answer) ::_exit(2);
      ::_exit(0);
    }
    ::close(fds[1]);
    double answer[3] = {0, 0, 0};
    if (::read(fds[0], answer, sizeof answer) != sizeof answer) throw std::runtime_error("child");
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    state.counters["open_ms"] = answer[0];
    state.counters["rss_growth_MiB"] = answer[1];
    state.counters["open_and_snapshot_ms"] = answer[2];
  }
}
BENCHMARK(BM_ScalePrefsOpenLongJournal)->Arg(130)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
