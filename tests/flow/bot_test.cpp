// The bot on the shipped game: launched on a fresh profile, it wins the first level of every
// story from a fixed seed through the real story scenes, and the level controller's own
// completion shows in the profile afterwards.
#include "flow/bot_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/temp_folder.h"
#include "catalog/game_data.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "platform/world/picture.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content";

flow::LaunchOptions BotOptions(std::uint32_t seed, const std::filesystem::path& profile) {
  flow::LaunchOptions options;
  options.content = kContent;
  options.profile = profile;
  options.seed = seed;
  return options;
}

TEST(Bot, WinsTheFirstLevelOfEveryStoryAndTheProfileShowsIt) {
  test_support::TempFolder profile;
  std::string error;
  auto game = flow::BotGame::Start(BotOptions(1, profile.path()), &error);
  ASSERT_TRUE(game) << error;
  ASSERT_EQ(game->StoryCount(), 4);
  const int cash_before = game->app().prefs().GetInt(StaticKey::Cash, 0);
  int kills = 0, heads = 0;
  for (int story = 0; story < game->StoryCount(); ++story) {
    SCOPED_TRACE("story " + std::to_string(story));
    ASSERT_EQ(game->NextLevelOf(story), 0);  // a fresh profile: only the first level is open
    const auto r = game->Play(story, 0, 11 + static_cast<std::uint32_t>(story), &error);
    ASSERT_TRUE(r) << error;
    EXPECT_TRUE(r->won);
    // A grenade's kills are nobody's: the player is credited with some of the enemies or all.
    EXPECT_GT(r->kills, 0);
    EXPECT_LE(r->kills, r->enemies);
    EXPECT_GT(r->timeLeft, 0);
    EXPECT_GT(r->healthLeft, 0);  // alive at the end of a won level
    EXPECT_GE(r->shotsFired, r->shotsHit);
    EXPECT_GE(r->shotsHit, r->kills);  // every kill took at least one hit
    // The controller's own completion: the next level unlocked, the stars stored.
    prefs::PrefStore& prefs = game->app().prefs();
    EXPECT_EQ(prefs.GetInt(CompositeKey::StoryLevelCompleted(story), 0), 1);
    EXPECT_EQ(game->NextLevelOf(story), 1);
    EXPECT_GE(r->stars, 1);
    EXPECT_LE(r->stars, 3);
    EXPECT_EQ(prefs.GetInt(CompositeKey::StoryLevelStars(story, 0), 0), r->stars);
    kills += r->kills;
    heads += r->headShots;
  }
  prefs::PrefStore& prefs = game->app().prefs();
  EXPECT_EQ(prefs.GetInt(StaticKey::TotalEnemyKillShot, 0), kills);
  EXPECT_EQ(prefs.GetInt(StaticKey::TotalEnemyKillHeadShot, 0), heads);
  EXPECT_GT(prefs.GetFloat(StaticKey::ShotAccuracy, 0), 0);
  EXPECT_GT(prefs.GetInt(StaticKey::Cash, 0), cash_before);  // the bonuses were paid
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    test_support::TempFolder profile;
    std::ostringstream out, err;
    EXPECT_EQ(flow::RunBot(BotOptions(5, profile.path()), 1, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("story 0 level 1: "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("wins "), std::string::npos) << out.str();
    if (run == 0) first = out.str();
    else EXPECT_EQ(out.str(), first);
  }
}

TEST(Bot, ViewSizesAreWidthByHeightWithinBounds) {
  struct Case {
    const char* text;
    int width, height;  // 0: refused
  };
  const Case cases[] = {
      {"160x120", 160, 120}, {"1X1", 1, 1},   {"8192x8192", 8192, 8192}, {"160", 0, 0},
      {"x120", 0, 0},        {"160x", 0, 0},  {"0x120", 0, 0},           {"160x-1", 0, 0},
      {"8193x10", 0, 0},     {"160x120x", 0, 0}, {" 160x120", 0, 0},     {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto view = flow::ParseBotView(c.text, &error);
    if (c.width == 0) {
      EXPECT_FALSE(view);
      EXPECT_NE(error.find("view size"), std::string::npos) << error;
    } else {
      ASSERT_TRUE(view) << error;
      EXPECT_EQ(view->width, c.width);
      EXPECT_EQ(view->height, c.height);
    }
  }
}

TEST(Bot, WithAViewEveryLevelFrameIsDrawnAtItsSize) {
  test_support::TempFolder profile;
  std::string error;
  auto game = flow::BotGame::Start(BotOptions(3, profile.path()), &error);
  ASSERT_TRUE(game) << error;
  game->DrawViewEachFrame({64, 48});
  game->Frame();
  EXPECT_EQ(game->LastView(), nullptr);  // the menu has no view
  ASSERT_TRUE(game->EnterLevel(0, 0, &error)) << error;
  for (int i = 0; i < 3; ++i) game->Frame();
  const world::FrameBuffer* view = game->LastView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->width, 64);
  EXPECT_EQ(view->height, 48);
  // A picture, not a blank: walls, floor and ceiling in more than a few colours, every pixel opaque.
  std::set<std::uint32_t> colours(view->pixels.begin(), view->pixels.end());
  EXPECT_GT(colours.size(), 20u);
  for (std::uint32_t p : view->pixels) ASSERT_EQ(world::Picture::Alpha(p), 255);
  std::ostringstream out, err;
  EXPECT_EQ(flow::RunBot(BotOptions(3, profile.path() / "run"), 1, out, err, {64, 48}), 0) << err.str();
  EXPECT_NE(err.str().find("the view drawn at 64x48 every frame"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("frames a second"), std::string::npos) << err.str();
}

TEST(Bot, ContentWithoutAGameIsRefusedWithAReason) {
  test_support::TempFolder profile;
  std::ostringstream out, err;
  flow::LaunchOptions options = BotOptions(1, profile.path());
  options.content = profile.path() / "no-content";
  EXPECT_EQ(flow::RunBot(std::move(options), 1, out, err), 1);
  EXPECT_NE(err.str().find("strikeline: "), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
