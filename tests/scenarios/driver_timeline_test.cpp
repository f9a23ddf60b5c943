// What the shipped game tells the outside world, read through the driver: the events, links and
// log lines of one timeline in the order they came, and where the banner sits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

// "event NAME", "url URL" or "log LINE" for each entry.
std::vector<std::string> Told(const Json& timeline) {
  std::vector<std::string> told;
  for (const Json& entry : timeline) {
    const std::string kind = entry["kind"];
    const std::string what = kind == "event" ? entry["name"] : kind == "url" ? entry["url"] : entry["line"];
    told.push_back(kind + " " + what);
  }
  return told;
}

class DriverTimeline : public ::testing::Test {
 protected:
  test_support::TempFolder profile;
  GameSession game{{.profile = profile.path()}};
};

TEST_F(DriverTimeline, EventsLinksAndLogLinesComeInTheOrderTheyHappened) {
  ReachMenu(game);
  const Json start = game.Ok(Cmd("timeline"));
  const std::size_t seen = start["next"];
  EXPECT_EQ(seen, start["timeline"].size());
  EXPECT_EQ(start["timeline"][0]["kind"], "event");
  EXPECT_EQ(start["timeline"][0]["name"], "Personal_Ads");
  EXPECT_EQ(start["timeline"][0]["params"], Json::object());

  Tap(game, "/Canvas/MenuScreen/PrivacyButton");
  Tap(game, "/Canvas/MenuScreen/CashVideoButton");
  game.Ok(Cmd("ad_finish", {{"completed", true}}));
  game.Ok(Cmd("step"));

  const Json later = game.Ok(Cmd("timeline", {{"since", seen}}));
  const std::string privacy = game.Ok(Cmd("state"))["urls"][0];
  EXPECT_THAT(Told(later["timeline"]),
              testing::ElementsAre("url " + privacy, "event PrivacyPolicy", "event Show_RewardedVideo", "log Cash Add . . . ."));
  EXPECT_EQ(later["timeline"][1]["params"], (Json{{"url", privacy}}));
  EXPECT_EQ(later["timeline"][2]["params"]["placement"], "menu_cash_video");
  // The video pays in the frame after it ends.
  EXPECT_GT(later["timeline"][3]["frame"].get<int>(), later["timeline"][2]["frame"].get<int>());
  EXPECT_EQ(later["next"], seen + 4);

  EXPECT_EQ(game.Ok(Cmd("timeline", {{"since", 100000}}))["timeline"], Json::array());
  EXPECT_NE(game.Error(Cmd("timeline", {{"since", -1}})).find("since"), std::string::npos);
  // The older answers keep their shape.
  EXPECT_TRUE(game.Ok(Cmd("events"))["events"][0].is_string());
  EXPECT_TRUE(game.Ok(Cmd("log"))["log"].is_array());
}

TEST_F(DriverTimeline, TheBannerGivesItsPlaceOnTheCanvasBesideWhetherItShows) {
  game.Ok(Cmd("step"));
  Json state = game.Ok(Cmd("state"));
  EXPECT_EQ(state["banner"], false);
  EXPECT_EQ(state["bannerRect"], nullptr);

  ReachMenu(game);
  state = game.Ok(Cmd("state"));
  EXPECT_EQ(state["banner"], true);
  EXPECT_EQ(state["bannerRect"], (Json{{"position", "BOTTOM"}, {"type", "SmartBanner"}, {"x", 0.0}, {"y", 656.0},
                                       {"width", 1280.0}, {"height", 64.0}}));

  PlayLevel(game, 0, 0);
  state = game.Ok(Cmd("state"));
  EXPECT_EQ(state["banner"], false);
  EXPECT_EQ(state["bannerRect"], nullptr);
}

}  // namespace
}  // namespace scenario
