// The controls page as a player uses it, through the window's input path: a tap on a cell, then
// a key, a mouse button or a wheel notch rebinds the action; a key that another action had is
// swapped, never lost; the window's own keys are refused; "Reset to defaults" brings the shipped
// keys back. The look tab's settings and every rebinding are in the profile at the next launch,
// and a rebound key plays in the level. Sprint can be a toggle: one press of its key runs, the next
// walks.
#include <gtest/gtest.h>

#include "flow/application.h"
#include "level/level_world.h"
#include "platform/automation/object_path.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kPage = "/Canvas/SettingScreen/ControlsPage";
const std::string kRows = std::string(kPage) + "/Tabs/KeysTab/List/";
const std::string kWeaponRows = std::string(kPage) + "/Tabs/WeaponsTab/List/";
const std::string kStatus = std::string(kPage) + "/Status";

// The page's rows, numbered across its tabs.
enum Row { kForward = 0, kSprint = 4, kFire = 5, kReload = 6, kGrenade = 7, kNextWeapon = 13 };

class ControlsPage : public ::testing::Test {
 protected:
  ControlsPage() : game(std::make_unique<GameSession>(LaunchSettings{.profile = profile.path()})) {
    ReachMenu(*game);
    OpenPage();
  }
  void OpenPage() {
    Tap(*game, "/Canvas/MenuScreen/SettingsButton");
    Tap(*game, "/Canvas/SettingScreen/ControlsButton");
    ASSERT_TRUE(Shown(*game, kPage));
  }
  void Relaunch() {
    game.reset();
    game = std::make_unique<GameSession>(LaunchSettings{.profile = profile.path()});
    game->Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));  // consent was answered
    OpenPage();
  }
  void Key(const char* key) {
    game->Ok(Cmd("key_down", {{"key", key}}));
    game->Ok(Cmd("key_up", {{"key", key}}));
    game->Ok(Cmd("step"));
  }
  // A tap on a row's cell ("Keys" or "Pad"), then a frame: the page listens.
  void Listen(int row, const char* cell = "Keys", const std::string& rows = kRows) {
    game->Ok(Cmd("tap", {{"path", rows + std::to_string(row) + "/" + cell}}));
    game->Ok(Cmd("step"));
  }
  std::string Cell(int row, const char* cell = "Keys", const std::string& rows = kRows) {
    return TextOf(*game, rows + std::to_string(row) + "/" + cell + "/Text");
  }
  const input::KeyBindings& Keys() { return game->app().input().bindings(); }
  bool Bound(const char* action, const char* key) { return Keys().Bound(action, *input::KeyFromName(key)); }

  test_support::TempFolder profile;
  std::unique_ptr<GameSession> game;
};

TEST_F(ControlsPage, AClickThenAKeyRebindsAndAKeyTakenFromAnotherIsSwapped) {
  EXPECT_EQ(Cell(kReload), "R");
  EXPECT_EQ(Cell(kReload, "Pad"), "X");

  Listen(kReload);
  EXPECT_EQ(Cell(kReload), "...");
  Key("T");
  EXPECT_EQ(Cell(kReload), "T");
  EXPECT_TRUE(Bound("reload", "T"));
  EXPECT_FALSE(Bound("reload", "R")) << "the cell's keys become the one pressed";
  EXPECT_TRUE(Bound("reload", "Pad X")) << "the controller's stay";

  // W is moving forward's: forward gets reload's old key in its place.
  Listen(kReload);
  Key("W");
  EXPECT_TRUE(Bound("reload", "W"));
  EXPECT_TRUE(Bound("moveForward", "T"));
  EXPECT_FALSE(Bound("moveForward", "W"));
  EXPECT_EQ(Cell(kForward), "T");
  EXPECT_EQ(TextOf(*game, kStatus), "Reload: W. Move forward took T in its place");

  // The window's own keys are refused, and nothing changes.
  Listen(kGrenade);
  Key("F11");
  EXPECT_EQ(TextOf(*game, kStatus), "F11 is the window's own key");
  EXPECT_TRUE(Bound("throwGrenade", "G"));

  // Mouse buttons and the wheel: fire on the right button, the next weapon on a wheel notch back.
  Listen(kFire);
  game->Ok(Cmd("key_down", {{"key", "Mouse Right"}, {"x", 640}, {"y", 360}}));
  game->Ok(Cmd("key_up", {{"key", "Mouse Right"}, {"x", 640}, {"y", 360}}));
  game->Ok(Cmd("step"));
  EXPECT_TRUE(Bound("fire", "Mouse Right"));
  Tap(*game, std::string(kPage) + "/WeaponsTabButton");
  Listen(kNextWeapon, "Keys", kWeaponRows);
  game->Ok(Cmd("wheel", {{"notches", -1}}));
  game->Ok(Cmd("step"));
  EXPECT_TRUE(Bound("nextWeapon", "Wheel Down"));
  EXPECT_TRUE(Bound("previousWeapon", "Wheel Up")) << "swapped with the previous weapon";

  // A controller's cell, and a controller's button.
  Tap(*game, std::string(kPage) + "/KeysTabButton");
  Listen(kSprint, "Pad");
  game->Ok(Cmd("key_down", {{"key", "Pad Y"}}));
  game->Ok(Cmd("key_up", {{"key", "Pad Y"}}));
  game->Ok(Cmd("step"));
  EXPECT_TRUE(Bound("sprint", "Pad Y"));
  EXPECT_TRUE(Bound("nextWeapon", "Pad Left Stick")) << "Y was the next weapon's: it got L-Stick back";
  EXPECT_TRUE(Bound("sprint", "Left Shift")) << "the keyboard's keys stay";
}

TEST_F(ControlsPage, RebindingsAndTheLookAreKeptAcrossALaunchAndResetBringsTheDefaultsBack) {
  Listen(kReload);
  Key("W");
  Tap(*game, std::string(kPage) + "/LookTabButton");
  Tap(*game, std::string(kPage) + "/Tabs/LookTab/InvertRow/InvertOn");
  Tap(*game, std::string(kPage) + "/Tabs/LookTab/AimAssistRow/AimAssistOff");
  // The field of view slider, by keys: its focus moves it a step at a time.
  game->app().input().focus().FocusOn(
      automation::FindObject(game->engine(), std::string(kPage) + "/Tabs/LookTab/FieldOfViewRow/FieldOfView").handle());
  Key("Right");
  Key("Right");
  const std::string degrees = TextOf(*game, std::string(kPage) + "/Tabs/LookTab/FieldOfViewRow/Degrees");
  EXPECT_EQ(degrees, "88\u00b0") << "82, and two steps of 2.5 each kept to whole degrees";

  Relaunch();
  EXPECT_TRUE(Bound("reload", "W"));
  EXPECT_TRUE(Bound("moveForward", "R"));
  EXPECT_EQ(Cell(kReload), "W");
  EXPECT_EQ(IntPref(*game, "InvertLook"), 1);
  EXPECT_EQ(IntPref(*game, "AimAssist"), 0);
  Tap(*game, std::string(kPage) + "/LookTabButton");
  EXPECT_EQ(TextOf(*game, std::string(kPage) + "/Tabs/LookTab/FieldOfViewRow/Degrees"), degrees);

  // The rebound key plays: R walks forward in the level, W reloads.
  Tap(*game, std::string(kPage) + "/BackButton");
  Tap(*game, "/Canvas/SettingScreen/BackButton");
  PlayLevel(*game, 0, 0);
  game->Ok(Cmd("step"));
  level::LevelWorld& world = *game->engine().FindBehaviour<level::LevelWorld>();
  const world::Vec2 from = world.PlayerPosition();
  game->Ok(Cmd("key_down", {{"key", "R"}}));
  game->Ok(Cmd("step", {{"frames", 20}}));
  game->Ok(Cmd("key_up", {{"key", "R"}}));
  EXPECT_GT(world::Distance(world.PlayerPosition(), from), 0.5f);

  Relaunch();
  Tap(*game, std::string(kPage) + "/ResetButton");
  EXPECT_TRUE(Bound("reload", "R"));
  EXPECT_TRUE(Bound("moveForward", "W"));
  EXPECT_EQ(TextOf(*game, kStatus), "Every control is back to its default key");
  Relaunch();
  EXPECT_TRUE(Bound("moveForward", "W")) << "the reset is kept too";
}

TEST_F(ControlsPage, TheSprintToggleRunsOnOnePressAndWalksOnTheNextWithEveryDevicesKey) {
  const std::string row = std::string(kPage) + "/Tabs/LookTab/SprintRow/";
  Tap(*game, std::string(kPage) + "/LookTabButton");
  EXPECT_TRUE(Shown(*game, row + "SprintHold/Chosen")) << "a fresh profile holds sprint down";
  Tap(*game, row + "SprintToggle");
  EXPECT_EQ(IntPref(*game, "SprintToggle"), 1);
  Relaunch();
  Tap(*game, std::string(kPage) + "/LookTabButton");
  EXPECT_TRUE(Shown(*game, row + "SprintToggle/Chosen")) << "the choice is kept across a launch";
  EXPECT_FALSE(Shown(*game, row + "SprintHold/Chosen"));
  Tap(*game, std::string(kPage) + "/BackButton");
  Tap(*game, "/Canvas/SettingScreen/BackButton");
  PlayLevel(*game, 0, 0);
  game->Ok(Cmd("step"));
  level::LevelWorld& world = *game->engine().FindBehaviour<level::LevelWorld>();
  // Forward and back in turn, so that the player stays clear of the walls.
  bool forward = true;
  const auto stride = [&] {
    const char* key = forward ? "W" : "S";
    forward = !forward;
    const world::Vec2 from = world.PlayerPosition();
    game->Ok(Cmd("key_down", {{"key", key}}));
    game->Ok(Cmd("step", {{"frames", 12}}));
    game->Ok(Cmd("key_up", {{"key", key}}));
    game->Ok(Cmd("step"));
    return world::Distance(world.PlayerPosition(), from);
  };
  const float walk = stride();
  ASSERT_GT(walk, 0.3f);
  const float running = world.sprintSpeed / world.walkSpeed;
  for (const char* key : {"Left Shift", "Pad Left Stick"}) {
    SCOPED_TRACE(key);
    Key(key);
    EXPECT_NEAR(stride() / walk, running, 0.05f) << "one press runs, with the key let go";
    EXPECT_NEAR(stride() / walk, running, 0.05f) << "and keeps running";
    Key(key);
    EXPECT_NEAR(stride() / walk, 1.0f, 0.05f) << "the next press walks";
  }
}

}  // namespace
}  // namespace scenario
