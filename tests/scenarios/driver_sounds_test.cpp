// What a player hears, as the driver tells it on the shipped game: the menu's click on the
// interface bus, the story's music taking over from the menu's, and the shots of the weapon in
// hand on the effects bus, named by the rig's own sound sources.
#include <gtest/gtest.h>

#include <set>

#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

Json Sounds(Driver& game) { return game.Ok(Cmd("state"))["sounds"]; }

TEST(DriverSounds, TellEachSoundStartedOnItsBusAndEachMusicVoiceWithItsFade) {
  test_support::TempFolder profile;
  LaunchSettings settings;
  settings.profile = profile.path();
  GameSession game(settings);
  ReachMenu(game);
  Sounds(game);  // what the launch and the menu's start played

  Tap(game, paths::kMenuPlay);
  const Json click = Sounds(game);
  ASSERT_EQ(click.size(), 1u) << click.dump();
  EXPECT_EQ(click[0]["bus"], "interface");
  EXPECT_EQ(click[0]["clip"], "ui_click");
  EXPECT_EQ(click[0]["source"], nullptr);
  EXPECT_EQ(Sounds(game), Json::array());  // told once

  const Json menu_voices = game.Ok(Cmd("state"))["musicVoices"];
  ASSERT_FALSE(menu_voices.empty());
  const Json menu = menu_voices.back();
  EXPECT_EQ(menu["clip"], "menu_music");
  EXPECT_EQ(menu["fadingOut"], false);

  game.Ok(Cmd("click", {{"path", paths::StoryEntry(0)}}));
  game.Ok(Cmd("click", {{"path", paths::LevelEntry(0)}}));
  game.Ok(Cmd("click", {{"path", paths::kLevelPlay}}));
  game.Ok(Cmd("run_until", {{"scene", "StoryDustwall"}}));
  const Json state = game.Ok(Cmd("state"));
  Json story;
  bool menu_fading = false;
  for (const Json& voice : state["musicVoices"]) {
    if (voice["id"] == menu["id"]) menu_fading = voice["fadingOut"] == true && voice["startFrame"] == menu["startFrame"];
    if (voice["clip"] == "story_music_0" && voice["fadingOut"] == false) story = voice;
  }
  // The menu's music fades out under the story's, which the old "music" list alone shows.
  EXPECT_TRUE(menu_fading) << state["musicVoices"].dump();
  ASSERT_TRUE(story.is_object()) << state["musicVoices"].dump();
  EXPECT_FLOAT_EQ(story["volume"].get<float>(), 0.3f);
  EXPECT_GT(story["startFrame"].get<int>(), menu["startFrame"].get<int>());
  EXPECT_EQ(state["music"].size(), 1u);

  if (state["ad"] == "interstitial") game.Ok(Cmd("ad_close"));
  std::set<std::string> rig_sources;
  const Json rig = game.Ok(Cmd("kit", {{"action", "rig"}}));
  for (const Json& source : rig["audioSources"]) rig_sources.insert(source["path"].get<std::string>());
  Sounds(game);
  game.Ok(Cmd("kit", {{"action", "fire"}, {"shots", 2}}));
  const Json shots = Sounds(game);
  std::size_t fired = 0;
  for (const Json& sound : shots) {
    if (sound["bus"] != "effects") continue;
    ++fired;
    EXPECT_TRUE(rig_sources.contains(sound["source"].get<std::string>())) << sound.dump();
    EXPECT_GT(sound["volume"].get<double>(), 0.0);
  }
  EXPECT_EQ(fired, 2u) << shots.dump();
}

}  // namespace
}  // namespace scenario
