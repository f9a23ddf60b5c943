// The shipped game headless, through the application as a player's launch runs it: a menu frame,
// level frames as played (the bot at the controls, 30 enemies alerted and fighting, the AI on)
// and idle (nobody at the controls: the world returns before the enemies think), the same with
// the 3D view drawn into memory, play speed over whole levels, launch to the menu, loading a
// story scene, and the whole `strikeline --bot 20` process. Each reports its ratio to an anchor
// timed in the same run (counters "anchor_us" and "x_anchor"):
//   - frames: one frame of the same application on a one-object scene (the fixed cost of a frame:
//     engine stages, platform pumps, clocks), so the ratio is what the game's own code adds;
//   - launch: a launch on a one-scene content folder to its first frame (profile opened and made
//     durable, services and engine started), so the ratio is what the real start-up adds;
//   - scene load: parsing the same scene file's text with nlohmann::json (the floor any JSON
//     scene loader pays), so the ratio is what building the objects and running their creation
//     stages add;
//   - the bot's process: the same executable started and ended with `--help`.
//   ./build/release/strikeline_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench_support.h"
#include "flow/bot_hands.h"
#include "flow/bot_run.h"
#include "level/bot_pilot.h"
#include "level/game_controller.h"
#include "level/level_world.h"
#include "flow/world_screen.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/render/world_pictures.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace {

using bench::AgainstAnchor;
using bench::ScratchFolder;
namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kMaxFrames = 100000;  // a wait longer than this is a broken set-up, not a slow one

// Story 0 is played in this scene; its tenth level is the largest (13 enemies).
constexpr const char* kStoryScene = "StoryDustwall";
constexpr int kStory = 0;
constexpr int kLargestLevel = 9;
// The largest scene file of the shipped stories (222 KB).
constexpr const char* kLargestStoryScene = "StoryFrostpine";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

bool MenuReady(flow::Application& app) {
  const engine::Engine& e = app.engine();
  if (e.ActiveSceneName() != "Menu" || !e.ActiveSceneStarted()) return false;
  const engine::GameObject* screen = e.Find("MenuScreen");
  return screen && screen->activeInHierarchy();
}

// A fresh launch, the consent question answered as a returning player's profile has it, frames
// as fast as they run until the menu takes taps.
void RunToMenu(flow::Application& app) {
  app.prefs().SetInt(ads::kUserConsentKey, ads::kConsentPersonalised);
  for (int i = 0; i < kMaxFrames && !MenuReady(app); ++i) app.Frame(kFrameSeconds);
  if (!MenuReady(app)) throw std::runtime_error("the menu never came up");
}

// The level chosen as the menu's Play button chooses it, then its scene loaded and started.
void EnterLevel(flow::Application& app, const std::string& scene, int story, int level) {
  app.prefs().SetInt(StaticKey::LastStoryIndex, story);
  app.prefs().SetInt(CompositeKey::LastLevelIndex(story), level);
  app.prefs().SetInt(StaticKey::LevelToPlay, level + 1);
  engine::Engine& e = app.engine();
  e.LoadScene(scene);
  app.Frame(kFrameSeconds);
  for (int i = 0; i < kMaxFrames && !(e.ActiveSceneName() == scene && e.ActiveSceneStarted()); ++i) app.Frame(kFrameSeconds);
  if (!e.FindBehaviour<GameController>()) throw std::runtime_error("no level is being played in " + scene);
}

// A level clock far out, so a benchmark's frames all fall inside the level however long it
// times them (a shipped level lasts a minute or so).
void KeepPlaying(flow::Application& app) { app.engine().FindBehaviour<GameController>()->levelTime = 1e9f; }

// The level's clock runs: no end screen has stopped it.
bool LevelPlaying(flow::Application& app) {
  return app.engine().FindBehaviour<GameController>() && app.engine().timeScale() == 1.0f;
}

// A content folder of one scene with one object: what a frame and a launch cost without the game.
class BareContent {
 public:
  BareContent() {
    WriteText(folder_.path() / "game.json", R"({"firstScene": "Start", "applicationId": "games.strikeline.bench"})");
    fs::copy_file(bench::ShippedContent() / "controls.json", folder_.path() / "controls.json");
    WriteText(folder_.path() / "scenes" / "Start.json", R"({"objects": [{"name": "Canvas"}]})");
  }
  const fs::path& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
};

// The anchor of every frame benchmark: one application frame of the bare content.
double BareFrameNs(bool engine_only) {
  BareContent content;
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), content.path());
  for (int i = 0; i < 60; ++i) app->Frame(kFrameSeconds);
  if (engine_only) return bench::AnchorNanoseconds([&] { app->engine().Step(kFrameSeconds); }, 20000);
  return bench::AnchorNanoseconds([&] { app->Frame(kFrameSeconds); }, 20000);
}

// The shipped content with story 0's largest level grown to `enemies` enemies: its own, then
// copies of them beside the originals. Everything but the scenes is the shipped files.
class PaddedContent {
 public:
  explicit PaddedContent(int enemies) {
    const fs::path shipped = bench::ShippedContent();
    for (const auto& entry : fs::directory_iterator(shipped)) {
      const fs::path to = folder_.path() / entry.path().filename();
      if (entry.path().filename() == "scenes") continue;
      if (entry.is_directory()) fs::create_directory_symlink(fs::canonical(entry.path()), to);
      else fs::copy_file(entry.path(), to);
    }
    fs::create_directory(folder_.path() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
      fs::copy_file(entry.path(), folder_.path() / "scenes" / entry.path().filename());
    const fs::path story = folder_.path() / "scenes" / (std::string(kStoryScene) + ".json");
    Json scene = Json::parse(ReadText(story));
    Json* roster = nullptr;
    for (Json& root : scene["objects"])
      if (root["name"] == "AllLevels")
        for (Json& child : root["children"][kLargestLevel + 1]["children"])
          if (child["name"] == "LevelEnemy") roster = &child["children"];
    if (!roster || roster->empty()) throw std::runtime_error("no LevelEnemy in the largest level");
    const std::size_t own = roster->size();
    for (std::size_t i = own; i < static_cast<std::size_t>(enemies); ++i) {
      Json copy = (*roster)[i % own];
      copy["name"] = "Extra" + std::to_string(i);
      if (copy.contains("transform") && copy["transform"].contains("position"))
        copy["transform"]["position"][0] = copy["transform"]["position"][0].get<double>() + 1.5 * static_cast<double>(i / own);
      roster->push_back(std::move(copy));
    }
    fs::remove(story);
    WriteText(story, scene.dump());
  }
  const fs::path& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
};

void ReportLevel(benchmark::State& state, flow::Application& app) {
  const auto* controller = app.engine().FindBehaviour<GameController>();
  state.counters["enemies"] = controller ? static_cast<double>(controller->LevelEnemies().size()) : 0;
  state.counters["playing"] = LevelPlaying(app) ? 1 : 0;  // 0: the level ended inside the timed frames
}

// ---------------------------------------------------------------------------------------------

// Target: under 20 us. The engine's step only: the game's behaviours and the engine under them.
void BM_GameMenuFrame(benchmark::State& state) {
  const double anchor = BareFrameNs(true);
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), bench::ShippedContent());
  RunToMenu(*app);
  for (int i = 0; i < 120; ++i) app->Frame(kFrameSeconds);  // the menu's delayed refreshes have run
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) app->engine().Step(kFrameSeconds);
  ratio.Report(state);
}
BENCHMARK(BM_GameMenuFrame);

// A level as a player plays it: story 0's largest level grown to 30 enemies, the bot at the
// controls every frame (its decision is part of the frame, as a player's hand is), every enemy
// alerted and fighting before the timing starts. Nobody dies: the enemies and the player are
// given health enough for any run, and the clock is set far out.
class PlayedLevel {
 public:
  static constexpr int kEnemies = 30;
  static constexpr int kMostWarmUpFrames = 3600;

  PlayedLevel()
      : content_(kEnemies), app_(bench::LaunchGame(profile_.path(), content_.path())), hands_(app_->engine(), app_->input()), pilot_(5) {
    RunToMenu(*app_);
    EnterLevel(*app_, kStoryScene, kStory, kLargestLevel);
    KeepPlaying(*app_);
    engine::Engine& e = app_->engine();
    world_ = e.FindBehaviour<level::LevelWorld>();
    for (int i = 0; i < 10 && world_ && !world_->Ready(); ++i) app_->Frame(kFrameSeconds);
    if (!world_ || !world_->Ready() || world_->enemies().size() != kEnemies) throw std::runtime_error("the padded level did not start");
    if (auto* vitals = e.FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e12f;
    SetEnemyHealth(1e12f);
    Frame();
    // A hurt alerts an enemy wherever it stands: each is hurt once, so that all of them fight.
    SetEnemyHealth(0.5e12f);
    for (int i = 0; i < kMostWarmUpFrames && Alerted() < kEnemies; ++i) Frame();
  }

  // An application frame with the bot's decisions given as a player's input events, as
  // `strikeline --bot` plays.
  void Frame() {
    hands_.Give(pilot_.Decide(*world_));
    app_->Frame(kFrameSeconds);
  }
  // The engine's step alone, the decisions handed straight to the world.
  void Step() {
    world_->SetControls(pilot_.Decide(*world_));
    app_->engine().Step(kFrameSeconds);
  }
  int Alerted() const {
    int n = 0;
    for (const level::EnemyBody& body : world_->enemies()) n += body.brain.alerted() ? 1 : 0;
    return n;
  }
  void Report(benchmark::State& state) {
    ReportLevel(state, *app_);
    state.counters["alerted"] = Alerted();
    state.counters["shots"] = world_->shotsFired;
  }
  flow::Application& app() { return *app_; }

 private:
  void SetEnemyHealth(float health) {
    for (const level::EnemyBody& body : world_->enemies())
      if (auto* vitals = body.object.get() ? enemyai::EnemyVitals::Of(*body.object.get()) : nullptr) vitals->health = health;
  }

  PaddedContent content_;
  ScratchFolder profile_;
  std::unique_ptr<flow::Application> app_;
  flow::BotHands hands_;
  level::LevelWorld* world_ = nullptr;
  level::BotPilot pilot_;
};

// Target: under 50 us. The engine's step of the level as played (above): the level controller's
// HUD and clock, the world moving the player, the 30 enemies' senses, paths, brains and fire,
// and the bot's decision before it.
void BM_GameLevelFrame30Enemies(benchmark::State& state) {
  const double anchor = BareFrameNs(true);
  PlayedLevel level;
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) level.Step();
  ratio.Report(state);
  level.Report(state);
}
BENCHMARK(BM_GameLevelFrame30Enemies)->Iterations(6000);

// The same scene with nobody at the controls: the level's world returns before the enemies
// think, so this is the HUD, the clock and the engine's pass over the scene.
void BM_GameLevelFrame30EnemiesIdle(benchmark::State& state) {
  const double anchor = BareFrameNs(true);
  PaddedContent content(30);
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), content.path());
  RunToMenu(*app);
  EnterLevel(*app, kStoryScene, kStory, kLargestLevel);
  KeepPlaying(*app);
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) app->engine().Step(kFrameSeconds);
  ratio.Report(state);
  ReportLevel(state, *app);
}
BENCHMARK(BM_GameLevelFrame30EnemiesIdle)->Iterations(6000);

// Target: at least 70,000 frames a second on one core. The whole application's frame (engine,
// sound mix, simulated ad network) in the level as played.
void BM_GameApplicationFramesInLevel(benchmark::State& state) {
  const double anchor = BareFrameNs(false);
  PlayedLevel level;
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) level.Frame();
  ratio.Report(state);
  state.SetItemsProcessed(state.iterations());  // items_per_second: frames per second
  level.Report(state);
}
BENCHMARK(BM_GameApplicationFramesInLevel)->Iterations(12000);

// Target: at least 20,000 frames a second on one core. The same with the 3D view drawn into
// memory every frame at the size given, as a learning agent's observation: the shipped
// pictures, the eye, the enemies and the weapon in hand.
void BM_GameApplicationFramesInLevelWithView(benchmark::State& state) {
  const double anchor = BareFrameNs(false);
  PlayedLevel level;
  engine::Engine& e = level.app().engine();
  flow::WorldScreen screen;
  screen.SetPictures(render::LoadWorldPictures(e.ContentFolder(), [](const std::string&) {}));
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    level.Frame();
    const world::FrameBuffer* view = screen.Draw(e, width, height);
    benchmark::DoNotOptimize(view);
  }
  ratio.Report(state);
  state.SetItemsProcessed(state.iterations());
  level.Report(state);
}
BENCHMARK(BM_GameApplicationFramesInLevelWithView)->Args({160, 120})->Iterations(6000);

// The shipped largest level (13 enemies) with nobody at the controls, the clock set far out.
void BM_GameApplicationFramesInLevelIdle(benchmark::State& state) {
  const double anchor = BareFrameNs(false);
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), bench::ShippedContent());
  RunToMenu(*app);
  EnterLevel(*app, kStoryScene, kStory, kLargestLevel);
  KeepPlaying(*app);
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) app->Frame(kFrameSeconds);
  ratio.Report(state);
  state.SetItemsProcessed(state.iterations());
  ReportLevel(state, *app);
}
BENCHMARK(BM_GameApplicationFramesInLevelIdle)->Iterations(12000);

// Target: at least 1,000 game seconds per wall second. One iteration is a whole level as the bot
// plays it: from the menu through the story screen's Play into story 0's first level, played to
// its end screen, and back to the menu (both scene loads and the end screen's waits included).
// Game seconds are the frames' own time, 1/60 s each, as a player would have spent them.
void BM_GameHeadlessPlaySpeed(benchmark::State& state) {
  const double anchor = BareFrameNs(false);
  ScratchFolder profile;
  flow::LaunchOptions options;
  options.profile = profile.path();
  options.content = bench::ShippedContent();
  options.seed = 1;
  options.log = [](const std::string&) {};
  std::string error;
  auto game = flow::BotGame::Start(std::move(options), &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  const engine::Engine& e = game->app().engine();
  const std::uint64_t first_frame = e.frame();
  const double first_second = e.realTime();
  int won = 0;
  std::uint32_t seed = 1;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto result = game->Play(0, 0, seed++, &error);
    if (!result) {
      state.SkipWithError(error.c_str());
      return;
    }
    won += result->won ? 1 : 0;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const double game_seconds = e.realTime() - first_second;
  const double frames = static_cast<double>(e.frame() - first_frame);
  state.counters["game_s_per_level"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = game_seconds / wall.count();
  state.counters["won"] = won;
  state.counters["anchor_us"] = anchor / 1e3;
  state.counters["x_anchor"] = wall.count() * 1e9 / frames / anchor;  // per frame
}
BENCHMARK(BM_GameHeadlessPlaySpeed)->Unit(benchmark::kMillisecond);

// One iteration is a whole level with nobody at the controls: story 0 level 1 loaded (as a
// restart loads it), then frames of 1/60 s until its 60 s run out and the failure screen stops
// the clock.
void BM_GameHeadlessPlaySpeedIdle(benchmark::State& state) {
  const double anchor = BareFrameNs(false);
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), bench::ShippedContent());
  RunToMenu(*app);
  engine::Engine& e = app->engine();
  double game_seconds = 0;
  std::int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    EnterLevel(*app, kStoryScene, kStory, 0);
    const double began = e.time();
    // The end screens stop the clock; looking for the controller every frame would cost more
    // than the frame.
    for (int i = 0; i < kMaxFrames && e.timeScale() == 1.0f; ++i, ++frames) app->Frame(kFrameSeconds);
    game_seconds += e.time() - began;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  state.counters["game_s_per_level"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = game_seconds / wall.count();
  state.counters["anchor_us"] = anchor / 1e3;
  state.counters["x_anchor"] = wall.count() * 1e9 / static_cast<double>(frames) / anchor;  // per frame
}
BENCHMARK(BM_GameHeadlessPlaySpeedIdle)->Unit(benchmark::kMillisecond);

// Target: under 200 ms. A first launch on a fresh profile to the menu's first frame that takes
// taps: the splash's and the loading scene's waits run on the game clock, frames as fast as
// they go. Making and removing the profile folder and quitting are not timed.
void BM_GameLaunchToMenu(benchmark::State& state) {
  BareContent bare;
  double best_anchor = 1e300;
  for (int batch = 0; batch < 5; ++batch) {
    ScratchFolder profile;
    const auto start = std::chrono::steady_clock::now();
    auto app = bench::LaunchGame(profile.path() / "p", bare.path());
    app->Frame(kFrameSeconds);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best_anchor = std::min(best_anchor, took.count());
  }
  double timed_ns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto profile = std::make_unique<ScratchFolder>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto app = bench::LaunchGame(profile->path() / "p", bench::ShippedContent());
    RunToMenu(*app);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    timed_ns += took.count();
    state.PauseTiming();
    app.reset();
    profile.reset();
    state.ResumeTiming();
  }
  state.counters["anchor_us"] = best_anchor / 1e3;
  state.counters["x_anchor"] = timed_ns / static_cast<double>(state.iterations()) / best_anchor;
}
BENCHMARK(BM_GameLaunchToMenu)->Unit(benchmark::kMillisecond);

// Target: under 100 ms. The largest story scene loaded over itself, as a restart loads it: the
// file read and built, the old scene torn down, the new one created and its first frame run.
void BM_GameLoadStoryScene(benchmark::State& state) {
  const std::string text = ReadText(bench::ShippedContent() / "scenes" / (std::string(kLargestStoryScene) + ".json"));
  const double anchor = bench::AnchorNanoseconds([&] { benchmark::DoNotOptimize(Json::parse(text)); }, 20);
  ScratchFolder profile;
  auto app = bench::LaunchGame(profile.path(), bench::ShippedContent());
  RunToMenu(*app);
  EnterLevel(*app, kLargestStoryScene, 2, 0);
  engine::Engine& e = app->engine();
  const AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    e.LoadScene(kLargestStoryScene);
    app->Frame(kFrameSeconds);
  }
  ratio.Report(state);
  if (!e.ActiveSceneStarted() || e.ActiveSceneName() != kLargestStoryScene) state.SkipWithError("the scene did not load");
}
BENCHMARK(BM_GameLoadStoryScene)->Unit(benchmark::kMillisecond);

// Runs the game's own executable with `args`, its standard output dropped and its standard error
// kept in `err_file`; the wall time from the start to its end, or a negative figure when it could
// not run or failed.
double RunGameProcess(const std::vector<std::string>& args, const fs::path& err_file) {
  std::vector<char*> argv;
  std::string binary = STRIKELINE_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Target: at least 1,000 game seconds per wall second. The whole `strikeline --bot 20` process
// (start-up, launch, menus, 20 levels with their scene loads, exit), timed from outside; its
// game seconds are the frames' own time, read from the speed line it writes to standard error.
// Anchor: the same executable started and ended with `--help`.
void BM_GameBotProcess(benchmark::State& state) {
  ScratchFolder scratch;
  const fs::path err_file = scratch.path() / "err.txt";
  double anchor = 1e300;
  for (int i = 0; i < 5; ++i) anchor = std::min(anchor, RunGameProcess({"--help"}, err_file));
  const std::string levels = std::to_string(state.range(0));
  double wall = 0, game_seconds = 0;
  for (auto _ : state) {
    const double took = RunGameProcess({"--bot", levels, "--seed", "1"}, err_file);
    double frames = 0, seconds = 0;
    const std::string err = ReadText(err_file);
    const auto at = err.find("speed: ");
    if (took < 0 || at == std::string::npos || std::sscanf(err.c_str() + at, "speed: %lf frames, %lf game seconds", &frames, &seconds) != 2) {
      state.SkipWithError(("the bot's run failed: " + err).c_str());
      return;
    }
    wall += took;
    game_seconds += seconds;
  }
  state.counters["game_s_per_wall_s"] = game_seconds / wall;
  state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["anchor_us"] = anchor * 1e6;
  state.counters["x_anchor"] = wall / static_cast<double>(state.iterations()) / anchor;
}
BENCHMARK(BM_GameBotProcess)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
