// Levels of the shipped game played from the menu through the driver's kit actions: a win and
// its pay, the next level, a death and a restart, a time-out, and a pause.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_folder.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace scenario {
namespace {

// Each test drives a fresh profile from the menu with JSON commands and judges the result by the
// saved prefs, the widgets on screen and the event log. The constructor reaches the menu and
// fetches the catalog once, so expected rewards and the time limit come from the game's own data.
// A test then enters story 0, level 0 with PlayLevel, ends or pauses it, and leaves by a button of
// the screen that comes up. The time scale ties these steps together: it is 0 under an end or
// pause screen and 1 again once play or the menu goes on.
class LevelRoundTrip : public ::testing::Test {
 protected:
  LevelRoundTrip() : game({.profile = profile.path()}) {
    ReachMenu(game);
    catalog = game.Ok(Cmd("catalog"));
  }

  // A snapshot, to be fetched again after the game moves on. Each entry keeps its value under its
  // type, as in prefs["Cash"]["int"].
  Json Prefs() { return game.Ok(Cmd("prefs"))["prefs"]; }
  int Int(const std::string& key) { return IntPref(game, key); }
  // The scenario:: is needed because this member hides the free function of the same name.
  bool Shown(const std::string& path) { return scenario::Shown(game, path); }
  std::string Text(const std::string& path) { return TextOf(game, path); }
  // Counts the failures logged so far, so a test can tell one failure from a repeated one, which
  // the fail screen alone would not show.
  long FailCount() {
    const Json events = game.Ok(Cmd("events"))["events"];
    return std::count(events.begin(), events.end(), Json("LevelFail"));
  }
  const Json& LevelRecord(int story, int level) { return catalog["stories"][story]["levels"][level]; }

  // Stands before game because members are built in this order and destroyed in reverse: game is
  // given this folder's path and must be gone before the folder is.
  test_support::TempFolder profile;
  GameSession game;
  Json catalog;
};

TEST_F(LevelRoundTrip, AWinPaysUnlocksAndLeadsToTheNextLevel) {
  PlayLevel(game, 0, 0);
  EXPECT_TRUE(Shown("/AllLevels/Level1"));  // child 1 plays level 0
  EXPECT_FALSE(Shown("/AllLevels/Level2"));
  const int enemies = EnemyCount(game);
  EXPECT_EQ(Text("/GameUI/HUD/TopBar/TotalEnemyCountText"), std::to_string(enemies) + " / " + std::to_string(enemies));
  // Balances from before the win, since the rewards are checked as additions to them.
  const int cash = Int("Cash"), medals = Int("Medal");

  WinLevel(game, /*head=*/true);
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 0.0);
  const Json prefs = Prefs();
  EXPECT_EQ(prefs["TotalEnemyKillShot"]["int"], enemies);
  EXPECT_EQ(prefs["TotalEnemyKillHeadShot"]["int"], enemies);
  EXPECT_EQ(prefs["0StoryLevelCompleted"]["int"], 1);
  const int stars = prefs["0StoryLevelStars0"]["int"].get<int>();
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 3);
  EXPECT_EQ(prefs["Star"]["int"], stars);
  // Cash has only a lower bound, so extra pay passes: from 100 with a reward of 50, 150 or more
  // will do. Medals must match exactly.
  EXPECT_GE(prefs["Cash"]["int"].get<int>(), cash + LevelRecord(0, 0)["levelCashReward"].get<int>());
  EXPECT_EQ(prefs["Medal"]["int"], medals + LevelRecord(0, 0)["levelMedalReward"].get<int>());
  EXPECT_FLOAT_EQ(prefs["LongestShot"]["float"].get<float>(), 20.0f);
  // A kill after the win changes nothing: the level is over.
  EXPECT_FALSE(game.Send(Cmd("kit", {{"action", "kill_enemy"}, {"index", 0}, {"distance", 1}}))["ok"]);

  LeaveLevel(game, "CompleteScreen", "NextButton", "StoryDustwall");
  // LevelToPlay counts from one and 0LastLevelIndex from zero, so 2 and 1 both mean the level
  // under Level2.
  EXPECT_EQ(Int("LevelToPlay"), 2);
  EXPECT_EQ(Int("0LastLevelIndex"), 1);
  EXPECT_TRUE(Shown("/AllLevels/Level2"));
  EXPECT_FALSE(Shown("/AllLevels/Level1"));
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 1.0);
  const std::string next_enemies = std::to_string(EnemyCount(game));
  EXPECT_EQ(Text("/GameUI/HUD/TopBar/TotalEnemyCountText"), next_enemies + " / " + next_enemies);
}

TEST_F(LevelRoundTrip, DeathFailsTheLevelAndRestartPlaysItAgainFromTheStart) {
  PlayLevel(game, 0, 0);
  // One kill before the death gives the zero kill total below something to prove: kills of a lost
  // level are not added.
  game.Ok(Cmd("kit", {{"action", "kill_enemy"}, {"index", 0}, {"hitBody", "Torso"}, {"distance", 5}, {"killBy", "Player"}}));
  LoseLevel(game);
  EXPECT_FALSE(Shown(paths::kCompleteScreen));
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 0.0);
  // A lost level pays nothing and counts nothing.
  EXPECT_EQ(Int("TotalEnemyKillShot"), 0);
  EXPECT_EQ(Int("0StoryLevelCompleted"), 0);
  EXPECT_EQ(Int("Star"), 0);
  // Hurting a dead player does not fail the level a second time.
  game.Send(Cmd("kit", {{"action", "damage_player"}, {"amount", 5}}));
  // Leaves time for a second failure to reach the log before counting.
  game.Ok(Cmd("step", {{"frames", 200}}));
  EXPECT_EQ(FailCount(), 1);

  LeaveLevel(game, "FailScreen", "RestartButton", "StoryDustwall");
  const Json rig = game.Ok(Cmd("kit", {{"action", "rig"}}));
  EXPECT_EQ(rig["currentHealth"], 200.0);
  const Json enemies = game.Ok(Cmd("kit", {{"action", "enemies"}}))["enemies"];
  // The enemy killed in the first attempt must be alive again too.
  EXPECT_TRUE(std::all_of(enemies.begin(), enemies.end(), [](const Json& e) { return e["alive"].get<bool>(); }));
  EXPECT_TRUE(Shown("/AllLevels/Level1"));
}

TEST_F(LevelRoundTrip, TheClockRunsOutOnceAndFailsTheLevel) {
  PlayLevel(game, 0, 0);
  const double limit = LevelRecord(0, 0)["timeToCompleteLevel"].get<double>();
  // The ten seconds are slack: a limit of 90 waits at most 100 for the fail screen.
  game.Ok(Cmd("run_until", {{"scene", "StoryDustwall"}, {"active", paths::kFailScreen}, {"max_seconds", limit + 10}}));
  EXPECT_EQ(Text("/GameUI/HUD/TopBar/LevelTimeText"), "00:00");
  EXPECT_EQ(FailCount(), 1);
  game.Ok(Cmd("step", {{"frames", 300}}));
  EXPECT_EQ(FailCount(), 1);
  LeaveLevel(game, "FailScreen", "MenuButton", "Menu");
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 1.0);
}

TEST_F(LevelRoundTrip, PauseStopsTheLevelClockAndResumeGoesOn) {
  PlayLevel(game, 0, 0);
  game.Ok(Cmd("step", {{"frames", 60}}));
  game.Ok(Cmd("click", {{"path", paths::kPauseButton}}));
  game.Ok(Cmd("step"));
  EXPECT_TRUE(Shown("/GameUI/PauseScreen"));
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 0.0);
  const std::string paused_at = Text("/GameUI/HUD/TopBar/LevelTimeText");
  // Far more frames than the 120 that change the clock's text after resuming, so an unchanged text
  // means a stopped clock.
  game.Ok(Cmd("step", {{"frames", 600}}));
  EXPECT_EQ(Text("/GameUI/HUD/TopBar/LevelTimeText"), paused_at);

  game.Ok(Cmd("ad_close"));  // the pause's interstitial, which holds the clock while it shows
  game.Ok(Cmd("click", {{"path", "/GameUI/PauseScreen/ResumeButton"}}));
  game.Ok(Cmd("step", {{"frames", 120}}));
  EXPECT_FALSE(Shown("/GameUI/PauseScreen"));
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 1.0);
  EXPECT_NE(Text("/GameUI/HUD/TopBar/LevelTimeText"), paused_at);

  // Going to the menu from the pause screen starts the menu's clock again.
  game.Ok(Cmd("click", {{"path", paths::kPauseButton}}));
  game.Ok(Cmd("step"));
  LeaveLevel(game, "PauseScreen", "MenuButton", "Menu");
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 1.0);
}

}  // namespace
}  // namespace scenario
