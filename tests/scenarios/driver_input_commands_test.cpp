// The driver's input commands on the shipped game: where a widget and an ad's buttons are drawn,
// taps and keys through the window's input path, and an error (with nothing done) for every bad
// request.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace scenario {
namespace {

class DriverInputCommands : public ::testing::Test {
 protected:
  DriverInputCommands() : game({.profile = profile.path()}) { ReachMenu(game); }
  Json State() { return game.Ok(Cmd("state")); }
  test_support::TempFolder profile;
  GameSession game;
};

TEST_F(DriverInputCommands, LocateGivesWhereAWidgetIsDrawnAndATapThereClicksIt) {
  const Json play = game.Ok(Cmd("locate", {{"path", paths::kMenuPlay}}));
  EXPECT_TRUE(play["reachable"].get<bool>());
  const double x = play["x"], y = play["y"], w = play["w"], h = play["h"];
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_DOUBLE_EQ(play["center"][0].get<double>(), x + w / 2);
  // A tap at the edge of the button misses; one inside it clicks it.
  game.Ok(Cmd("tap", {{"x", x - 2}, {"y", y + h / 2}}));
  game.Ok(Cmd("step"));
  EXPECT_FALSE(Shown(game, "/Canvas/StoryAndLevelScreen"));
  const Json tapped = game.Ok(Cmd("tap", {{"path", paths::kMenuPlay}}));
  EXPECT_FALSE(tapped["captured"].get<bool>());
  game.Ok(Cmd("step"));
  EXPECT_TRUE(Shown(game, "/Canvas/StoryAndLevelScreen"));
  EXPECT_EQ(State()["selected"], paths::kMenuPlay);
}

TEST_F(DriverInputCommands, AnAdsButtonsAreTappedWhereTheyAreDrawnOnceShown) {
  // Escape is the back key on the main menu: the exit question, and its video.
  game.Ok(Cmd("key_down", {{"key", "Escape"}}));
  game.Ok(Cmd("key_up", {{"key", "escape"}}));
  game.Ok(Cmd("step", {{"frames", 2}}));
  EXPECT_TRUE(Shown(game, "/Canvas/ExitScreen"));
  ASSERT_EQ(State()["ad"], "rewarded");
  EXPECT_FALSE(game.Ok(Cmd("locate", {{"path", "/Canvas/ExitScreen/Frame/YesButton"}}))["reachable"].get<bool>())
      << "under the ad";
  const Json skip = game.Ok(Cmd("locate", {{"ad", "skip"}}));
  EXPECT_NE(game.Error(Cmd("locate", {{"ad", "close"}})).find("\"skip\" ends it now"), std::string::npos);
  game.Ok(Cmd("step", {{"frames", 320}}));  // the video has run
  const Json close = game.Ok(Cmd("locate", {{"ad", "close"}}));
  EXPECT_NE(close["center"], skip["center"]);
  game.Ok(Cmd("tap", {{"ad", "close"}}));
  EXPECT_EQ(State()["ad"], "none");
}

TEST_F(DriverInputCommands, BadRequestsAreRefusedAndChangeNothing) {
  const struct {
    Json command;
    const char* error;
  } cases[] = {
      {Cmd("tap", {{"x", 1281}, {"y", 10}}), "a canvas x from 0 to 1280"},
      {Cmd("tap", {{"x", 10}}), "\"y\""},
      {Cmd("tap", {{"x", 10}, {"y", 10}, {"path", paths::kMenuPlay}}), "not both"},
      {Cmd("tap"), "name one target"},
      {Cmd("tap", {{"ad", "close"}}), "no ad is on show"},
      {Cmd("locate", {{"ad", "exit"}}), "expected \"close\" or \"skip\""},
      {Cmd("locate", {{"path", "/Canvas/Nowhere"}}), "path not found"},
      {Cmd("locate", {{"path", "/Canvas/ExitScreen"}}), "not drawn: \"/Canvas/ExitScreen\": it is inactive"},
      {Cmd("locate", {{"path", "/Canvas"}}), "it carries no image, text, button or slider"},
      {Cmd("key_down", {{"key", "Wq"}}), "unknown key \"Wq\""},
      {Cmd("key_down", {{"key", "W"}, {"x", 5}, {"y", 5}}), "go with a mouse button"},
      {Cmd("key_up"), "\"key\""},
      {Cmd("mouse_move", {{"dx", 3}, {"x", 4}}), "move by \"dx\" and \"dy\""},
      {Cmd("mouse_move", {{"dx", 3}}), "\"dy\""},
      {Cmd("wheel", {{"notches", 0.5}}), "\"notches\""},
      {Cmd("touch", {{"phase", "press"}, {"x", 5}, {"y", 5}}), "\"down\", \"move\" or \"up\""},
      {Cmd("touch", {{"phase", "down"}, {"x", 5}, {"y", 721}}), "a canvas y from 0 to 720"},
      {Cmd("stick", {{"axis", "sideways"}, {"value", 0.5}}), "\"moveForward\", \"moveRight\""},
      {Cmd("stick", {{"axis", "moveForward"}, {"value", 1.5}}), "a stick position from -1 to 1"},
  };
  const Json before = State();
  for (const auto& c : cases) {
    const std::string error = game.Error(c.command);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.command.dump() << " -> " << error;
  }
  game.Ok(Cmd("step"));
  EXPECT_EQ(State()["selected"], before["selected"]);
  EXPECT_TRUE(Shown(game, "/Canvas/MenuScreen"));
}

// An interstitial: its close button is not there for the first 3 s, and the answer says when.
TEST_F(DriverInputCommands, AnInterstitialsCloseButtonShowsAfterThreeSeconds) {
  PlayLevel(game, 0, 0);  // closes the Play button's interstitial
  game.Ok(Cmd("key_down", {{"key", "Escape"}}));  // the pause button's key: the pause's interstitial
  game.Ok(Cmd("key_up", {{"key", "Escape"}}));
  ASSERT_EQ(State()["ad"], "interstitial");
  EXPECT_TRUE(Shown(game, "/GameUI/PauseScreen"));
  EXPECT_NE(game.Error(Cmd("tap", {{"ad", "close"}})).find("not shown yet: it shows 3.0 s after the ad comes up (3.0 s to go)"),
            std::string::npos);
  EXPECT_NE(game.Error(Cmd("locate", {{"ad", "skip"}})).find("no skip button"), std::string::npos);
  game.Ok(Cmd("step", {{"frames", 185}}));
  game.Ok(Cmd("tap", {{"ad", "close"}}));
  EXPECT_EQ(State()["ad"], "none");
  EXPECT_TRUE(Shown(game, "/GameUI/PauseScreen")) << "the tap that closed the ad reached nothing under it";
}

}  // namespace
}  // namespace scenario
