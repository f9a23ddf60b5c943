// The 3D level under load: the view at 1280 x 720 with 30 enemies in sight (the target is
// under 4 ms a frame on one core), and one frame of the game with 30 enemies hunting the
// player (under 16.7 ms holds 60 frames per second): the world alone in a practice scene, and
// the whole application in a shipped story scene whose first level holds 30 enemies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "flow/bot_run.h"
#include "platform/paths.h"
#include "level/bot_pilot.h"
#include "level/game_controller.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/world/map_writer.h"
#include "platform/world/radar.h"
#include "platform/world/raycast_renderer.h"
#include "support/level_scene.h"
#include "level/level_world.h"

namespace {

constexpr int kEnemies = 30;

// A 32 x 32 yard walled round, with crate stacks every few cells and 30 enemies in rows ahead of
// the spawn, all in view.
world::TileMap Yard() {
  world::TileMap map;
  map.width = map.height = 32;
  map.walls.assign(32 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
      const bool crate = x % 6 == 3 && y % 6 == 3 && y > 6;
      if (edge || crate) map.walls[static_cast<std::size_t>(y * 32 + x)] = static_cast<std::uint8_t>(1 + (x + y) % 6);
    }
  map.spawn = {32, 4};
  map.spawnFacing = 0;  // towards +z, down the yard
  const char* kinds[] = {"rifleman", "heavy", "officer"};
  for (int i = 0; i < kEnemies; ++i) {
    world::MapEnemy e;
    e.kind = kinds[i % 3];
    e.position = {16 + static_cast<float>(i % 10) * 3.3f, 20 + static_cast<float>(i / 10) * 9.0f};
    e.facing = 180;
    map.enemies.push_back(e);
  }
  return map;
}

world::Picture Pattern(int w, int h, int seed, bool cutout) {
  world::Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto v = static_cast<std::uint8_t>((x * 7 + y * 13 + seed * 31) & 0xFF);
      const bool clear = cutout && (x < w / 5 || x > w - w / 5);
      p.pixels[static_cast<std::size_t>(y * w + x)] = world::Picture::Pack(v, static_cast<std::uint8_t>(255 - v), 90, clear ? 0 : 255);
    }
  return p;
}

world::PictureSet Pictures() {
  world::PictureSet set;
  for (int i = 0; i < world::kWallTextureCount; ++i) set.walls[static_cast<std::size_t>(i)] = Pattern(64, 64, i, false);
  for (const char* kind : {"rifleman", "heavy", "officer"}) {
    set.sprites[std::string("enemy_") + kind] = Pattern(64, 128, 7, true);
    set.sprites[std::string("enemy_") + kind + "_dead"] = Pattern(128, 64, 8, true);
  }
  set.rifleView = Pattern(320, 200, 9, true);
  set.pistolView = Pattern(320, 200, 10, true);
  set.muzzleFlash = Pattern(128, 128, 11, true);
  set.hitMarker = Pattern(64, 64, 12, true);
  return set;
}

void RenderView(benchmark::State& state, bool half, bool radar = false) {
  const world::TileMap map = Yard();
  const world::Grid grid = world::Grid::FromMap(map);
  const world::PictureSet pictures = Pictures();
  world::View view;
  view.eye = map.spawn;
  view.yaw = map.spawnFacing;
  view.eyeHeight = 1.1f;
  view.weapon = world::HeldWeapon::Rifle;
  view.muzzleFlash = true;
  view.hitMarker = true;
  view.halfResolution = half;
  for (const world::MapEnemy& e : map.enemies) view.sprites.push_back({e.position, 1.8f, 0.45f, "enemy_" + e.kind});
  world::FrameBuffer fb(1280, 720);
  world::RaycastRenderer renderer;
  float turn = 0;
  for (auto _ : state) {
    view.yaw = map.spawnFacing + std::sin(turn) * 20;  // sway, so the walls do not repeat
    turn += 0.05f;
    renderer.Render(grid, view, pictures, fb);
    if (radar) {
      // The HUD's radar as the shipped HUD places it (180 across, its disc inside the rim).
      std::vector<world::Vec2> enemies;
      for (const world::SpriteView& s : view.sprites) enemies.push_back(s.position);
      world::DrawRadar(fb, {110, 90, 77.4f, 24}, view.eye, view.yaw, view.fieldOfView, enemies);
    }
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}

void BM_WorldView_1280x720_30Enemies(benchmark::State& state) { RenderView(state, false); }
// Against the line above, in the same run: what the radar over the view costs.
void BM_WorldView_1280x720_30Enemies_WithRadar(benchmark::State& state) { RenderView(state, false, true); }
BENCHMARK(BM_WorldView_1280x720_30Enemies_WithRadar)->Unit(benchmark::kMillisecond);
void BM_WorldView_1280x720_30Enemies_LowGraphics(benchmark::State& state) { RenderView(state, true); }
BENCHMARK(BM_WorldView_1280x720_30Enemies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldView_1280x720_30Enemies_LowGraphics)->Unit(benchmark::kMillisecond);

// One game frame (the engine's step: the world's movement, aiming, enemy senses and brains,
// enemy fire) with the player walking and shooting among 30 alerted enemies.
void BM_WorldGameFrame_30Enemies(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "strikeline-world-bench";
  std::filesystem::create_directories(folder / "maps");
  const world::TileMap map = Yard();
  std::ofstream(folder / "maps" / "yard.tmj") << world::WriteMap(map);
  engine::EngineConfig config;
  config.content = folder;
  config.seed = 3;
  engine::Engine e(config);
  e.AddSceneText("Yard", level::PracticeSceneText(map, "maps/yard.tmj"));
  e.LoadScene("Yard");
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);
  auto* world = e.FindBehaviour<level::LevelWorld>();
  if (!world || !world->Ready()) {
    state.SkipWithError("the yard did not load");
    return;
  }
  e.Prefs().SetInt("AutoFireOnOff", 0);
  // The player must outlive the run, so that the enemies keep hunting and shooting.
  if (auto* vitals = e.FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e9f;
  int frame = 0;
  for (auto _ : state) {
    world::PlayerControls c;
    c.forward = (frame / 120) % 2 ? 1.0f : -1.0f;
    c.lookX = 3;
    c.fire = frame % 3 == 0;
    world->SetControls(c);
    e.Step(1.0 / 60);
    benchmark::DoNotOptimize(world->View());
    ++frame;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WorldGameFrame_30Enemies)->Unit(benchmark::kMillisecond);

// The shipped content with the first level of the first story played on the yard: its map
// and its 30 enemies in the story scene, everything else as shipped (linked, not copied).
std::filesystem::path YardContent(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path shipped = platform::ContentFolder(std::nullopt);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "scenes" && entry.path().filename() != "maps")
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  fs::create_directories(folder / "scenes");
  fs::create_directories(folder / "maps");
  for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
    fs::copy_file(entry.path(), folder / "scenes" / entry.path().filename());
  const world::TileMap map = Yard();
  std::ofstream(folder / "maps" / "yard.tmj") << world::WriteMap(map);
  const fs::path story = folder / "scenes" / "StoryDustwall.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(story));
  for (auto& root : scene["objects"])
    if (root["name"] == "AllLevels") {
      nlohmann::json yard = level::LevelObject(map, "maps/yard.tmj", "Level1");
      yard["active"] = false;
      root["children"][1] = yard;
    }
  std::ofstream(story, std::ios::trunc) << scene.dump();
  return folder;
}

// One frame of the whole game in a story scene: the application's frame (engine step with the
// level controller's HUD and clock, the world, sound and ads) with the bot's controls, among
// 30 enemies that cannot die, hunting a player who cannot die either.
void BM_StoryLevelFrame_30Enemies(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "strikeline-story-bench";
  const auto profile = std::filesystem::temp_directory_path() / "strikeline-story-bench-profile";
  std::filesystem::remove_all(profile);
  {
    flow::LaunchOptions options;
    options.content = YardContent(folder);
    options.profile = profile;
    options.seed = 3;
    std::string error;
    auto game = flow::BotGame::Start(std::move(options), &error);
    if (!game || !game->EnterLevel(0, 0, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Engine& e = game->app().engine();
    auto* world = e.FindBehaviour<level::LevelWorld>();
    auto* controller = e.FindBehaviour<GameController>();
    if (!world || world->enemies().size() != kEnemies || !controller) {
      state.SkipWithError("the yard level did not start with its 30 enemies");
      return;
    }
    controller->levelTime = 1e9f;
    if (auto* vitals = e.FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e9f;
    for (const level::EnemyBody& body : world->enemies())
      if (auto* vitals = body.object.get() ? enemyai::EnemyVitals::Of(*body.object.get()) : nullptr) vitals->health = 1e9f;
    level::BotPilot pilot(5);
    for (auto _ : state) {
      world->SetControls(pilot.Decide(*world));
      game->Frame();
    }
    state.counters["shots"] = world->shotsFired;
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(profile);
}
BENCHMARK(BM_StoryLevelFrame_30Enemies)->Unit(benchmark::kMillisecond);

}  // namespace
