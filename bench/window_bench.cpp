// The shipped menu screens drawn from a fresh profile, one benchmark each (the busiest must stay
// under 2 ms a frame), and a whole frame of the game as the window runs it, drawn by the software renderer at 1280x720:
// the application's step (engine, level, services), the level's world, its 3D view and the HUD
// over it. The level is the first of the first story, played on the largest shipped map with
// 30 enemies spread over it, all hunting the player (target: at most 5 ms, a third of a 60th
// of a second).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench_support.h"
#include "flow/application.h"
#include "flow/bot_hands.h"
#include "flow/frame_capture.h"
#include "support/level_scene.h"
#include "support/temp_folder.h"
#include "level/level_world.h"
#include "platform/automation/automation_driver.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/world/map_loader.h"
#include "platform/world/map_writer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kEnemies = 30;
const fs::path kSource = STRIKELINE_SOURCE_DIR;

using ScratchFolder = test_support::TempFolder;

// The shipped map with its enemies replaced by `count` of them, one every few open cells.
world::TileMap Crowded(world::TileMap map, int count) {
  std::vector<world::Vec2> open;
  for (int y = 1; y + 1 < map.height; ++y)
    for (int x = 1; x + 1 < map.width; ++x)
      if (map.walls[static_cast<std::size_t>(y * map.width + x)] == 0)
        open.push_back({(static_cast<float>(x) + 0.5f) * world::kCellSize, (static_cast<float>(y) + 0.5f) * world::kCellSize});
  map.enemies.clear();
  const std::size_t step = std::max<std::size_t>(1, open.size() / static_cast<std::size_t>(count));
  for (int i = 0; i < count && static_cast<std::size_t>(i) * step < open.size(); ++i) {
    world::MapEnemy e;
    e.kind = world::kEnemyKinds[i % 3];
    e.position = open[static_cast<std::size_t>(i) * step];
    e.facing = 180;
    map.enemies.push_back(e);
  }
  return map;
}

// The shipped content with the first story's first level played on the crowded map.
bool WriteContent(const fs::path& folder, std::string* error) {
  fs::copy(kSource / "content", folder, fs::copy_options::recursive);
  const world::MapLoad load = world::LoadMapFile(folder / "maps" / "story2_level10.tmj");
  if (!load.map) {
    *error = "the shipped map cannot be read";
    return false;
  }
  const world::TileMap map = Crowded(*load.map, kEnemies);
  std::ofstream(folder / "maps" / "crowded.tmj") << world::WriteMap(map);
  const fs::path scene_file = folder / "scenes" / "StoryDustwall.json";
  Json scene = Json::parse(std::ifstream(scene_file));
  for (Json& root : scene["objects"])
    if (root.value("name", "") == "AllLevels") {
      Json level = level::LevelObject(map, "maps/crowded.tmj", "Level1");
      level["active"] = false;
      root["children"][1] = level;
    }
  std::ofstream(scene_file) << scene.dump();
  return true;
}

// The anchor of the whole frame: one full-screen picture blitted onto another by SDL, the least
// a frame that shows the 3D view under its HUD does.
double FullScreenBlitNs() {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  if (!from || !to) return 0;
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  const double ns = bench::AnchorNanoseconds([&] { SDL_BlitSurface(from, nullptr, to, nullptr); }, 50);
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return ns;
}

// Target: at most 5 ms. Against the full-screen blit above, timed in the same run.
void BM_WholeFrame_Level30Enemies_1280x720_Software(benchmark::State& state) {
  const double anchor = FullScreenBlitNs();
  ScratchFolder scratch;
  std::string error;
  if (scratch.path().empty() || !WriteContent(scratch.path() / "content", &error)) {
    state.SkipWithError(error.empty() ? "no scratch folder" : error.c_str());
    return;
  }
  flow::LaunchOptions options;
  options.content = scratch.path() / "content";
  options.profile = scratch.path() / "profile";
  options.seed = 3;
  options.log = [](const std::string&) {};
  auto app = flow::Application::Launch(options, &error);
  auto capture = app ? flow::FrameCapture::Create(*app, &error) : nullptr;
  if (!capture) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Into the level as a player gets there, by the screenshot script of its HUD.
  automation::AutomationDriver driver(app->engine(), [&capture](double dt) { capture->Frame(dt); });
  app->ExposeTo(driver);
  std::ifstream script(kSource / "examples" / "screens" / "11-level-hud.jsonl");
  std::ostringstream answers;
  driver.Run(script, answers);
  engine::Engine& engine = app->engine();
  const auto* world = engine.FindBehaviour<level::LevelWorld>();
  if (!world || !world->Ready() || world->enemies().size() != kEnemies) {
    state.SkipWithError("the crowded level did not start");
    return;
  }
  // The player must outlive the run, so that the enemies keep hunting and shooting.
  if (auto* vitals = engine.FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e9f;
  int frame = 0;
  flow::BotHands hands(engine, app->input());
  const bench::AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    hands.Give({.forward = (frame / 120) % 2 == 0 ? 1.0f : -1.0f, .lookX = 3, .fire = frame % 3 == 0});
    capture->Frame(1.0 / 60);
    benchmark::DoNotOptimize(capture->Draw().surface()->pixels);
    ++frame;
  }
  ratio.Report(state);
  state.counters["enemies"] = static_cast<double>(world->enemies().size());
}
BENCHMARK(BM_WholeFrame_Level30Enemies_1280x720_Software)->Unit(benchmark::kMillisecond);

// One menu screen as its screenshot script leaves it, drawn over and over; the game does not
// step, so the figure is the drawing alone.
void BM_DrawShippedScreen_1280x720_Software(benchmark::State& state, const char* script_name) {
  ScratchFolder scratch;
  flow::LaunchOptions options;
  options.profile = scratch.path() / "profile";
  options.content = kSource / "content";
  options.log = [](const std::string&) {};
  std::string error;
  auto app = flow::Application::Launch(options, &error);
  auto capture = app ? flow::FrameCapture::Create(*app, &error) : nullptr;
  if (!capture) {
    state.SkipWithError(error.c_str());
    return;
  }
  automation::AutomationDriver driver(app->engine(), [&capture](double dt) { capture->Frame(dt); });
  app->ExposeTo(driver);
  std::ifstream script(kSource / "examples" / "screens" / script_name);
  std::ostringstream answers;
  driver.Run(script, answers);
  capture->Draw();  // pictures read and texts rendered once, as in the first frame of a screen
  for (auto _ : state) benchmark::DoNotOptimize(capture->Draw().surface()->pixels);
}
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, menu, "03-menu.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, stories_and_levels, "04-stories-and-levels.jsonl")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, inventory, "05-inventory.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, store, "06-store.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, quests, "07-quests.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, score, "08-score.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, settings, "09-settings.jsonl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawShippedScreen_1280x720_Software, exit, "10-exit.jsonl")->Unit(benchmark::kMillisecond);

}  // namespace
