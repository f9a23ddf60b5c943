// The shipped game's analytics events as a player's session leaves them in the event log: every
// name of the game, each with the params the event schema in docs/ describes, and the figures a
// designer reads from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Built from the source directory compiled into the test, so it doesn't depend on the working
// directory.
const std::filesystem::path kSchema = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "docs" / "analytics-events.schema.json";

// Every event name the game sends; the level number of "Level_Start_N" stands apart.
const std::set<std::string> kEveryName = {
    "Loading",         "Menu_Screen",         "Exit_Screen",        "Medal_Screen",          "Score_Screen",
    "Inventory_Screen", "Store_Screen",       "StoryAndLevel_Screen", "Setting_Screen",      "RateUs",
    "MoreGames",       "PrivacyPolicy",       "Hot_Game_Link_Clicked", "Personal_Ads",       "Random_Ads",
    "Show_Interstitial", "Show_RewardedVideo", "Level_Start_",        "Health_Button_Clicked", "PauseGame",
    "ResumeGame",      "LevelComplete",       "LevelFail",          "GoToHomeScreen",        "RestartLevel",
    "NextLevel"};

// Runs the game through a driver session with a profile folder of its own and reads the event log
// the game leaves there. Tests make the moves first and then pick events out by name, each name's
// records in the order they were logged.
class AnalyticsEvents : public ::testing::Test {
 protected:
  // Reads the file afresh on each call, one JSON record a line, so it can be used while the
  // session is still running.
  std::vector<Json> Logged() const {
    std::vector<Json> records;
    for (const std::string& line : test_support::ReadLines(profile.path() / "events.jsonl"))
      records.push_back(Json::parse(line));
    return records;
  }
  // Matches the full name, so a level start needs its number. An event that was never logged gives
  // an empty list, and the at(0) calls below then throw instead of reading past the end.
  std::vector<Json> ParamsOf(const std::string& name) const {
    std::vector<Json> params;
    for (const Json& record : Logged())
      if (record["name"] == name) params.push_back(record["params"]);
    return params;
  }
  // Whatever ad the last move put on show is ended, as a player would.
  void EndAd(bool watched) {
    // Asks the game which ad is up, so calling this after a move that showed none merely steps the
    // game once. The argument matters for rewarded ads only.
    const std::string ad = game.Ok(Cmd("state"))["ad"];
    if (ad == "interstitial") game.Ok(Cmd("ad_close"));
    if (ad == "rewarded") game.Ok(Cmd("ad_finish", {{"completed", watched}}));
    game.Ok(Cmd("step"));
  }
  void TapAndBack(const std::string& button, const std::string& back) {
    Tap(game, button);
    Tap(game, back);
  }

  // Declared before the session because the session is started with this path, and destroyed after
  // it, so the folder is there for as long as the game runs.
  test_support::TempFolder profile;
  GameSession game{{.profile = profile.path()}};
};

// The menu's every screen, link and ad, then a win, a death, a restart and a time-out.
TEST_F(AnalyticsEvents, APlayedSessionLogsEveryNameWithTheParamsTheSchemaDescribes) {
  ReachMenu(game);
  const std::pair<const char*, const char*> screens[] = {{"QuestButton", "MedalScreen"},
                                                         {"ScoreButton", "ScoreScreen"},
                                                         {"InventoryButton", "InventoryScreen"},
                                                         {"StoreButton", "StoreScreen"},
                                                         {"SettingsButton", "SettingScreen"}};
  for (const auto& [button, screen] : screens)
    TapAndBack(std::string("/Canvas/MenuScreen/") + button, std::string("/Canvas/") + screen + "/BackButton");
  for (const char* link : {"RateUsButton", "MoreGamesButton", "PrivacyButton", "HotGame/HotGameIcon"})
    Tap(game, std::string("/Canvas/MenuScreen/") + link);
  // This shows an interstitial, while the next two buttons bring up rewarded videos. Each ad must
  // be ended before the next is asked for, or the later one would be logged as not shown.
  Tap(game, "/Canvas/MenuScreen/GiftButton");
  EndAd(true);
  Tap(game, "/Canvas/MenuScreen/CashVideoButton");
  EndAd(true);
  Tap(game, "/Canvas/MenuScreen/ExitButton");
  // The exit video is broken off instead of watched to its end; its event, with the reward
  // NoReward, is expected all the same.
  EndAd(false);
  Tap(game, "/Canvas/ExitScreen/Frame/NoButton");
  // The other consent answer, as a scene binding gives it.
  game.Ok(Cmd("call", {{"path", "@AdsManager"}, {"method", "AdsManager.Random"}}));

  // Story and level are counted from 0 here but from 1 in the events, so this level is reported as
  // story 1, level 1.
  PlayLevel(game, 0, 0);
  EndAd(true);
  // These four shots are the whole of the shot count expected in the LevelComplete event.
  game.Ok(Cmd("kit", {{"action", "fire"}, {"shots", 4}}));
  Tap(game, "/GameUI/HUD/PlayerHealth/HealthBtn");
  EndAd(true);
  Tap(game, "/GameUI/HUD/HealthVideoButton");
  EndAd(true);
  Tap(game, paths::kPauseButton);
  EndAd(true);
  Tap(game, "/GameUI/PauseScreen/ResumeButton");
  // Every enemy is killed by a head shot, which lets the head-shot figure be compared with the
  // number of enemies.
  WinLevel(game, /*head=*/true);
  // Moves on to level 2, which is lost once by dying, restarted, and then lost again.
  LeaveLevel(game, "CompleteScreen", "NextButton", "StoryDustwall");
  LoseLevel(game);
  LeaveLevel(game, "FailScreen", "RestartButton", "StoryDustwall");
  // Nobody plays the restarted level: time runs in quarter-second steps until the fail screen
  // appears, which gives the time-out with no kills. The limit of 3600 seconds ends the wait if it
  // never does.
  game.Ok(Cmd("run_until", {{"scene", "StoryDustwall"}, {"active", paths::kFailScreen}, {"max_seconds", 3600}, {"dt", 0.25}}));
  LeaveLevel(game, "FailScreen", "MenuButton", "Menu");
  // The driver is still asked for its events and state further down, so it has to keep answering
  // after this command.
  game.Ok(Cmd("quit"));

  const std::vector<Json> logged = Logged();
  std::set<std::string> names;
  std::vector<std::string> in_order;
  for (const Json& record : logged) {
    const std::string name = record["name"];
    in_order.push_back(name);
    // Level_Start_1 and Level_Start_2 both fold into the bare prefix, the form the expected set
    // uses.
    names.insert(name.starts_with("Level_Start_") ? "Level_Start_" : name);
  }
  // Equality works both ways: a name never sent fails, and so does one missing from the set.
  EXPECT_EQ(names, kEveryName);
  // The driver's answer is still the names alone, the same as the log's.
  EXPECT_EQ(game.Ok(Cmd("events"))["events"].get<std::vector<std::string>>(), in_order);

  // The schema check runs as a separate Python program on the finished log; its output is shown
  // only if it exits with a status other than 0.
  const test_support::ProgramRun check = test_support::RunProgram(
      {"/usr/bin/python3", STRIKELINE_SOURCE_DIR "/tests/support/check_event_schema.py", kSchema.string(),
       (profile.path() / "events.jsonl").string()});
  EXPECT_EQ(check.status, 0) << check.output;

  // What a designer reads off them.
  const Json won = ParamsOf("LevelComplete").at(0);
  // Params are whole numbers or text as compared here, and only the time left is read as a double.
  EXPECT_EQ(won["story"], 1);
  EXPECT_EQ(won["level"], 1);
  EXPECT_EQ(won["outcome"], "complete");
  EXPECT_EQ(won["cause"], "cleared");
  EXPECT_EQ(won["kills"], won["enemies"]);
  EXPECT_EQ(won["headShots"], won["enemies"]);
  EXPECT_EQ(won["shots"], 4);
  EXPECT_GT(won["timeLeft"].get<double>(), 0);
  EXPECT_TRUE(won["weapon"].is_string());

  const std::vector<Json> lost = ParamsOf("LevelFail");
  // The two losses are in the order played: killed with time remaining, then timed out with
  // exactly none.
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0]["level"], 2);
  EXPECT_EQ(lost[0]["cause"], "killed");
  // The killing hit may take health below zero, so only an upper bound is checked.
  EXPECT_LE(lost[0]["health"].get<double>(), 0);
  EXPECT_GT(lost[0]["timeLeft"].get<double>(), 0);
  EXPECT_EQ(lost[1]["cause"], "time_out");
  EXPECT_EQ(lost[1]["timeLeft"], 0);
  EXPECT_EQ(lost[1]["kills"], 0);
  // Leaving a level tells how it ended.
  EXPECT_EQ(ParamsOf("NextLevel").at(0)["outcome"], "complete");
  EXPECT_EQ(ParamsOf("RestartLevel").at(0)["cause"], "killed");
  EXPECT_EQ(ParamsOf("GoToHomeScreen").at(0)["cause"], "time_out");
  // The pause came in the middle of the first level, when there was no result to report yet.
  EXPECT_FALSE(ParamsOf("PauseGame").at(0).contains("outcome"));
  // Level 2 starts twice, once from the Next button and once from Restart.
  const std::vector<Json> starts = ParamsOf("Level_Start_2");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0]["level"], 2);
  EXPECT_EQ(starts[0]["kills"], 0);

  std::vector<std::string> placements;
  for (const Json& ad : ParamsOf("Show_Interstitial")) placements.push_back(ad["placement"]);
  // ElementsAre fixes both order and number. The sequence follows the moves above: gift button,
  // play, pause, next, restart, back to the menu.
  EXPECT_THAT(placements, ElementsAre("menu_more_games", "menu_play", "level_pause", "level_next", "level_restart",
                                      "level_to_menu"));
  std::vector<std::string> videos;
  for (const Json& ad : ParamsOf("Show_RewardedVideo"))
    videos.push_back(ad["placement"].get<std::string>() + " " + ad["reward"].get<std::string>());
  // Only these three videos are looked for; others in the list, and their order, are left open.
  EXPECT_THAT(videos, Contains("menu_cash_video Cash"));
  EXPECT_THAT(videos, Contains("menu_exit NoReward"));
  EXPECT_THAT(videos, Contains("level_health_video HealthPack"));
  EXPECT_EQ(ParamsOf("Show_RewardedVideo").at(0)["shown"], true);
  EXPECT_THAT(ParamsOf("Hot_Game_Link_Clicked").at(0)["url"].get<std::string>(), testing::StartsWith("http"));
  EXPECT_EQ(ParamsOf("PrivacyPolicy").at(0)["url"], game.Ok(Cmd("state"))["urls"][2]);
  // An event without details still carries an empty object, not null.
  EXPECT_EQ(ParamsOf("Menu_Screen").at(0), Json::object());
}

// A request is logged even when no ad appears, with shown set to false. Two causes are covered: an
// interstitial already on show, and rewarded ads switched off.
TEST_F(AnalyticsEvents, AnAdAskedForWhileAnotherIsOnShowIsCountedAsNotShown) {
  ReachMenu(game);
  Tap(game, "/Canvas/MenuScreen/GiftButton");
  Tap(game, "/Canvas/MenuScreen/GiftButton");
  game.Ok(Cmd("ads", {{"rewarded", false}}));
  // Closes the first interstitial, so that the video's refusal comes from the switched-off
  // rewarded ads and not from an ad still in the way.
  EndAd(true);
  Tap(game, "/Canvas/MenuScreen/MedalVideoButton");
  const std::vector<Json> interstitials = ParamsOf("Show_Interstitial");
  ASSERT_EQ(interstitials.size(), 2u);
  EXPECT_EQ(interstitials[0]["shown"], true);
  EXPECT_EQ(interstitials[1]["shown"], false);
  // Compares the whole object, so an additional param would fail as well as a wrong one.
  EXPECT_EQ(ParamsOf("Show_RewardedVideo").at(0),
            (Json{{"adType", "rewarded"}, {"placement", "menu_medal_video"}, {"reward", "Medal"}, {"shown", false}}));
}

}  // namespace
}  // namespace scenario
