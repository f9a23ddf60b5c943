/*
 * Checks that event names go from the behaviours to the analytics service in the order of the
 * calls, and that logging without a service does nothing. The first test launches the whole
 * platform and compares the service's own list with the file in the content folder. The second
 * uses a bare engine.
 */
#include "services/game_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_platform.h"
#include "platform/engine/engine.h"
#include "services/ads_manager.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(GameAnalytics, NamesReachTheServiceAndItsLogUnchangedAndInOrder) {
  fronts_test::GamePlatform game;
  game.AddScene("Boot", R"({"objects":[{"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]},
      {"name":"Ads","behaviours":[{"type":"AdsManager"}]}]})");
  game.Launch("Boot");
  ASSERT_TRUE(GameAnalytics::instance);
  ASSERT_TRUE(AdsManager::instance);

  // Repeats stay separate events, and the front passes on even a name the service finds odd.
  GameAnalytics::instance->LogEvent("Menu_Screen");
  // The ads calls log events of their own, such as "Personal_Ads" for this one, which must fall in
  // between the direct ones.
  AdsManager::instance->Personal();
  AdsManager::instance->ShowInterstitial();
  GameAnalytics::instance->LogEvent("Menu_Screen");
  AdsManager::instance->ShowRewardedVideo(RewardType::Cash);
  GameAnalytics::instance->LogEvent("Level_Start_12");
  GameAnalytics::instance->LogEvent("odd name!");

  const std::vector<std::string> expected = {"Menu_Screen",        "Personal_Ads",   "Show_Interstitial", "Menu_Screen",
                                             "Show_RewardedVideo", "Level_Start_12", "odd name!"};
  EXPECT_EQ(game.analytics().Events(), expected);
  const std::vector<std::string> lines = test_support::ReadLines(game.content() / "events.jsonl");
  // Stops the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size());
  // The quotes around the name make a longer or shortened name fail the match.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], HasSubstr("\"" + expected[i] + "\""));
}

TEST(GameAnalytics, WithoutAServiceNothingHappens) {
  // No analytics service is provided to this engine, yet the behaviour still sets its instance and
  // must accept the call without logging a line.
  engine::Engine e;
  e.AddSceneText("Boot", R"({"objects":[{"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]}]})");
  e.LoadScene("Boot");
  e.Step(0.1);
  ASSERT_TRUE(GameAnalytics::instance);
  GameAnalytics::instance->LogEvent("Loading");
  EXPECT_TRUE(e.LogLines().empty());
}

}  // namespace
