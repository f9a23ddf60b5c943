// The analytics event log at its largest (five kept files of 2 MiB): logging one level event,
// and reading the whole log back for a count, a CSV export and an SQLite export. The anchor is
// the plainest reading of the same files: std::getline over every line, nothing parsed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/event_log_reader.h"
#include "platform/analytics/events_tool.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What a level event carries, as the game logs it.
const Json kLevelParams = {{"story", 2},      {"level", 7},       {"enemies", 9},    {"kills", 4},
                           {"headShots", 1},  {"shots", 37},      {"timeLeft", 48.25}, {"accuracy", 81.3},
                           {"health", 142.5}, {"weapon", "Kestrel"}};

// A log as full as rotation lets it get, made once for the whole run.
const fs::path& FullLog() {
  static bench::ScratchFolder folder;
  static const bool made = [] {
    analytics::AnalyticsService service(folder.path(), {});
    const auto limit = analytics::kDefaultRollOverBytes * analytics::kDefaultKeptEventLogs;
    for (std::uintmax_t written = 0; written < limit; written += 240) {
      service.LogEvent("PauseGame", kLevelParams);
      service.LogEvent("Menu_Screen");
    }
    return true;
  }();
  (void)made;
  return folder.path();
}

void ReadLinesOnly() {
  std::size_t lines = 0;
  for (const fs::path& file : analytics::EventLogFiles(FullLog())) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) ++lines;
  }
  benchmark::DoNotOptimize(lines);
}

double Anchor() {
  static const double ns = bench::AnchorNanoseconds(ReadLinesOnly, 3);
  return ns;
}

// Logging against the bare write(2) of a line of the same length to an appended file: what the
// params, the JSON and the rotation check cost on top of the system call.
void BM_LogLevelEvent(benchmark::State& state) {
  bench::ScratchFolder folder;
  const std::string line = Json{{"time", "2026-12-23T14:05:01.123Z"}, {"session", "0123456789abcdef"},
                                {"name", "PauseGame"}, {"params", kLevelParams}}.dump() + "\n";
  const int fd = ::open((folder.path() / "anchor.jsonl").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  const double anchor = bench::AnchorNanoseconds([&] { benchmark::DoNotOptimize(::write(fd, line.data(), line.size())); }, 2000);
  ::close(fd);
  analytics::AnalyticsService service(folder.path(), {});
  bench::AgainstAnchor timing(anchor);
  for (auto _ : state) service.LogEvent("PauseGame", kLevelParams);
  timing.Report(state);
}
BENCHMARK(BM_LogLevelEvent);

template <class Tool>
void ReadWholeLog(benchmark::State& state, Tool tool) {
  const double anchor = Anchor();
  bench::AgainstAnchor timing(anchor);
  for (auto _ : state) tool();
  timing.Report(state);
}

void BM_CountWholeLog(benchmark::State& state) {
  ReadWholeLog(state, [] {
    std::ostringstream out, err;
    analytics::CountEvents(FullLog(), out, err);
    benchmark::DoNotOptimize(out);
  });
}
BENCHMARK(BM_CountWholeLog)->Unit(benchmark::kMillisecond);

void BM_CsvWholeLog(benchmark::State& state) {
  ReadWholeLog(state, [] {
    std::ostringstream out, err;
    analytics::ExportCsv(FullLog(), out, err);
    benchmark::DoNotOptimize(out);
  });
}
BENCHMARK(BM_CsvWholeLog)->Unit(benchmark::kMillisecond);

void BM_SqliteWholeLog(benchmark::State& state) {
  bench::ScratchFolder out_folder;
  int run = 0;
  ReadWholeLog(state, [&] {
    std::ostringstream out, err;
    const fs::path database = out_folder.path() / ("events" + std::to_string(run++) + ".db");
    analytics::ExportSqlite(FullLog(), database, out, err);
    fs::remove(database);
  });
}
BENCHMARK(BM_SqliteWholeLog)->Unit(benchmark::kMillisecond);

}  // namespace
