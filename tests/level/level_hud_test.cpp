/*
 * Checks what the player sees while a level runs: the countdown, the counters, the health bar, the
 * health button and the pause screen. The level tests put stock in the store or values in a
 * StoryLayout, start the scene with Play, change the vitals, the rack or the controller, and then
 * read texts, active objects and event counts. One Step is a tenth of a second of game time at
 * time scale 1, so the expected clock figures follow from the number of steps. The CountdownText
 * tests need no scene and call the formatting directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "level/level_arithmetic.h"
#include "platform/engine/game_object.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "profile/static_key.h"
#include "story_scene.h"

namespace {

using level_test::LevelTest;
using level_test::StoryLayout;

TEST(CountdownText, MinutesRoundDownAndSecondsRoundHalfToEven) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Ties show the rounding: 30.5 goes down to 30 and 31.5 up to 32, both even. 59.5 becomes 60,
  // which has to carry into the minutes as 01:00 and not stay as 00:60.
  for (const Case c : {Case{125.4f, "02:05"}, Case{59.5f, "01:00"}, Case{30.5f, "00:30"}, Case{31.5f, "00:32"},
                       Case{0.3f, "00:00"}, Case{600.0f, "10:00"}, Case{6000.0f, "100:00"}, Case{61.49f, "01:01"}}) {
    EXPECT_EQ(level::CountdownText(c.seconds), c.text) << c.seconds;
  }
}

TEST(CountdownText, AnyFloatIsWrittenOutInFull) {
  EXPECT_EQ(level::CountdownText(86400.0f), "1440:00");
  EXPECT_EQ(level::CountdownText(std::numeric_limits<float>::infinity()), "00:00");
  // Past every integer type: the minutes are the float's own whole number, never a converted one.
  for (const float seconds : {3e38f, 3.4e38f, std::numeric_limits<float>::max(), 1e20f}) {
    const std::string text = level::CountdownText(seconds);
    SCOPED_TRACE(text);
    const std::size_t colon = text.find(':');
    ASSERT_NE(colon, std::string::npos);
    const std::string minutes = text.substr(0, colon);
    EXPECT_EQ(minutes.find_first_not_of("0123456789"), std::string::npos);
    // The colon and two digits of seconds make three characters, however long the minutes are.
    EXPECT_EQ(text.size() - colon, 3u);
    // A ratio is compared because a float this large has gaps far wider than one minute; 1e-6
    // leaves room for a few float rounding steps. The long double division adds no float rounding
    // of its own.
    EXPECT_NEAR(std::stold(minutes) / (seconds / 60.0L), 1.0L, 1e-6L);
  }
}

TEST_F(LevelTest, AHugeTimeLimitCountsDownAsANumber) {
  StoryLayout layout;
  layout.records = {{.timeLimit = 3e38f}, {}, {}};
  Play(layout);
  GameController& c = Controller();
  Step(3);
  const std::string shown = TextOf(c.levelTimeText);
  EXPECT_NE(shown.front(), '-') << shown;
  // 3e38 seconds are about 5e36 minutes, 37 digits, so the full text has about 40 characters. A
  // value squeezed through an integer type would be far shorter or show a minus sign.
  EXPECT_GT(shown.size(), 30u) << shown;
  c.UpdateLevelTimer(3.4e38f);  // as the driver's call does
  EXPECT_EQ(TextOf(c.levelTimeText), level::CountdownText(3.4e38f));
  EXPECT_EQ(EventCount("LevelFail"), 0);
}

class LevelHudTest : public LevelTest {
 protected:
  shooter::RigVitals& Vitals() { return *Rig().vitals; }
};

// The stock is stored before Play so that the first figures already show it. Kills and shots are
// made directly on the controller and the rack, and the Step after them lets the texts catch up.
TEST_F(LevelHudTest, CountersMissionLineAndAmmunitionFollowThePlay) {
  store().SetInt(StaticKey::Grenade, 4);
  Play();
  GameController& c = Controller();
  EXPECT_EQ(TextOf(c.TotalEnemyCountText), "3 / 3");
  for (const auto* line : {&c.levelText, &c.levelText1, &c.levelText2}) EXPECT_EQ(TextOf(*line), "Mission 1 : Kill 3 Enemey.");
  EXPECT_EQ(TextOf(c.TotalGrenadeCountText), "4 / 10");
  EXPECT_EQ(TextOf(c.TotalGunAmoCountText), "30 / 60");

  Rig().rack->FireRounds(5);
  c.NPCDie("Torso", 10, "Player");
  Step();
  EXPECT_EQ(TextOf(c.TotalEnemyCountText), "2 / 3");
  EXPECT_EQ(TextOf(c.levelText), "Mission 1 : Kill 2 Enemey.");
  EXPECT_EQ(TextOf(c.TotalGunAmoCountText), "25 / 60");

  // With the grenades in hand the gun counter keeps its last figures.
  ASSERT_TRUE(Rig().rack->SelectSlot(10));
  // The round comes out of the grenades, 4 to 3, so a gun counter that followed the weapon in hand
  // would no longer read 25 / 60.
  Rig().rack->FireRounds(1);
  Step();
  EXPECT_EQ(TextOf(c.TotalGrenadeCountText), "3 / 10");
  EXPECT_EQ(TextOf(c.TotalGunAmoCountText), "25 / 60");
}

TEST_F(LevelHudTest, HealthBarFillsByTwoHundredthsAndTheArrowShowsBelowFifty) {
  Play();
  struct Case {
    float health;
    float fill;
    bool arrow;
  };
  // The fill is health / 200, so 49.9 gives 0.2495. The arrow needs health strictly below 50, and
  // the last case checks that it goes away again once health is back up.
  for (const Case c : {Case{100, 0.5f, false}, Case{50, 0.25f, false}, Case{49.9f, 0.2495f, true}, Case{200, 1, false}}) {
    SCOPED_TRACE(c.health);
    Vitals().currentHealth = c.health;
    Step();
    EXPECT_FLOAT_EQ(Controller().PlayerHealth->Get<engine::Image>()->fillAmount, c.fill);
    EXPECT_EQ(Controller().Arrow->activeSelf(), c.arrow);
  }
}

TEST_F(LevelHudTest, TheClockRunsOnTheGameClockAndTimesOutOnce) {
  StoryLayout layout;
  layout.records = {{.timeLimit = 1.0f}, {}, {}};
  Play(layout);
  GameController& c = Controller();
  // Play has already run one frame of the clock: 1.0 - 0.1 = 0.9, which rounds to the 00:01 shown.
  EXPECT_FLOAT_EQ(c.levelTime, 0.9f);
  EXPECT_EQ(TextOf(c.levelTimeText), "00:01");

  engine().SetTimeScale(0);  // stands still while the clock is frozen
  Step(20);
  EXPECT_FLOAT_EQ(c.levelTime, 0.9f);
  engine().SetTimeScale(1);

  c.levelTime = 0.35f;
  Step();  // 0.25 left: shows 00:00 but has not run out
  EXPECT_EQ(TextOf(c.levelTimeText), "00:00");
  EXPECT_EQ(EventCount("LevelFail"), 0);
  // Three steps take 0.25 to 0.15, 0.05 and then below zero, so the failure comes on the last of
  // them.
  Step(3);  // runs out, then stays out
  EXPECT_EQ(TextOf(c.levelTimeText), "00:00");
  EXPECT_EQ(EventCount("LevelFail"), 1);
  // The fail screen waits for an end delay of about two seconds of game time, and 2.1 is just past
  // it.
  RunGame(2.1);
  EXPECT_TRUE(Active("/HUD/Fail"));
  EXPECT_FALSE(Active("/HUD/GameUi"));
  EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
  // More frames on the fail screen must not report the failure a second time.
  Step(30);
  EXPECT_EQ(EventCount("LevelFail"), 1);
}

class HealthButtonTest : public LevelHudTest {
 protected:
  // Clicks the button object itself, so the scene's wiring to the controller is tested along with
  // the handler.
  void Press() { Controller().HealthBtn->Get<engine::Button>()->Click(); }
  // The fallback of -99 tells a missing key from a stock of zero.
  std::int32_t Packs() { return store().GetInt(StaticKey::Health, -99); }
};

TEST_F(HealthButtonTest, APackHealsAHundredWhateverTheHealthAndOneIsTaken) {
  store().SetInt(StaticKey::Health, 2);
  StoryLayout layout;
  layout.currentHealth = 200;
  Play(layout);
  Press();  // full health: the pack is used all the same
  EXPECT_EQ(Packs(), 1);
  // The heal stops at 200 here, while 30 below becomes 130 because it has room for the whole
  // hundred.
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 200.0f);
  Vitals().currentHealth = 30;
  Press();
  EXPECT_EQ(Packs(), 0);
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 130.0f);
  EXPECT_EQ(LogCount("Health btn"), 2);
  EXPECT_EQ(EventCount("Health_Button_Clicked"), 2);
  EXPECT_EQ(EventCount("Show_RewardedVideo"), 0);
}

TEST_F(HealthButtonTest, WithoutAPackTheButtonAsksForTheVideoAtAnyHealthAndTheStockStaysAtZero) {
  store().SetInt(StaticKey::Health, 0);
  StoryLayout layout;
  layout.currentHealth = 80;
  Play(layout);
  for (const float health : {80.0f, 20.0f}) {
    SCOPED_TRACE(health);
    Vitals().currentHealth = health;
    Press();
    EXPECT_FLOAT_EQ(Vitals().currentHealth, health);  // nothing healed at once
    EXPECT_EQ(Packs(), 0);
    EXPECT_EQ(platform_.network().OnShow(), ads::AdOnShow::Rewarded);
    // The heal is tied to the video being finished: health is unchanged after the press and rises
    // by 80 only after this and a Step, from 80 to 160 and from 20 to 100.
    ASSERT_FALSE(platform_.network().Finish(true).has_value());
    Step();
    EXPECT_FLOAT_EQ(Vitals().currentHealth, health + 80.0f);  // the video's heal
  }
  EXPECT_EQ(EventCount("Show_RewardedVideo"), 2);
  EXPECT_EQ(EventCount("Health_Button_Clicked"), 2);
  // This log line belongs to using a pack, so the video path must leave it out, though the click
  // event is counted on both paths.
  EXPECT_EQ(LogCount("Health btn"), 0);
}

// Calls the controller directly with packs in stock: the video is asked for even so, and neither
// the stock nor the health button's event count may change.
TEST_F(HealthButtonTest, TheHealthVideoButtonOnlyAsksForTheVideo) {
  store().SetInt(StaticKey::Health, 3);
  Play();
  Controller().HealthRewardedVideo();
  EXPECT_EQ(Packs(), 3);
  EXPECT_EQ(EventCount("Show_RewardedVideo"), 1);
  EXPECT_EQ(EventCount("Health_Button_Clicked"), 0);
}

class PauseTest : public LevelHudTest {};

TEST_F(PauseTest, PauseFreezesHidesTheHudAndOverlaysAndResumeBringsBackAllButThePain) {
  Play();
  GameController& c = Controller();
  Vitals().TakeDamage(10);  // the pain overlay shows
  ASSERT_TRUE(Active("/HUD/Pain"));
  c.PauseGame();
  EXPECT_TRUE(c.dontRunAd);
  EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
  EXPECT_FALSE(Active("/HUD/GameUi"));
  EXPECT_TRUE(Active("/HUD/Pause"));
  for (const char* overlay : {"/HUD/Pain", "/HUD/Crosshair", "/HUD/HitMarker"}) EXPECT_FALSE(Active(overlay)) << overlay;
  EXPECT_FLOAT_EQ(platform_.kit().GlobalMusicVolume(), 0.0f);
  EXPECT_EQ(EventCount("Show_Interstitial"), 1);
  EXPECT_EQ(EventCount("PauseGame"), 1);
  ASSERT_FALSE(platform_.network().Close().has_value());

  // The stored volume is changed during the pause, so a resume that simply put the music back to
  // full would fail the check below.
  store().SetFloat(StaticKey::GlobalMusicVolume, 0.0f);  // music switched off: it stays off
  c.ResumeGame();
  EXPECT_FALSE(c.dontRunAd);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
  EXPECT_TRUE(Active("/HUD/GameUi"));
  EXPECT_FALSE(Active("/HUD/Pause"));
  EXPECT_TRUE(Active("/HUD/Crosshair"));
  EXPECT_TRUE(Active("/HUD/HitMarker"));
  EXPECT_FALSE(Active("/HUD/Pain"));
  EXPECT_FLOAT_EQ(platform_.kit().GlobalMusicVolume(), 0.0f);
  EXPECT_EQ(EventCount("ResumeGame"), 1);
}

// The end delay runs on game time: 1.0 before the pause and 0.9 after it make 1.9, still short of
// two seconds, and the last 0.2 brings it to 2.1. The hundred steps between add nothing because
// the time scale is 0.
TEST_F(PauseTest, PausingDuringTheEndDelayStretchesItUntilResumed) {
  StoryLayout layout;
  layout.enemies = 1;
  Play(layout);
  GameController& c = Controller();
  c.NPCDie("Torso", 5, "Player");
  RunGame(1.0);
  c.PauseGame();
  ASSERT_FALSE(platform_.network().Close().has_value());
  Step(100);  // ten seconds of real time, none of game time
  EXPECT_FALSE(Active("/HUD/Complete"));
  c.ResumeGame();
  RunGame(0.9);
  EXPECT_FALSE(Active("/HUD/Complete"));
  RunGame(0.2);
  EXPECT_TRUE(Active("/HUD/Complete"));
}

}  // namespace
