// What the driver tells of the sound: each start once, on the bus it plays on, with who played it
// and where; the music voices with the frame each began in and which way each fades.
#include "platform/sound/sound_report.h"

#include <gtest/gtest.h>

#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using namespace sound::testing;
using Json = nlohmann::json;

TEST(SoundReport, ListsEachStartOnceWithItsBusSourceAndFrame) {
  SoundKit kit;
  std::uint64_t frame = 7;
  // The lambda reads the counter by reference, so each start gets the frame current at that
  // moment. The report is declared after the kit it was given, and so is destroyed before it.
  SoundReport report(kit, [&] { return frame; });
  kit.PlayUISound(ConstantClip("ui_click", 0.4f, 0.2));
  frame = 8;
  kit.PlaySound(ConstantClip("rifle_fire", 0.4f, 0.2), 0.5f, false,
                {std::make_shared<const std::string>("/Player/FPS Weapons/Rifle"), -0.25f});
  kit.PlayMusic(ConstantClip("story_music_0", 0.8f, 3.0), 0.3f, true, false, 1.0f, 1.0f, 1.0f);
  kit.PlaySound(nullptr, 1.0f, false);  // a missing clip starts nothing
  // Starts at a value no check expects, so the zero below proves that TakeStarted writes the count
  // even when nothing was dropped.
  std::size_t dropped = 99;
  const Json started = report.TakeStarted(&dropped);
  EXPECT_EQ(dropped, 0u);
  ASSERT_EQ(started.size(), 3u) << started.dump();
  // Comparing the whole object also pins the set of keys: a start without a source still has that
  // key, holding null.
  EXPECT_EQ(started[0], (Json{{"frame", 7}, {"id", 1}, {"clip", "ui_click"}, {"source", nullptr}, {"volume", 1.0},
                              {"pan", 0.0}, {"bus", "interface"}}));
  EXPECT_EQ(started[1]["bus"], "effects");
  EXPECT_EQ(started[1]["source"], "/Player/FPS Weapons/Rifle");
  EXPECT_EQ(started[1]["pan"], -0.25);
  EXPECT_EQ(started[1]["volume"], 0.5);
  EXPECT_EQ(started[2]["bus"], "music");
  EXPECT_EQ(report.TakeStarted(&dropped), Json::array());  // since the last query only
}

TEST(SoundReport, KeepsTheNewestStartsOfALongRunAndCountsTheRest) {
  SoundKit kit;
  SoundReport report(kit, [] { return std::uint64_t{1}; });
  const ClipRef clip = ConstantClip("step", 0.1f, 0.05);
  // Nothing is mixed here, since a start is recorded at the call. Ids run from 1, so once the
  // oldest five are dropped the list begins with id 6.
  for (std::size_t i = 0; i < SoundReport::kMostKept + 5; ++i) kit.PlaySound(clip, 1.0f, false);
  std::size_t dropped = 0;
  const Json started = report.TakeStarted(&dropped);
  EXPECT_EQ(dropped, 5u);
  ASSERT_EQ(started.size(), SoundReport::kMostKept);
  EXPECT_EQ(started.front()["id"], 6);
  // Taking the list also sets the count of dropped starts back to zero.
  report.TakeStarted(&dropped);
  EXPECT_EQ(dropped, 0u);
}

TEST(SoundReport, MusicVoicesKeepTheirIdsStartFramesAndFades) {
  SoundKit kit;
  std::uint64_t frame = 3;
  SoundReport report(kit, [&] { return frame; });
  engine::Engine engine;
  automation::AutomationDriver driver(engine);
  // From here on the driver's answer to the state command carries musicVoices, sounds and
  // soundsDropped.
  report.ExposeTo(driver);

  const int menu = kit.PlayMusic(ConstantClip("menu_music", 0.5f, 5.0), 1.0f, true, true, 1.0f, 1.0f, 1.0f);
  Json state = Json::parse(driver.Handle(R"({"cmd":"state"})"));
  ASSERT_EQ(state["musicVoices"].size(), 1u) << state.dump();
  EXPECT_EQ(state["musicVoices"][0], (Json{{"id", menu}, {"clip", "menu_music"}, {"startFrame", 3}, {"fadingIn", true},
                                           {"fadingOut", false}, {"volume", 1.0}, {"loop", true}, {"persist", true}}));
  EXPECT_EQ(state["sounds"].size(), 1u);
  EXPECT_EQ(state["soundsDropped"], 0);

  kit.Advance(1.5);  // the fade-in is over
  frame = 90;
  const int story = kit.PlayMusic(ConstantClip("story_music_0", 0.5f, 5.0), 0.3f, true, false, 1.0f, 1.0f, 1.0f);
  state = Json::parse(driver.Handle(R"({"cmd":"state"})"));
  // This refers into state, so it must not be used after state is assigned again further down.
  const Json& voices = state["musicVoices"];
  ASSERT_EQ(voices.size(), 2u) << state.dump();
  EXPECT_EQ(voices[0]["id"], menu);  // the same voice, now on its way out
  EXPECT_EQ(voices[0]["startFrame"], 3);
  EXPECT_EQ(voices[0]["fadingIn"], false);
  EXPECT_EQ(voices[0]["fadingOut"], true);
  EXPECT_EQ(voices[1]["id"], story);
  EXPECT_EQ(voices[1]["startFrame"], 90);
  EXPECT_EQ(voices[1]["fadingIn"], true);
  // The first state query took the menu music's start, just as TakeStarted would, so only the
  // story track's is left.
  EXPECT_EQ(state["sounds"].size(), 1u);
  EXPECT_EQ(state["sounds"][0]["clip"], "story_music_0");

  kit.Advance(1.5);  // the menu music has faded away
  state = Json::parse(driver.Handle(R"({"cmd":"state"})"));
  ASSERT_EQ(state["musicVoices"].size(), 1u) << state.dump();
  // The story track's own one-second fade-in has run out in the same 1.5 s.
  EXPECT_EQ(state["musicVoices"][0]["fadingIn"], false);
  EXPECT_EQ(state["musicVoices"][0]["fadingOut"], false);
}

}  // namespace
}  // namespace sound
