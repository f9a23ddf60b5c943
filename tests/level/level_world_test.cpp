#include "level/level_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/explosion.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/world/map_loader.h"
#include "platform/world/map_text.h"
#include "support/level_scene.h"
#include "support/temp_folder.h"
#include "platform/shooter/kit_test_support.h"

namespace {

using world_test::EnemyObject;
using world_test::json;
using world_test::Property;

constexpr double kFrameSeconds = 1.0 / 60;

json Spawn(double cx, double cy, double facing) {
  return {{"id", 1}, {"name", "spawn"}, {"type", "spawn"}, {"point", true}, {"x", cx * 64}, {"y", cy * 64},
          {"properties", json::array({Property("facing", facing)})}};
}

class LevelWorldTest : public ::testing::Test {
 protected:
  // A folder of its own: one named after the test would be shared by every checkout's run of it.
  LevelWorldTest() : e(Config()) {
    // Auto-fire is on in a fresh profile; the tests pull the trigger themselves.
    e.Prefs().SetInt("AutoFireOnOff", 0);
  }

  engine::EngineConfig Config() {
    std::filesystem::create_directories(folder_.path() / "maps");
    engine::EngineConfig c;
    c.content = folder_.path();
    c.seed = 7;
    return c;
  }

  // Writes the map, builds its practice scene with a recording controller, and runs the first
  // frame.
  void Play(const json& map) {
    std::ofstream(folder_.path() / "maps" / "test.tmj") << map.dump();
    const world::MapLoad load = world::ReadMap(map.dump(), "test.tmj");
    ASSERT_TRUE(load.map) << load.problems.front();
    const json extra = json::array(
        {{{"name", "GameController"}, {"behaviours", json::array({{{"type", "KitTestController"}}})}}});
    e.AddSceneText("Level", level::PracticeSceneText(*load.map, "maps/test.tmj", extra));
    e.LoadScene("Level");
    e.Step(kFrameSeconds);
    e.Step(kFrameSeconds);
    ASSERT_NE(World(), nullptr);
    ASSERT_TRUE(World()->Ready());
  }
  void Frames(int n, const world::PlayerControls& c = {}) {
    for (int i = 0; i < n; ++i) {
      World()->SetControls(c);
      e.Step(kFrameSeconds);
    }
  }
  level::LevelWorld* World() { return e.FindBehaviour<level::LevelWorld>(); }
  shooter::PlayerRig Rig() { return *shooter::PlayerRig::Find(e); }
  kit_test::RecordingController& Controller() { return *e.Find("GameController")->Get<kit_test::RecordingController>(); }
  engine::GameObject& Enemy(int i) { return *e.Find("AllLevels")->Child(1)->FindChild("LevelEnemy")->Child(i); }
  float Health(int i) { return Enemy(i).Get<enemyai::EnemyVitals>()->health; }
  // Turns the camera to look down by `degrees` (negative: up).
  void Pitch(float degrees) { Rig().look->object().transform().rotation.x = degrees; }

  test_support::TempFolder folder_;
  engine::Engine e;
};

TEST_F(LevelWorldTest, WalksSprintsAndSlidesAlongWalls) {
  Play(world_test::RoomMap(8, 6, {}, json::array({Spawn(1.5, 1.5, 90)})));  // at (3, 3), facing +x
  Frames(60, {.forward = 1});
  EXPECT_NEAR(World()->PlayerPosition().x, 7, 0.1f);
  // Forward and into the wall on the right (-z for a body facing +x): it slides along.
  Frames(30, {.forward = 1, .strafe = 1});
  EXPECT_NEAR(World()->PlayerPosition().y, 2 + 0.35f, 0.01f);
  EXPECT_GT(World()->PlayerPosition().x, 8.4f);
  const float x = World()->PlayerPosition().x;
  Frames(15, {.forward = 1, .sprint = true});
  EXPECT_NEAR(World()->PlayerPosition().x, std::min(x + 7 * 0.25f, 14 - 0.35f), 0.05f);
  // The paused clock holds the player still.
  e.SetTimeScale(0);
  Frames(30, {.forward = -1});
  EXPECT_NEAR(World()->PlayerPosition().x, std::min(x + 7 * 0.25f, 14 - 0.35f), 0.05f);
}

TEST_F(LevelWorldTest, MouseLookScalesWithLookSensitivity) {
  Play(world_test::RoomMap(8, 6, {}, json::array({Spawn(1.5, 1.5, 90)})));
  Frames(1, {.lookX = 100, .lookY = 50});
  EXPECT_NEAR(World()->PlayerYaw(), 90 + 100 * 0.02f * 5, 1e-3f);
  EXPECT_NEAR(World()->PlayerPitch(), 50 * 0.02f * 5, 1e-3f);
  Rig().look->lookSensitivity = 10;
  Frames(1, {.lookX = -100});
  EXPECT_NEAR(World()->PlayerYaw(), 90 + 10 - 20, 1e-3f);
}

// A look stick is a turning speed; the invert setting turns the vertical look upside down for
// every device; and aim assist helps a stick or a finger aim at an enemy near the crosshair
// while the player aims or moves, never a mouse, never with the setting off.
TEST_F(LevelWorldTest, StickLookInvertAndAimAssist) {
  json objects = json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 5.5, 1.5, "heavy")});
  Play(world_test::RoomMap(8, 6, {}, objects));
  auto& yaw = Rig().look->object().transform().rotation.y;  // 0: the enemy under the crosshair
  yaw = 0;
  const float ahead = World()->PlayerYaw();
  Frames(30, {.stickLookX = 1});  // half a second full over, 30 degrees a second at sensitivity 1
  EXPECT_NEAR(World()->PlayerYaw() - ahead, 0.5f * 30 * 5, 1.0f);

  const float pitch = World()->PlayerPitch();
  Frames(1, {.lookY = 10});
  EXPECT_GT(World()->PlayerPitch(), pitch) << "down is down";
  e.Prefs().SetInt("InvertLook", 1);
  const float inverted = World()->PlayerPitch();
  Frames(1, {.lookY = 10});
  EXPECT_LT(World()->PlayerPitch(), inverted) << "the mouse, inverted";
  Frames(1, {.stickLookY = 1});
  EXPECT_LT(World()->PlayerPitch(), inverted) << "the stick, inverted";
  e.Prefs().SetInt("InvertLook", 0);

  // The crosshair 4 degrees off the enemy.
  const struct {
    const char* what;
    world::PlayerControls controls;
    int setting;
    bool pulled;
  } cases[] = {
      {"a stick aiming", {.stickLookY = 0.01f, .aimAssist = true}, 1, true},
      {"a finger moving the player", {.forward = 0.01f, .aimAssist = true}, 1, true},
      {"the mouse", {.lookY = 0.01f, .aimAssist = false}, 1, false},
      {"the setting off", {.stickLookY = 0.01f, .aimAssist = true}, 0, false},
      {"hands off the controls", {.aimAssist = true}, 1, false},
  };
  for (const auto& c : cases) {
    e.Prefs().SetInt("AimAssist", c.setting);
    yaw = 4;
    Frames(15, c.controls);
    const float off = std::abs(std::remainder(World()->PlayerYaw() - ahead, 360.0f));
    if (c.pulled) EXPECT_LT(off, 3.0f) << c.what;
    else EXPECT_NEAR(off, 4.0f, 0.01f) << c.what;
  }
  // Far off the crosshair, no help at all.
  e.Prefs().SetInt("AimAssist", 1);
  yaw = 30;
  Frames(15, {.stickLookY = 0.01f, .aimAssist = true});
  EXPECT_NEAR(World()->PlayerYaw() - ahead, 30, 0.01f);
}

TEST_F(LevelWorldTest, AHitHighOnTheSpriteIsAHeadShotReportedWithTheWeaponsDistance) {
  json objects = json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 5.5, 1.5, "rifleman")});  // 8 units ahead
  Play(world_test::RoomMap(8, 6, {}, objects));
  Rig().rack->Slot(2)->spread = 0;
  Pitch(std::atan((1.1f - 1.7f) / 8) / world::kDegrees);
  const engine::Vec3 weapon = Rig().rack->Slot(2)->object().WorldPosition();
  const engine::Vec3 enemy = Enemy(0).WorldPosition();
  Frames(1, {.fire = true});
  ASSERT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(Controller().deaths[0].hitBody, "NeckHead");
  EXPECT_EQ(Controller().deaths[0].killBy, "Player");
  EXPECT_NEAR(Controller().deaths[0].distance, engine::Distance(weapon, enemy), 1e-3f);
  EXPECT_EQ(World()->shotsFired, 1);
  EXPECT_EQ(World()->headShots, 1);
  EXPECT_TRUE(World()->View().hitMarker);
  EXPECT_TRUE(World()->View().muzzleFlash);
  // The dead are reported once and shot through: more fire reports nothing more.
  Frames(30, {.fire = true});
  EXPECT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(World()->shotsHit, 1);
}

TEST_F(LevelWorldTest, AHitLowOnTheSpriteTakesTheBodyFactor) {
  json objects = json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 5.5, 1.5, "rifleman")});
  Play(world_test::RoomMap(8, 6, {}, objects));
  Rig().rack->Slot(2)->spread = 0;
  Pitch(std::atan((1.1f - 0.9f) / 8) / world::kDegrees);
  Frames(1, {.fire = true});
  EXPECT_FLOAT_EQ(Health(0), 100 - 34);
  EXPECT_TRUE(Controller().deaths.empty());
  // Aimed over its head: a miss, and the rate of fire still paces the trigger.
  Pitch(std::atan((1.1f - 2.2f) / 8) / world::kDegrees);
  Frames(60, {.fire = true});
  EXPECT_FLOAT_EQ(Health(0), 100 - 34);
  EXPECT_EQ(World()->shotsHit, 1);
  EXPECT_NEAR(World()->shotsFired, 9, 1);
}

TEST_F(LevelWorldTest, EnemiesInSightFightBackThroughTheRigsVitals) {
  json objects = json::array({Spawn(1.5, 1.5, 0), EnemyObject(2, 5.5, 1.5, "heavy")});
  Play(world_test::RoomMap(8, 6, {}, objects));
  Frames(1);
  EXPECT_EQ(World()->enemies()[0].brain.state(), world::EnemyState::Attack);
  Frames(600);
  EXPECT_LT(Rig().vitals->currentHealth, 200);
}

TEST_F(LevelWorldTest, ALeaderAlertsItsFollowersAndNoOneElse) {
  // A wall down column 4 with a gap at the bottom: the player and the leader on the left, the
  // follower and a loner out of sight on the right, far beyond hearing of anything.
  std::vector<std::pair<int, int>> wall;
  for (int y = 1; y < 6; ++y) wall.push_back({4, y});
  json objects = json::array({Spawn(1.5, 1.5, 0), EnemyObject(2, 2.5, 4.5, "officer", "a", true),
                              EnemyObject(3, 6.5, 1.5, "rifleman", "a"), EnemyObject(4, 6.5, 2.5, "rifleman")});
  Play(world_test::RoomMap(9, 8, wall, objects));
  Frames(1);
  EXPECT_TRUE(World()->enemies()[0].brain.alerted());
  Frames(1);
  EXPECT_TRUE(World()->enemies()[1].brain.alerted());
  EXPECT_EQ(World()->enemies()[2].brain.state(), world::EnemyState::Idle);
}

TEST_F(LevelWorldTest, AShotIsHeardNearbyButNotFarAway) {
  std::vector<std::pair<int, int>> wall;
  for (int y = 1; y < 7; ++y) wall.push_back({3, y});
  // Out of sight behind the wall: one 6 units away, one 26.
  json objects = json::array({Spawn(1.5, 1.5, 180), EnemyObject(2, 4.5, 2.5, "rifleman"), EnemyObject(3, 14.5, 1.5, "rifleman")});
  Play(world_test::RoomMap(16, 8, wall, objects));
  Frames(2);
  EXPECT_FALSE(World()->enemies()[0].brain.alerted());
  Frames(1, {.fire = true});
  Frames(1);
  EXPECT_TRUE(World()->enemies()[0].brain.alerted());
  EXPECT_FALSE(World()->enemies()[1].brain.alerted());
}

TEST_F(LevelWorldTest, AGrenadeGoesOffAfterTwoSecondsAndHurtsByDistance) {
  // Thrown east from (3, 3): it lands 8 units on, at (11, 3).
  json objects = json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 5.5, 1.5, "rifleman"),
                              EnemyObject(3, 5.5, 3.5, "heavy"), EnemyObject(4, 14.5, 6.5, "heavy")});
  Play(world_test::RoomMap(16, 10, {}, objects));
  const int before = Rig().rack->Slot(shooter::WeaponRack::kGrenadeSlot)->reserveAmmo;
  Frames(1, {.throwGrenade = true});
  EXPECT_EQ(Rig().rack->Slot(shooter::WeaponRack::kGrenadeSlot)->reserveAmmo, before - 1);
  Frames(112);  // 1.9 s of game clock since the throw
  EXPECT_FLOAT_EQ(Health(0), 100);
  EXPECT_FLOAT_EQ(Health(1), 180);
  // Frame by frame to the blast, with each body's distance from it just before.
  std::vector<float> distance(3);
  int frames = 0;
  while (Health(1) == 180 && frames < 30) {
    for (int i = 0; i < 3; ++i) distance[static_cast<std::size_t>(i)] = engine::Distance(Enemy(i).WorldPosition(), {11, 0, 3});
    Frames(1);
    ++frames;
  }
  // 2 s after the throw: 120 frames, give or take the clock's rounding.
  EXPECT_GE(frames, 7);
  EXPECT_LE(frames, 10);
  // The blast is measured where the bodies stand during the frame; they move by a step at most.
  EXPECT_LE(Health(0), 0);
  EXPECT_NEAR(Health(1), 180 - shooter::Explosion::DamageAt(150, 6, distance[1]), 150.0f / 6 * 0.06f);
  EXPECT_FLOAT_EQ(Health(2), 180);  // beyond the radius
  ASSERT_FALSE(Controller().deaths.empty());
  EXPECT_EQ(Controller().deaths[0].hitBody, "Explosion");
}

// Paused (the scale at 0) or held under an ad, the level gives the mouse back and nothing in it
// moves, whatever the controls say.
TEST_F(LevelWorldTest, AStoppedOrHeldClockFreesTheMouseAndStandsTheLevelStill) {
  Play(world_test::RoomMap(10, 6, {}, json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 7.5, 4.5, "rifleman")})));
  EXPECT_TRUE(World()->WantsMouseCaptured());
  bool held = true;
  e.SetClockHold([&held] { return held; });
  Frames(1);
  EXPECT_FALSE(World()->WantsMouseCaptured());
  const world::Vec2 player = World()->PlayerPosition();
  const engine::Vec3 enemy = Enemy(0).transform().position;
  const double clock = e.time();
  Frames(60, {.forward = 1, .lookX = 40, .fire = true});
  EXPECT_EQ(World()->PlayerPosition().x, player.x);
  EXPECT_EQ(Enemy(0).transform().position, enemy);
  EXPECT_EQ(World()->shotsFired, 0);
  EXPECT_EQ(e.time(), clock);
  EXPECT_EQ(e.timeScale(), 1) << "the hold is not the scale";
  held = false;
  Frames(1);
  EXPECT_TRUE(World()->WantsMouseCaptured());
  e.SetTimeScale(0);
  EXPECT_FALSE(World()->WantsMouseCaptured());
}

TEST_F(LevelWorldTest, AutoFireShootsOnlyWhileAnEnemyIsUnderTheCrosshair) {
  json objects = json::array({Spawn(1.5, 1.5, 90), EnemyObject(2, 5.5, 1.5, "heavy")});
  Play(world_test::RoomMap(8, 6, {}, objects));
  Rig().rack->Slot(2)->spread = 0;
  Frames(10);
  EXPECT_EQ(World()->shotsFired, 0);  // off
  e.Prefs().SetInt("AutoFireOnOff", 1);
  Rig().look->object().transform().rotation.y = 180;  // on, looking away
  Frames(10);
  EXPECT_EQ(World()->shotsFired, 0);
  Rig().look->object().transform().rotation.y = 0;
  Frames(10);
  EXPECT_GT(World()->shotsFired, 0);
}

TEST_F(LevelWorldTest, WeaponKeysChooseOwnedWeaponsAndLowGraphicsHalveTheView) {
  Play(world_test::RoomMap(8, 6, {}, json::array({Spawn(1.5, 1.5, 90)})));
  EXPECT_EQ(Rig().rack->currentSlot, 2);
  EXPECT_EQ(World()->View().weapon, world::HeldWeapon::Rifle);
  Frames(1, {.weaponNumber = 2});  // the second owned weapon: slot 4
  EXPECT_EQ(Rig().rack->currentSlot, 4);
  EXPECT_EQ(World()->View().weapon, world::HeldWeapon::Pistol);
  Frames(1, {.weaponNumber = 7});  // no seventh: nothing changes
  EXPECT_EQ(Rig().rack->currentSlot, 4);
  Frames(1, {.weaponStep = 1});  // past the last owned weapon, back to the first
  EXPECT_EQ(Rig().rack->currentSlot, 2);
  Frames(1, {.weaponStep = -1});
  EXPECT_EQ(Rig().rack->currentSlot, 4);
  EXPECT_FALSE(World()->View().halfResolution);
  e.Prefs().SetInt("GraphicHighLow", 0);
  EXPECT_TRUE(World()->View().halfResolution);
}

TEST_F(LevelWorldTest, ABrokenMapIsLoggedAndTheWorldStandsStill) {
  json map = world_test::RoomMap(8, 6, {}, json::array({Spawn(1.5, 1.5, 90)}));
  std::ofstream(folder_.path() / "maps" / "test.tmj") << "{ not json";
  e.AddSceneText("Level", level::PracticeSceneText(*world::ReadMap(map.dump(), "x").map, "maps/test.tmj"));
  e.LoadScene("Level");
  e.Step(kFrameSeconds);
  e.Step(kFrameSeconds);
  ASSERT_NE(World(), nullptr);
  EXPECT_FALSE(World()->Ready());
  EXPECT_FALSE(World()->WantsMouseCaptured());
  bool logged = false;
  for (const std::string& line : e.LogLines()) logged |= line.find("test.tmj: not valid JSON") != std::string::npos;
  EXPECT_TRUE(logged);
  Frames(5, {.forward = 1, .fire = true});
}

}  // namespace

#include "flow/world_screen.h"

namespace {

TEST_F(LevelWorldTest, TheWorldScreenDrawsTheLevelAsThePlayerSeesIt) {
  Play(world_test::RoomMap(8, 6, {}, json::array({Spawn(1.5, 1.5, 90)})));
  flow::WorldScreen screen;
  const world::FrameBuffer* view = screen.Draw(e, 64, 36);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pixels.size(), 64u * 36u);
  EXPECT_EQ(screen.Draw(e, 0, 36), nullptr);
}

TEST(WorldScreen, OutsideALevelItStandsAside) {
  engine::Engine e;
  e.AddSceneText("Menu", R"({"objects": [{"name": "Canvas"}]})");
  e.LoadScene("Menu");
  e.Step(kFrameSeconds);
  flow::WorldScreen screen;
  EXPECT_EQ(screen.Draw(e, 64, 36), nullptr);
  EXPECT_EQ(e.FindBehaviour<level::LevelWorld>(), nullptr);
}

}  // namespace
