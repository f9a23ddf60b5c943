// A player's first launch of the shipped game, through the driver: the splash waits for the
// consent answer, the loading scene waits its three seconds, and the menu comes up on a profile
// that holds the starting record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/automation/temp_content.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

constexpr const char* kLoadingBar = "/Canvas/LoadingBarBack/LoadingBar";

// Steps one frame at a time while the scene is `scene`; the number of frames it stayed.
int FramesIn(Driver& game, const std::string& scene, int limit = 2000) {
  int frames = 0;
  while (game.Ok(Cmd("step"))["scene"] == scene && frames < limit) ++frames;
  return frames;
}

TEST(LaunchFlow, SplashWaitsForConsentThenLoadingWaitsThreeSecondsThenMenu) {
  TempFolder profile;
  GameSession game({.profile = profile.path(), .loadFrames = 2});

  // The first frame: the splash, its clock stopped by the consent question.
  Json frame = game.Ok(Cmd("step"));
  EXPECT_EQ(frame["scene"], "Splash");
  EXPECT_EQ(frame["timeScale"], 0.0);
  EXPECT_TRUE(game.Ok(Cmd("get", {{"path", "/AdsManager/ConsentCanvas/GDPR"}}))["activeInHierarchy"]);

  // Ten seconds of frames change nothing while the question is open.
  frame = game.Ok(Cmd("step", {{"frames", 600}}));
  EXPECT_EQ(frame["scene"], "Splash");
  EXPECT_EQ(frame["timeScale"], 0.0);

  game.Ok(Cmd("click", {{"path", paths::kConsentPersonal}}));
  EXPECT_EQ(game.Ok(Cmd("state"))["timeScale"], 1.0);
  // The splash's 2.5 s, counted from the answer at 60 frames a second.
  EXPECT_NEAR(FramesIn(game, "Splash"), 150, 2);

  // The loading scene: a bar only, empty for its full three seconds, then filled by the load.
  std::vector<double> fills;
  while (game.Ok(Cmd("state"))["scene"] == "Loading") {
    fills.push_back(game.Ok(Cmd("get", {{"path", kLoadingBar}}))["fill"].get<double>());
    game.Ok(Cmd("step"));
  }
  const auto first_filled = std::find_if(fills.begin(), fills.end(), [](double f) { return f > 0; });
  ASSERT_NE(first_filled, fills.end());
  EXPECT_NEAR(first_filled - fills.begin(), 180, 2);
  EXPECT_EQ(std::vector<double>(first_filled, fills.end()), (std::vector<double>{0.5, 1.0}));

  game.Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  EXPECT_EQ(game.Ok(Cmd("events"))["events"], (Json{"Personal_Ads", "Loading", "Menu_Screen"}));
}

TEST(LaunchFlow, PersistentManagersExistFromTheFirstFrameAndLiveOnInTheMenu) {
  TempFolder profile;
  GameSession game({.profile = profile.path()});
  game.Ok(Cmd("step"));
  const std::vector<std::string> managers{"AudioClipFiles", "GameAnalytics", "AdsManager", "GameData",
                                          "GameEconomy",    "StoreData",     "GamePlayTime"};
  for (const auto& type : managers) EXPECT_EQ(game.Ok(Cmd("get", {{"path", "@" + type}}))["name"], type);
  ReachMenu(game);
  for (const auto& type : managers) {
    const Json object = game.Ok(Cmd("get", {{"path", "/" + type}}));
    EXPECT_EQ(object["behaviours"], Json::array({type})) << type;
  }
  // The splash scene's own objects went with it.
  EXPECT_FALSE(game.Send(Cmd("get", {{"path", "/Splash"}}))["ok"]);
}

TEST(LaunchFlow, FirstFrameWritesTheStartingProfileAndNothingElse) {
  TempFolder profile;
  GameSession game({.profile = profile.path()});
  game.Ok(Cmd("step"));
  const Json expected = {
      {"GameFirstRun", {{"int", 1}}},         {"Cash", {{"int", 200}}},
      {"Medal", {{"int", 5}}},                {"Star", {{"int", 0}}},
      {"Grenade", {{"int", 5}}},              {"Health", {{"int", 2}}},
      {"Armor", {{"int", 2}}},                {"TotalEnemyKillShot", {{"int", 0}}},
      {"TotalEnemyKillHeadShot", {{"int", 0}}}, {"ShotAccuracy", {{"float", 0.0}}},
      {"LongestShot", {{"float", 0.0}}},      {"GamePlayTime", {{"int", 0}}},
      {"ItemBuyStatus00", {{"int", 1}}},      {"OryxPrimaryWeapon", {{"int", 2}}},
      {"OryxSecondaryWeapon", {{"int", -1}}},
  };
  EXPECT_EQ(game.Ok(Cmd("prefs"))["prefs"], expected);
}

TEST(LaunchFlow, SecondLaunchKeepsTheProfileAndDoesNotAskAgain) {
  TempFolder profile;
  {
    GameSession first({.profile = profile.path()});
    ReachMenu(first);
    first.Ok(Cmd("set_pref", {{"key", "Cash"}, {"int", 1234}}));
  }
  GameSession second({.profile = profile.path()});
  const Json frame = second.Ok(Cmd("step"));
  EXPECT_EQ(frame["scene"], "Splash");
  EXPECT_EQ(frame["timeScale"], 1.0);  // consent was given last time
  second.Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  const Json prefs = second.Ok(Cmd("prefs"))["prefs"];
  EXPECT_EQ(prefs["Cash"]["int"], 1234);  // the first-run record was not written again
  EXPECT_EQ(prefs["UserConsent"]["int"], 1);
}

TEST(LaunchFlow, MenuLoadShowsItsProgressOnTheBarAndInPercent) {
  TempFolder profile;
  GameSession game({.profile = profile.path(), .loadFrames = 2});
  ReachMenu(game);
  game.Ok(Cmd("click", {{"path", paths::kMenuPlay}}));
  game.Ok(Cmd("step"));
  game.Ok(Cmd("click", {{"path", paths::kLevelPlay}}));

  // A load of two frames reports 0.45 and then 0.9: half a bar and "49 %", then a full one and "99 %".
  std::vector<std::pair<double, std::string>> shown;
  while (game.Ok(Cmd("state"))["scene"] == "Menu") {
    const Json bar = game.Ok(Cmd("get", {{"path", "/Canvas/LoadingScreen/LoadingBarBack/LoadingBar"}}));
    const Json text = game.Ok(Cmd("get", {{"path", paths::kMenuLoadingText}}));
    if (shown.empty() || shown.back().second != text["text"])
      shown.emplace_back(bar["fill"].get<double>(), text["text"].get<std::string>());
    game.Ok(Cmd("step"));
  }
  const std::vector<std::pair<double, std::string>> expected{{0.0, "0 %"}, {0.5, "49 %"}, {1.0, "99 %"}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(game.Ok(Cmd("run_until", {{"scene", "StoryDustwall"}}))["ok"]);
}

// A copy of the shipped content whose first story names a scene the content does not have.
void WriteContentWithAMissingStoryScene(const fs::path& folder) {
  // A real copy: the game refuses content files that lead outside its folder.
  fs::copy(ShippedContent(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(folder / "scenes")) {
    std::ifstream in(entry.path());
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string shipped_name = "\"storySceneName\": \"StoryDustwall\"";
    if (const auto at = text.find(shipped_name); at != std::string::npos)
      text.replace(at, shipped_name.size(), "\"storySceneName\": \"StoryNowhere\"");
    std::ofstream(folder / "scenes" / entry.path().filename()) << text;
  }
}

TEST(LaunchFlow, AStorySceneTheContentLacksLeavesTheMenuRunning) {
  TempFolder profile, content;
  WriteContentWithAMissingStoryScene(content.path());
  GameSession game({.profile = profile.path(), .content = content.path()});
  ReachMenu(game);
  ASSERT_EQ(game.Ok(Cmd("catalog"))["stories"][0]["storySceneName"], "StoryNowhere");
  game.Ok(Cmd("click", {{"path", paths::kMenuPlay}}));
  game.Ok(Cmd("step"));
  game.Ok(Cmd("click", {{"path", paths::kLevelPlay}}));
  EXPECT_EQ(game.Ok(Cmd("step", {{"frames", 120}}))["scene"], "Menu");
  const Json log = game.Ok(Cmd("log"))["log"];
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const Json& line) { return line.get<std::string>().find("StoryNowhere") != std::string::npos; }),
            1)
      << log.dump();
}

}  // namespace
}  // namespace scenario
