// The first level's hints, played through the input path a player's keys, mouse and fingers take:
// each hint stays until the player does what it asks (and only that), names the keys he bound,
// follows the device he uses, can be skipped by every device, is shown once across launches (and
// never to an old profile that won the level), comes back from the settings, and changes nothing
// of the level: the same input gives the same events and the same profile with and without it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "flow/application.h"
#include "level/game_controller.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kTutorial = "/GameUI/HUD/Tutorial";
constexpr const char* kHint = "/GameUI/HUD/Tutorial/Hint";
constexpr const char* kSkip = "/GameUI/HUD/Tutorial/SkipButton";
constexpr const char* kSkipKey = "/GameUI/HUD/Tutorial/SkipButton/KeyHint/Key";
constexpr const char* kReplay = "/Canvas/SettingScreen/TutorialButton";

class Tutorial : public ::testing::Test {
 protected:
  Tutorial() { Launch(true); }
  void Launch(bool fresh) {
    game.reset();
    game = std::make_unique<GameSession>(LaunchSettings{.profile = profile.path()});
    if (fresh) ReachMenu(*game);
    else game->Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  }
  void Steps(int frames) { game->Ok(Cmd("step", {{"frames", frames}})); }
  void Hold(const char* key, int frames) {
    game->Ok(Cmd("key_down", {{"key", key}}));
    Steps(frames);
    game->Ok(Cmd("key_up", {{"key", key}}));
    Steps(1);
  }
  void Press(const char* key) { Hold(key, 1); }
  std::string Hint() { return TextOf(*game, kHint); }
  void ToMenu() {
    Tap(*game, paths::kPauseButton);
    if (game->Ok(Cmd("state"))["ad"] == "interstitial") game->Ok(Cmd("ad_close"));
    LeaveLevel(*game, "PauseScreen", "MenuButton", "Menu");
  }

  test_support::TempFolder profile;
  std::unique_ptr<GameSession> game;
};

TEST_F(Tutorial, EachHintWaitsForItsOwnActionAndNamesTheKeysAsBound) {
  // Reload moved to T on the controls page, as a player would.
  Tap(*game, "/Canvas/MenuScreen/SettingsButton");
  Tap(*game, "/Canvas/SettingScreen/ControlsButton");
  game->Ok(Cmd("tap", {{"path", "/Canvas/SettingScreen/ControlsPage/Tabs/KeysTab/List/6/Keys"}}));
  Steps(1);
  Press("T");
  Tap(*game, "/Canvas/SettingScreen/ControlsPage/BackButton");
  Tap(*game, "/Canvas/SettingScreen/BackButton");

  PlayLevel(*game, 0, 0);
  Steps(1);
  ASSERT_TRUE(Shown(*game, kTutorial));
  EXPECT_EQ(Hint(), "Walk with W A S D");
  EXPECT_EQ(TextOf(*game, kSkipKey), "Tab");

  // What another hint asks does not count now; a step too short to be a walk does not either.
  Press("T");
  game->Ok(Cmd("mouse_move", {{"dx", 600}, {"dy", 0}}));
  Steps(2);
  Hold("S", 5);
  EXPECT_EQ(Hint(), "Walk with W A S D");
  Hold("W", 40);
  EXPECT_EQ(Hint(), "Move the mouse to look around");

  // A twitch is no look; a turn is.
  game->Ok(Cmd("mouse_move", {{"dx", 5}, {"dy", 0}}));
  Steps(2);
  EXPECT_EQ(Hint(), "Move the mouse to look around");
  for (int i = 0; i < 10; ++i) {
    game->Ok(Cmd("mouse_move", {{"dx", 120}, {"dy", 0}}));
    Steps(1);
  }
  EXPECT_EQ(Hint(), "Fire with Mouse Left");

  Press("Mouse Left");
  EXPECT_EQ(Hint(), "Reload with T") << "the rebound key, not the shipped R";
  Press("R");
  EXPECT_EQ(Hint(), "Reload with T") << "R reloads no more";
  EXPECT_EQ(IntPref(*game, "TutorialSeen"), 0) << "not done yet";
  Press("T");
  EXPECT_FALSE(Shown(*game, kTutorial)) << "every hint done";
  EXPECT_EQ(IntPref(*game, "TutorialSeen"), 1);
}

TEST_F(Tutorial, AFingerGetsItsOwnWordsAndNoKeys) {
  PlayLevel(*game, 0, 0);
  Steps(1);
  ASSERT_EQ(Hint(), "Walk with W A S D");
  // A finger on the move stick's spot: the touch controls come up, and the hint speaks of them.
  game->Ok(Cmd("touch", {{"finger", 1}, {"phase", "down"}, {"x", 170}, {"y", 400}}));
  Steps(1);
  EXPECT_EQ(Hint(), "Drag the stick on the left to walk");
  EXPECT_FALSE(Shown(*game, std::string(kSkip) + "/KeyHint")) << "a finger taps the button: no key shown";
  game->Ok(Cmd("touch", {{"finger", 1}, {"phase", "move"}, {"x", 170}, {"y", 300}}));
  Steps(40);
  EXPECT_EQ(Hint(), "Drag over the view to look around");
  game->Ok(Cmd("touch", {{"finger", 1}, {"phase", "up"}, {"x", 170}, {"y", 300}}));
  // Back on the keyboard: its words again.
  Press("W");
  EXPECT_EQ(Hint(), "Move the mouse to look around");
}

// Each device's way to skip, from a fresh profile; skipped, the hints stay away after a relaunch.
struct SkipWay {
  const char* name;
  std::function<void(Driver&)> skip;
};

void PrintTo(const SkipWay& w, std::ostream* os) { *os << w.name; }

class TutorialSkip : public Tutorial, public ::testing::WithParamInterface<SkipWay> {};

TEST_P(TutorialSkip, EndsTheHintsAndTheyAreNotShownAgainAfterARelaunch) {
  PlayLevel(*game, 0, 0);
  Steps(1);
  ASSERT_TRUE(Shown(*game, kTutorial));
  GetParam().skip(*game);
  Steps(1);
  EXPECT_FALSE(Shown(*game, kTutorial));
  EXPECT_EQ(IntPref(*game, "TutorialSeen"), 1);

  Launch(false);
  PlayLevel(*game, 0, 0);
  Steps(1);
  EXPECT_FALSE(Shown(*game, kTutorial)) << "shown once";
}

const SkipWay kSkipWays[] = {
    {"MouseWithTheCursorFreed",
     [](Driver& game) {
       game.Ok(Cmd("key_down", {{"key", "Left Alt"}}));
       game.Ok(Cmd("step"));
       const Json at = game.Ok(Cmd("tap", {{"path", kSkip}}));
       EXPECT_FALSE(at["captured"].get<bool>()) << "a click on the button, not a shot";
       game.Ok(Cmd("key_up", {{"key", "Left Alt"}}));
     }},
    {"Key", [](Driver& game) { game.Ok(Cmd("key_down", {{"key", "Tab"}})), game.Ok(Cmd("step")), game.Ok(Cmd("key_up", {{"key", "Tab"}})); }},
    {"ControllersBack",
     [](Driver& game) {
       game.Ok(Cmd("key_down", {{"key", "Pad Back"}}));
       game.Ok(Cmd("step"));
       game.Ok(Cmd("key_up", {{"key", "Pad Back"}}));
     }},
    {"Finger",
     [](Driver& game) {
       const Json at = game.Ok(Cmd("locate", {{"path", kSkip}}));
       game.Ok(Cmd("touch", {{"phase", "down"}, {"x", at["center"][0]}, {"y", at["center"][1]}}));
       game.Ok(Cmd("step"));
       game.Ok(Cmd("touch", {{"phase", "up"}, {"x", at["center"][0]}, {"y", at["center"][1]}}));
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryDevice, TutorialSkip, ::testing::ValuesIn(kSkipWays),
                         [](const ::testing::TestParamInfo<SkipWay>& info) { return std::string(info.param.name); });

TEST_F(Tutorial, AnOldProfileThatWonTheLevelSkipsItAndTheSettingsBringItBackForThatLevelOnly) {
  // A profile from before the hints, whose player has won the first level.
  game->Ok(Cmd("set_pref", {{"key", "0StoryLevelCompleted"}, {"int", 1}}));
  PlayLevel(*game, 0, 0);
  Steps(1);
  EXPECT_FALSE(Shown(*game, kTutorial));
  ToMenu();

  Tap(*game, "/Canvas/MenuScreen/SettingsButton");
  EXPECT_EQ(TextOf(*game, std::string(kReplay) + "/Text"), "Replay tutorial");
  Tap(*game, kReplay);
  EXPECT_EQ(TextOf(*game, std::string(kReplay) + "/Text"), "Tutorial on");
  EXPECT_EQ(IntPref(*game, "TutorialSeen"), 0);
  Tap(*game, "/Canvas/SettingScreen/BackButton");

  // The second level has no hints; the first has them again, at its next start.
  PlayLevel(*game, 0, 1);
  Steps(1);
  EXPECT_FALSE(Shown(*game, kTutorial));
  ToMenu();
  PlayLevel(*game, 0, 0);
  Steps(1);
  EXPECT_TRUE(Shown(*game, kTutorial));
  EXPECT_EQ(Hint(), "Walk with W A S D");
}

// One scripted play of the first level from a fresh profile: walk, turn, fire, reload, then every
// enemy killed. What the game logged and stored, and the clock, at the end.
struct PlayedRun {
  Json events;
  Json prefs;
  float clockAfterInput = 0;
  bool tutorialShown = false;
};

PlayedRun PlayScripted(bool tutorial_seen) {
  test_support::TempFolder profile;
  GameSession game({.profile = profile.path()});
  if (tutorial_seen) game.Ok(Cmd("set_pref", {{"key", "TutorialSeen"}, {"int", 1}}));
  ReachMenu(game);
  PlayLevel(game, 0, 0);
  game.Ok(Cmd("step"));
  PlayedRun run;
  run.tutorialShown = Shown(game, kTutorial);
  const auto hold = [&](const char* key, int frames) {
    game.Ok(Cmd("key_down", {{"key", key}}));
    game.Ok(Cmd("step", {{"frames", frames}}));
    game.Ok(Cmd("key_up", {{"key", key}}));
    game.Ok(Cmd("step"));
  };
  hold("W", 40);
  for (int i = 0; i < 10; ++i) {
    game.Ok(Cmd("mouse_move", {{"dx", 120}, {"dy", 10}}));
    game.Ok(Cmd("step"));
  }
  hold("Mouse Left", 20);
  hold("R", 1);
  game.Ok(Cmd("step", {{"frames", 60}}));
  run.clockAfterInput = game.engine().FindBehaviour<GameController>()->levelTime;
  WinLevel(game, true);
  run.events = game.Ok(Cmd("events"))["events"];
  run.prefs = game.Ok(Cmd("prefs"))["prefs"];
  return run;
}

TEST(TutorialAndTheLevel, TheSameInputPlaysTheSameWithAndWithoutTheHints) {
  const PlayedRun with = PlayScripted(false);
  const PlayedRun without = PlayScripted(true);
  ASSERT_TRUE(with.tutorialShown);
  ASSERT_FALSE(without.tutorialShown);
  EXPECT_EQ(with.events, without.events);
  EXPECT_EQ(with.clockAfterInput, without.clockAfterInput);
  // The hints were done in the run that showed them, so even their own key agrees.
  EXPECT_EQ(with.prefs.dump(1), without.prefs.dump(1));
}

}  // namespace
}  // namespace scenario
