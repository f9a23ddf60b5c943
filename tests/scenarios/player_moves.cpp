/*
 * Turns player actions into JSON driver commands, so that scenarios can move through the menus and
 * levels without handling the protocol themselves. Cmd builds each request and the Driver sends
 * it; the small readers pick one field out of the answer, and the longer moves chain clicks with
 * steps or run_until. The moves keep no state of their own and depend on the screen the game is
 * on: ReachMenu comes first, then PlayLevel, then a win or loss, then LeaveLevel.
 */
#include "scenarios/player_moves.h"

#include <gtest/gtest.h>

#include "profile/static_key.h"

namespace scenario {

std::string paths::StoryEntry(int story) {
  return "/Canvas/StoryAndLevelScreen/StoryContent/" + std::to_string(story) + "/#0";
}
std::string paths::LevelEntry(int level) {
  return "/Canvas/StoryAndLevelScreen/LevelContent/" + std::to_string(level) + "/#0";
}

const std::vector<HeaderBalance> kHeaderBalances = {
    {"MedalText", StaticKey::Medal, ""},     {"CashText", StaticKey::Cash, ""},
    {"StarsText", StaticKey::Star, "/105 "}, {"GrenadeText", StaticKey::Grenade, ""},
    {"HealthText", StaticKey::Health, ""},   {"ArmorText", StaticKey::Armor, ""},
};

// Takes args by value, so the caller's object stays as it was; a "cmd" entry already in it is
// overwritten by name.
Json Cmd(const std::string& name, Json args) {
  args["cmd"] = name;
  return args;
}

bool Shown(Driver& game, const std::string& path) {
  return game.Ok(Cmd("get", {{"path", path}})).value("activeInHierarchy", false);
}

std::string TextOf(Driver& game, const std::string& path) {
  return game.Ok(Cmd("get", {{"path", path}})).value("text", std::string());
}

// A key that is missing, or stored without an "int" field, reads as 0, so a result of 0 does not
// prove that the key exists.
int IntPref(Driver& game, const std::string& key) {
  const Json prefs = game.Ok(Cmd("prefs"))["prefs"];
  return prefs.contains(key) ? prefs[key].value("int", 0) : 0;
}

void Tap(Driver& game, const std::string& path) {
  game.Ok(Cmd("click", {{"path", path}}));
  game.Ok(Cmd("step"));
}

void ReachMenu(Driver& game) {
  game.Ok(Cmd("step"));
  game.Ok(Cmd("click", {{"path", paths::kConsentPersonal}}));
  game.Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
}

void PlayLevel(Driver& game, int story, int level) {
  const Json catalog = game.Ok(Cmd("catalog"));
  const std::string scene = catalog["stories"][story].value("storySceneName", "");
  Tap(game, paths::kMenuPlay);
  Tap(game, paths::StoryEntry(story));
  Tap(game, paths::LevelEntry(level));
  // A plain click rather than Tap: run_until follows at once and does the waiting for the scene.
  game.Ok(Cmd("click", {{"path", paths::kLevelPlay}}));
  game.Ok(Cmd("run_until", {{"scene", scene}}));
  // The Play button's interstitial covers the level's start, and the level stands still under it.
  if (game.Ok(Cmd("state"))["ad"] == "interstitial") game.Ok(Cmd("ad_close"));
}

int EnemyCount(Driver& game) {
  return static_cast<int>(game.Ok(Cmd("kit", {{"action", "enemies"}}))["enemies"].size());
}

void WinLevel(Driver& game, bool head, float distance) {
  const int enemies = EnemyCount(game);
  for (int i = 0; i < enemies; ++i) {
    // The count is taken once before the loop, and i addresses the same list that EnemyCount
    // measures: 3 enemies give indices 0, 1 and 2.
    const Json kill = Cmd("kit", {{"action", "kill_enemy"},
                                  {"index", i},
                                  {"hitBody", head ? "NeckHead" : "Torso"},
                                  {"distance", distance},
                                  {"killBy", "Player"}});
    // An enemy that died already (an explosion, say) stays dead.
    const Json answer = game.Send(kill);
    // Send is used above so that a refusal can be examined here: only an error containing "already
    // dead" is accepted, and any other fails the test with the full answer.
    if (!answer.value("ok", false)) {
      EXPECT_NE(answer.value("error", "").find("already dead"), std::string::npos) << answer.dump();
    }
  }
  game.Ok(Cmd("run_until", {{"scene", game.Ok(Cmd("state"))["scene"]}, {"active", paths::kCompleteScreen}}));
}

void LoseLevel(Driver& game) {
  game.Ok(Cmd("kit", {{"action", "damage_player"}, {"amount", 1000}}));
  game.Ok(Cmd("run_until", {{"scene", game.Ok(Cmd("state"))["scene"]}, {"active", paths::kFailScreen}}));
}

void LeaveLevel(Driver& game, const std::string& screen, const std::string& button, const std::string& scene) {
  game.Ok(Cmd("click", {{"path", "/GameUI/" + screen + "/" + button}}));
  game.Ok(Cmd("step"));
  if (game.Ok(Cmd("state"))["ad"] == "interstitial") game.Ok(Cmd("ad_close"));
  // A restart or the next level loads the same scene again: wait for the level's loading screen
  // to go with the scene that showed it.
  for (int frame = 0; frame < 600; ++frame) {
    // Send lets the lookup fail once the old scene's objects are gone; that ends the wait just as
    // an inactive screen does. After 600 frames the loop gives up without a failure of its own.
    const Json loading = game.Send(Cmd("get", {{"path", "/GameUI/LoadingScreen"}}));
    if (!loading.value("ok", false) || !loading.value("activeInHierarchy", false)) break;
    game.Ok(Cmd("step"));
  }
  game.Ok(Cmd("run_until", {{"scene", scene}}));
}

}  // namespace scenario
