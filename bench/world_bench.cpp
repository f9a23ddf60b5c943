// The 3D level under load: the view at 1280 x 720 with 30 enemies in sight (target: at most
// 2 ms on one core, at most 1.5 times the anchor, a fill of the same frame column by column as a
// column-drawing renderer writes it; a memcpy of the frame is reported beside it), and the
// world's own frame with 30 enemies hunting the player as the bot plays, on maps from 32 x 32 to
// 256 x 256 cells (target: the largest at most 1.5 times the smallest, timed in the same run
// as its anchor).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "bench_support.h"
#include "level/bot_pilot.h"
#include "level/level_world.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/engine.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/world/map_writer.h"
#include "platform/world/radar.h"
#include "platform/world/raycast_renderer.h"
#include "support/level_scene.h"

namespace {

constexpr int kEnemyCount = 30;
constexpr double kFrameStep = 1.0 / 60;

// A walled yard of `size` x `size` cells with crate stacks every few cells, and 30 enemies in rows
// ahead of the spawn, all in view, in its first 32 x 32 cells whatever its size.
world::TileMap Yard(int size = 32) {
  world::TileMap map;
  map.width = map.height = size;
  map.walls.assign(static_cast<std::size_t>(size * size), 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      const bool crate = x % 6 == 3 && y % 6 == 3 && y > 6;
      if (edge || crate) map.walls[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(1 + (x + y) % 6);
    }
  map.spawn = {32, 4};
  map.spawnFacing = 0;  // towards +z, down the yard
  for (int i = 0; i < kEnemyCount; ++i) {
    world::MapEnemy e;
    e.kind = world::kEnemyKinds[i % 3];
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
  for (const char* kind : world::kEnemyKinds) {
    set.sprites[std::string("enemy_") + kind] = Pattern(64, 128, 7, true);
    set.sprites[std::string("enemy_") + kind + "_dead"] = Pattern(128, 64, 8, true);
  }
  set.rifleView = Pattern(320, 200, 9, true);
  set.pistolView = Pattern(320, 200, 10, true);
  set.muzzleFlash = Pattern(128, 128, 11, true);
  set.hitMarker = Pattern(64, 64, 12, true);
  return set;
}

// The anchors of the view: the same frame written column by column (one value a column, as a
// column-drawing renderer writes its pixels), and copied whole.
double ColumnOrderFillNs(int width, int height) {
  world::FrameBuffer fb(width, height);
  std::uint32_t value = 0;
  return bench::AnchorNanoseconds(
      [&] {
        for (int x = 0; x < width; ++x, ++value)
          for (int y = 0; y < height; ++y) fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = value;
        benchmark::DoNotOptimize(fb.pixels.data());
        benchmark::ClobberMemory();
      },
      20);
}

double FrameCopyNs(int width, int height) {
  const world::FrameBuffer from(width, height);
  world::FrameBuffer to(width, height);
  return bench::AnchorNanoseconds(
      [&] {
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
      },
      50);
}

void RenderView(benchmark::State& state, bool half, bool radar = false) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const double anchor = ColumnOrderFillNs(width, height);
  const double copy = FrameCopyNs(width, height);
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
  world::FrameBuffer fb(width, height);
  world::RaycastRenderer renderer;
  // The HUD's radar as the shipped HUD places it at 1280x720 (180 across, its disc inside the
  // rim), scaled with the frame, painted by a kept painter as the level's screen keeps one.
  const float scale = std::min(static_cast<float>(width) / 1280, static_cast<float>(height) / 720);
  const world::RadarPlacement placement{110 * scale, 90 * scale, 77.4f * scale, 24};
  world::RadarPainter painter;
  std::vector<world::Vec2> enemies;
  for (const world::SpriteView& s : view.sprites) enemies.push_back(s.position);
  float turn = 0;
  const bench::AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    view.yaw = map.spawnFacing + std::sin(turn) * 20;  // sway, so the walls do not repeat
    turn += 0.05f;
    renderer.Render(grid, view, pictures, fb);
    if (radar) painter.Paint(fb, placement, view.eye, view.yaw, view.fieldOfView, enemies);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
  ratio.Report(state);
  state.counters["copy_us"] = copy / 1e3;
}

void BM_WorldView_30Enemies(benchmark::State& state) { RenderView(state, false); }
// Against the line above, in the same run: what the radar over the view costs.
void BM_WorldView_30Enemies_WithRadar(benchmark::State& state) { RenderView(state, false, true); }
void BM_WorldView_30Enemies_LowGraphics(benchmark::State& state) { RenderView(state, true); }
BENCHMARK(BM_WorldView_30Enemies)->Args({1280, 720})->Args({640, 360})->Args({160, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldView_30Enemies_WithRadar)->Args({1280, 720})->Args({160, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldView_30Enemies_LowGraphics)->Args({1280, 720})->Unit(benchmark::kMillisecond);

// The radar alone at the 160x120 view's size with 30 enemies in two crowds, their dots over one
// another, as a fight at a door puts them (the played level's radar looks like this); against
// the same radar with nobody on it, in the same run. The argument: 1 paints the dots two rows
// at a time where the processor can, 0 a row at a time.
void BM_WorldRadarCrowd(benchmark::State& state) {
  world::FrameBuffer fb(160, 120);
  const world::RadarPlacement placement{13.75f, 37.5f, 9.675f, 30};
  const world::Vec2 player{10, 10};
  std::vector<world::Vec2> enemies;
  for (int i = 0; i < kEnemyCount; ++i) {
    const float jitter = static_cast<float>(i % 7) * 0.4f;
    enemies.push_back(i % 3 == 0 ? world::Vec2{17, 2} : world::Vec2{12 + jitter, 18 + jitter * 0.5f});
  }
  world::RadarPainter painter;
  painter.UseWideLanes(state.range(0) != 0);
  const std::vector<world::Vec2> nobody;
  const double anchor = bench::AnchorNanoseconds(
      [&] {
        painter.Paint(fb, placement, player, 0, 66, nobody);
        benchmark::DoNotOptimize(fb.pixels.data());
      },
      2000);
  const bench::AgainstAnchor ratio(anchor);
  for (auto _ : state) {
    painter.Paint(fb, placement, player, 0, 66, enemies);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
  ratio.Report(state);
}
BENCHMARK(BM_WorldRadarCrowd)->Arg(0)->Arg(1);

// A practice scene on the yard of `size` cells: the world's movement, aiming, shots, 30 alerted
// enemies' senses, paths, brains and fire, with the bot at the controls. Nobody dies.
class PracticeYard {
 public:
  explicit PracticeYard(int size) : pilot_(5) {
    std::filesystem::create_directories(folder_.path() / "maps");
    const world::TileMap map = Yard(size);
    std::ofstream(folder_.path() / "maps" / "yard.tmj") << world::WriteMap(map);
    engine::EngineConfig config;
    config.content = folder_.path();
    config.seed = 3;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->AddSceneText("Yard", level::PracticeSceneText(map, "maps/yard.tmj"));
    engine_->LoadScene("Yard");
    engine_->Step(kFrameStep);
    engine_->Step(kFrameStep);
    world_ = engine_->FindBehaviour<level::LevelWorld>();
    if (!world_ || !world_->Ready()) throw std::runtime_error("the yard did not load");
    engine_->Prefs().SetInt("AutoFireOnOff", 0);
    if (auto* vitals = engine_->FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e12f;
    for (const level::EnemyBody& body : world_->enemies())
      if (auto* vitals = body.object.get() ? enemyai::EnemyVitals::Of(*body.object.get()) : nullptr) vitals->health = 1e12f;
    for (int i = 0; i < 3600 && Alerted() < kEnemyCount; ++i) Frame();
  }
  void Frame() {
    world_->SetControls(pilot_.Decide(*world_));
    engine_->Step(kFrameStep);
  }
  int Alerted() const {
    int n = 0;
    for (const level::EnemyBody& body : world_->enemies()) n += body.brain.alerted() ? 1 : 0;
    return n;
  }
  const level::LevelWorld& world() const { return *world_; }

 private:
  bench::ScratchFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  level::LevelWorld* world_ = nullptr;
  level::BotPilot pilot_;
};

void BM_WorldGameFrame_30Enemies_MapSize(benchmark::State& state) {
  double anchor = 0;
  {
    PracticeYard small(32);
    anchor = bench::AnchorNanoseconds([&] { small.Frame(); }, 600);
  }
  PracticeYard yard(static_cast<int>(state.range(0)));
  const bench::AgainstAnchor ratio(anchor);
  for (auto _ : state) yard.Frame();
  ratio.Report(state);
  state.counters["alerted"] = yard.Alerted();
  state.counters["shots"] = yard.world().shotsFired;
}
BENCHMARK(BM_WorldGameFrame_30Enemies_MapSize)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
