// The driver's commands that reach into the game: the catalogues as loaded, and the kit actions
// of the level being played, with an error (and nothing changed) for every bad request.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace scenario {
namespace {

// Starts a game session on an empty temporary profile, takes it to the main menu and checks the
// JSON that the driver's catalog and kit commands answer with. Ok sends a command that must
// succeed and returns its answer; Error sends one that must fail and returns the message. The kit
// actions need a level, so the tests that use them successfully call PlayLevel first. State is
// read back through the same commands, before and after the action under test.
class DriverGameCommands : public ::testing::Test {
 protected:
  // The folder is declared before the session, so it exists when the session is given its path and
  // is removed only after the session has ended.
  DriverGameCommands() : game({.profile = profile.path()}) { ReachMenu(game); }
  test_support::TempFolder profile;
  GameSession game;
};

TEST_F(DriverGameCommands, CatalogGivesEveryLoadedCatalogueWithItsRecords) {
  const Json catalog = game.Ok(Cmd("catalog"));
  // An assertion that stops the test, because the lines below index into this array and a const
  // Json has no element to give past its end.
  ASSERT_EQ(catalog["stories"].size(), 4u);
  std::size_t levels = 0;
  for (const Json& story : catalog["stories"]) {
    EXPECT_TRUE(story["storySceneName"].is_string());
    EXPECT_FALSE(story.contains("allLevelInformation"));  // given as "levels"
    levels += story["levels"].size();
  }
  // The sum over all four stories, so a level added to or dropped from any of them changes it.
  EXPECT_EQ(levels, 35u);
  const Json& level = catalog["stories"][0]["levels"][0];
  EXPECT_TRUE(level["questType"].is_number_integer());  // enumerations as their values
  EXPECT_TRUE(level["timeToCompleteLevel"].is_number());

  ASSERT_EQ(catalog["stores"].size(), 3u);
  EXPECT_EQ(catalog["stores"][0]["storeName"], "Guns");
  EXPECT_EQ(catalog["stores"][1]["storeName"], "Garnade");
  EXPECT_EQ(catalog["stores"][2]["storeName"], "Health");
  EXPECT_EQ(catalog["stores"][0]["items"], catalog["weapons"]);  // the weapon store is the weapon list
  EXPECT_GE(catalog["quests"].size(), 10u);
  EXPECT_GE(catalog["hotGames"].size(), 1u);
  EXPECT_TRUE(catalog["hotGames"][0]["url"].is_string());

  // The command takes no such argument, even though stores is a key of its answer, and the message
  // has to name it.
  EXPECT_NE(game.Error(Cmd("catalog", {{"stores", true}})).find("stores"), std::string::npos);
}

TEST_F(DriverGameCommands, CatalogInALevelHasNoMenuCatalogues) {
  PlayLevel(game, 0, 0);
  const Json catalog = game.Ok(Cmd("catalog"));
  EXPECT_EQ(catalog["stories"].size(), 4u);  // the campaign lives on through every scene
  EXPECT_EQ(catalog["stores"].size(), 3u);
  // The keys must be present with null values: indexing a const Json by an absent key is
  // undefined.
  EXPECT_TRUE(catalog["weapons"].is_null());  // the menu's own, gone with it
  EXPECT_TRUE(catalog["quests"].is_null());
  EXPECT_TRUE(catalog["hotGames"].is_null());
}

TEST_F(DriverGameCommands, KitActionsFailOutsideALevel) {
  // Each request is complete and well formed, so the absence of a level is the one reason left to
  // refuse it.
  for (const Json& args : {Json{{"action", "rig"}}, Json{{"action", "enemies"}},
                           Json{{"action", "kill_enemy"}, {"index", 0}, {"distance", 1}},
                           Json{{"action", "explode"}, {"index", 0}}, Json{{"action", "damage_player"}, {"amount", 1}},
                           Json{{"action", "fire"}, {"shots", 1}}, Json{{"action", "select_slot"}, {"slot", 2}}})
    EXPECT_NE(game.Error(Cmd("kit", args)).find("no level is being played"), std::string::npos) << args.dump();
}

TEST_F(DriverGameCommands, BadKitRequestsAreRefusedAndChangeNothing) {
  PlayLevel(game, 0, 0);
  // Enemy 0 dies before the snapshots are taken, which gives the "already dead" cases a target and
  // makes that death part of the expected state.
  game.Ok(Cmd("kit", {{"action", "explode"}, {"index", 0}}));
  const Json rig = game.Ok(Cmd("kit", {{"action", "rig"}}));
  const Json enemies = game.Ok(Cmd("kit", {{"action", "enemies"}}));
  const Json prefs = game.Ok(Cmd("prefs"));

  struct Case {
    Json args;
    const char* error;  // a part of the expected message
  };
  // Each request has one fault. Most kill_enemy cases name enemy 1, who is still alive, so a
  // request wrongly carried out would show in the snapshots. A distance of 1e300 is a valid JSON
  // number but far beyond what a float can hold.
  const std::vector<Case> cases{
      {{}, "missing argument \"action\""},
      {{{"action", 3}}, "\"action\""},
      {{{"action", "jump"}}, "unknown kit action \"jump\""},
      {{{"action", "kill_enemy"}, {"distance", 1}}, "missing argument \"index\""},
      {{{"action", "kill_enemy"}, {"index", 1}}, "missing argument \"distance\""},
      {{{"action", "kill_enemy"}, {"index", -1}, {"distance", 1}}, "out of range"},
      {{{"action", "kill_enemy"}, {"index", 99}, {"distance", 1}}, "out of range"},
      {{{"action", "kill_enemy"}, {"index", 0}, {"distance", 1}}, "already dead"},
      {{{"action", "kill_enemy"}, {"index", 1}, {"distance", "far"}}, "\"distance\""},
      {{{"action", "kill_enemy"}, {"index", 1}, {"distance", 1e300}}, "\"distance\""},
      {{{"action", "kill_enemy"}, {"index", 1}, {"distance", 1}, {"hitBody", 5}}, "\"hitBody\""},
      {{{"action", "kill_enemy"}, {"index", 1.5}, {"distance", 1}}, "\"index\""},
      {{{"action", "kill_enemy"}, {"index", 1}, {"distance", 1}, {"speed", 2}}, "\"speed\""},
      {{{"action", "explode"}, {"index", 0}}, "already dead"},
      {{{"action", "damage_player"}}, "missing argument \"amount\""},
      {{{"action", "damage_player"}, {"amount", 0}}, "\"amount\""},
      {{{"action", "damage_player"}, {"amount", -5}}, "\"amount\""},
      {{{"action", "damage_player"}, {"amount", 5}, {"bearing", 400}}, "\"bearing\""},
      {{{"action", "damage_player"}, {"amount", 5}, {"bearing", "left"}}, "\"bearing\""},
      {{{"action", "fire"}, {"shots", -1}}, "\"shots\""},
      {{{"action", "select_slot"}, {"slot", 99}}, "99"},
      {{{"action", "select_slot"}, {"slot", 0}}, "0"},
      {{{"action", "rig"}, {"verbose", true}}, "\"verbose\""},
  };
  for (const Case& c : cases) {
    const std::string error = game.Error(Cmd("kit", c.args));
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args.dump() << " -> " << error;
  }
  // One comparison after the whole loop is enough, since nothing resets the level between cases
  // and no step is sent that would let play move on.
  EXPECT_EQ(game.Ok(Cmd("kit", {{"action", "rig"}})), rig);
  EXPECT_EQ(game.Ok(Cmd("kit", {{"action", "enemies"}})), enemies);
  EXPECT_EQ(game.Ok(Cmd("prefs")), prefs);
}

TEST_F(DriverGameCommands, KitActionsPlayTheLevelAsTheKitsDo) {
  PlayLevel(game, 0, 0);
  const Json before = game.Ok(Cmd("kit", {{"action", "rig"}}));
  const int magazine = before["slots"][2]["magazineRounds"].get<int>();
  const int reserve = before["slots"][2]["reserveAmmo"].get<int>();

  // Firing past the magazine reloads it from the reserve.
  const Json fired = game.Ok(Cmd("kit", {{"action", "fire"}, {"shots", magazine + 1}}));
  EXPECT_EQ(fired["fired"], magazine + 1);
  // Only the total is compared, so the split between magazine and reserve after the reload does
  // not matter. With 30 rounds loaded and 90 in reserve, 31 shots must leave 89.
  EXPECT_EQ(fired["magazineRounds"].get<int>() + fired["reserveAmmo"].get<int>(), magazine + reserve - magazine - 1);

  const Json hurt = game.Ok(Cmd("kit", {{"action", "damage_player"}, {"amount", 30}}));
  // The player starts the level on 200, and 30 comes off in full.
  EXPECT_EQ(hurt["currentHealth"], 170.0);
  EXPECT_EQ(hurt["dead"], false);

  const Json enemies = game.Ok(Cmd("kit", {{"action", "enemies"}}))["enemies"];
  ASSERT_GE(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]["path"], "/AllLevels/Level1/LevelEnemy/Enemy1");
  game.Ok(Cmd("kit", {{"action", "kill_enemy"}, {"index", 1}, {"hitBody", "NeckHead"}, {"distance", 31.5}, {"killBy", "Player"}}));
  game.Ok(Cmd("step"));
  const Json after = game.Ok(Cmd("kit", {{"action", "enemies"}}))["enemies"];
  // A dead enemy keeps its place in the list, so indexes stay valid after a kill, and enemy 0
  // shows that only the one named was hit.
  EXPECT_TRUE(after[0]["alive"]);
  EXPECT_FALSE(after[1]["alive"]);
  // The NeckHead hit is what counts as a head shot; on a new profile this single kill gives
  // exactly 1.
  EXPECT_EQ(game.Ok(Cmd("prefs"))["prefs"]["LevelHeadShot"]["int"], 1);
}

}  // namespace
}  // namespace scenario
