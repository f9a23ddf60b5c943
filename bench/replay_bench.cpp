// What replays cost: the bot's level played while it is recorded, against the same level played
// unrecorded in the same run; and reading a replay of the bot's three levels, against parsing
// its lines with nlohmann::json (the floor any reader of JSON lines pays). Each reports
// "anchor_us" and "x_anchor".
//   ./build/release/strikeline_bench --benchmark_filter=Replay
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench_support.h"
#include "flow/bot_run.h"
#include "platform/replay/replay_file.h"

namespace {

using bench::AgainstAnchor;
using bench::ScratchFolder;
namespace fs = std::filesystem;

std::unique_ptr<flow::BotGame> StartBot(const fs::path& profile, std::optional<fs::path> record) {
  flow::LaunchOptions options;
  options.profile = profile;
  options.content = bench::ShippedContent();
  options.seed = 1;
  options.log = [](const std::string&) {};
  options.record = std::move(record);
  std::string error;
  auto game = flow::BotGame::Start(std::move(options), &error);
  if (!game) throw std::runtime_error(error);
  return game;
}

void PlayFirstLevel(flow::BotGame& game) {
  std::string error;
  if (!game.Play(0, 0, 11, &error)) throw std::runtime_error(error);
}

// Target: under 1.1x. One iteration is story 0's first level played by the bot from the menu to
// its end screen and back, every frame and input written to the replay as it goes.
void BM_ReplayRecordingABotLevel(benchmark::State& state) {
  ScratchFolder plain_profile, recorded_profile, files;
  auto plain = StartBot(plain_profile.path(), std::nullopt);
  const double anchor = bench::AnchorNanoseconds([&] { PlayFirstLevel(*plain); }, 1);
  auto recorded = StartBot(recorded_profile.path(), files.path() / "level.jsonl");
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) PlayFirstLevel(*recorded);
  ratio.Report(state);
}
BENCHMARK(BM_ReplayRecordingABotLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: under 3x. The bot's three levels (about 3,000 lines) read and checked in full.
void BM_ReplayReadingTheBotsThreeLevels(benchmark::State& state) {
  ScratchFolder profile, files;
  const fs::path file = files.path() / "bot.jsonl";
  {
    auto game = StartBot(profile.path(), file);
    for (int story = 0; story < 3; ++story) {
      std::string error;
      if (!game->Play(story, 0, 11, &error)) throw std::runtime_error(error);
    }
  }
  std::ostringstream read;
  read << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string text = read.str();
  const double anchor = bench::AnchorNanoseconds(
      [&] {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) benchmark::DoNotOptimize(nlohmann::json::parse(line));
      },
      5);
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    std::istringstream in(text);
    std::string error;
    auto replay = replay::ReadReplay(in, &error);
    if (!replay) throw std::runtime_error(error);
    benchmark::DoNotOptimize(replay);
  }
  ratio.Report(state);
  state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}
BENCHMARK(BM_ReplayReadingTheBotsThreeLevels)->Unit(benchmark::kMillisecond);

}  // namespace
