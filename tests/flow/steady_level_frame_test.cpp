// A level frame as played allocates nothing once the level is under way: the bot at the
// controls, enemies hunting and shooting, the player shooting back, the sound mixed and the 3D
// view drawn into memory every frame (as `--bot N --view WxH` draws it). Nobody dies and the
// player has no grenades, so every frame is an ordinary one: a death, an explosion, an end
// screen, a scene change or the first read of a clip may allocate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/bot_hands.h"
#include "flow/bot_run.h"
#include "level/bot_pilot.h"
#include "level/level_world.h"
#include "flow/world_screen.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/render/world_pictures.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/sound/clip_library.h"
#include "support/allocation_counter.h"
#include "support/temp_folder.h"

namespace {

const std::filesystem::path kContentFolder = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content";

TEST(SteadyLevelFrame, AllocatesNothing) {
  test_support::TempFolder profile;
  flow::LaunchOptions options;
  options.content = kContentFolder;
  options.profile = profile.path();
  options.seed = 11;
  std::string error;
  auto game = flow::BotGame::Start(std::move(options), &error);
  ASSERT_TRUE(game) << error;
  ASSERT_TRUE(game->EnterLevel(1, 0, &error)) << error;
  engine::Engine& e = game->app().engine();
  level::LevelWorld* world = e.FindBehaviour<level::LevelWorld>();
  ASSERT_NE(world, nullptr);
  if (auto* vitals = e.FindBehaviour<shooter::RigVitals>()) vitals->currentHealth = vitals->maximumHealth = 1e12f;
  const auto rig = world->Rig();
  ASSERT_TRUE(rig && rig->rack);
  if (shooter::WeaponSlot* grenades = rig->rack->Slot(shooter::WeaponRack::kGrenadeSlot)) grenades->reserveAmmo = 0;
  for (const level::EnemyBody& body : world->enemies())
    if (auto* vitals = body.object.get() ? enemyai::EnemyVitals::Of(*body.object.get()) : nullptr) vitals->health = 1e12f;
  flow::WorldScreen screen;
  screen.SetPictures(render::LoadWorldPictures(kContentFolder, [](const std::string&) {}));
  level::BotPilot pilot(7);
  flow::BotHands hands(e, game->app().input());  // as the bot plays: its decisions as input events
  const auto frame = [&] {
    hands.Give(pilot.Decide(*world));
    game->Frame();
    ASSERT_NE(screen.Draw(e, 160, 120), nullptr);
  };
  for (int i = 0; i < 600; ++i) frame();  // under way: buffers grown, the enemies alerted
  // Every clip read once, as after the first shot of each weapon: reading one is a load.
  auto* clips = e.services().Get<sound::ClipLibrary>();
  ASSERT_NE(clips, nullptr);
  for (const auto& file : std::filesystem::directory_iterator(kContentFolder / "audio"))
    if (file.path().extension() == ".wav") {
      ASSERT_TRUE(clips->Load(file.path().stem().string()).ok()) << file.path();
    }
  const int shots_before = world->shotsFired;
  for (int i = 0; i < 600; ++i) {
    const long before = test_support::AllocationCount();
    frame();
    const long during = test_support::AllocationCount() - before;
    ASSERT_EQ(during, 0) << "frame " << i << " allocated " << during << " times";
  }
  EXPECT_GT(world->shotsFired, shots_before);  // the frames counted had shots in them
}

}  // namespace
