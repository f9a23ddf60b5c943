/*
 * Checks how an attempt at a level ends and what the profile keeps of it. The arithmetic tests
 * call the scoring functions directly with worked figures. The others play a scene, report deaths
 * to the GameController, let the 2-second wait run out, then read the store, the HUD and the event
 * counts. Profile values and the layout go in before Play, because set-up reads them, while
 * counters that the first frame resets must be written after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level/level_arithmetic.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "story_scene.h"

namespace {

using level_test::LevelSession;
using level_test::LevelTest;
using level_test::StoryLayout;

TEST(LevelArithmetic, AccuracyOfTheLevelAndItsMeanWithTheStoredFigure) {
  // 100 bullets at set-up, 10 enemies, 70 left.
  const float level = level::LevelAccuracy(70, 100, 10);
  // One bullet per enemy counts as needed: 70 left of the 100 - 10 to spare is 77.78 %.
  EXPECT_NEAR(level, 77.78f, 0.005f);
  // A stored 0 means no earlier figure, so the level's own stands unaveraged.
  EXPECT_NEAR(level::CombinedAccuracy(0.0f, level), 77.78f, 0.005f);
  // (60 + 77.78) / 2 = 68.89.
  EXPECT_NEAR(level::CombinedAccuracy(60.0f, level), 68.89f, 0.005f);
}

// Covers the inputs where the plain formula leaves the range or has no value. With as many bullets
// as enemies the divisor is 0, and the expected figure is then 100.
TEST(LevelArithmetic, StoredAccuracyStaysANumberFromZeroToAHundred) {
  struct Case {
    float stored, bulletsLeft, totalBullets;
    int enemies;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case c : {
           Case{0, 150, 110, 10, 100},  // 150 % on a first win
           Case{0, 5, 12, 15, 0},       // fewer bullets than enemies: negative figure
           Case{60, 5, 12, 15, 0},      // (60 - 166.7) / 2 is still negative
           Case{0, 0, 10, 10, 100},     // no bullet to spare and none wasted
           Case{40, 0, 10, 10, 70},     // the same, averaged with the stored figure
           Case{0, 0, 0, 0, 100},       // an unarmed level with no enemies
           Case{nan, 30, 40, 10, 100},  // a stored figure that is not a number counts as none
       }) {
    const float stored = level::CombinedAccuracy(c.stored, level::LevelAccuracy(c.bulletsLeft, c.totalBullets, c.enemies));
    // Checked apart from the value, so a result that is not a number is named as such.
    EXPECT_FALSE(std::isnan(stored));
    EXPECT_FLOAT_EQ(stored, c.expected) << c.stored << " " << c.bulletsLeft << "/" << c.totalBullets << " " << c.enemies;
  }
}

// Both bonuses drop the units and never round up: 87.6 gives 80 and 9.9 gives 0.
TEST(LevelArithmetic, BonusPartsTruncateToTens) {
  EXPECT_EQ(level::HealthBonus(87.6f), 80);
  EXPECT_EQ(level::HealthBonus(200.0f), 200);
  EXPECT_EQ(level::HealthBonus(9.9f), 0);
  EXPECT_EQ(level::TimeBonus(125.7f), 120);
  EXPECT_EQ(level::TimeBonus(9.99f), 0);
  EXPECT_EQ(level::TimeBonus(-3.0f), 0);
  // Infinity saturates at the largest 32-bit integer, 2147483647, before the cut to tens.
  EXPECT_EQ(level::TimeBonus(std::numeric_limits<float>::infinity()), 2147483640);
}

TEST(LevelArithmetic, StarsChangeExactlyAtTheirThresholds) {
  // These inputs give the thresholds exactly in single precision.
  ASSERT_EQ(level::StarScore(66.6f, 0, 100), 33.3f);
  // With no time left the score is half the health: 133.2 / 2 = 66.6. The exact comparison
  // matters, since the star checks below rest on hitting the threshold itself.
  ASSERT_EQ(level::StarScore(133.2f, 0, 100), 66.6f);
  EXPECT_EQ(level::StarsForScore(level::StarScore(66.6f, 0, 100)), 2);
  EXPECT_EQ(level::StarsForScore(level::StarScore(133.2f, 0, 100)), 3);
  // The nearest float below a threshold earns one star fewer, so each threshold belongs to the
  // higher rating.
  EXPECT_EQ(level::StarsForScore(std::nextafter(33.3f, 0.0f)), 1);
  EXPECT_EQ(level::StarsForScore(std::nextafter(66.6f, 0.0f)), 2);
  EXPECT_FLOAT_EQ(level::StarScore(50, 60, 120), 50.0f);  // half health, half the time left
}

class LevelOutcomeTest : public LevelTest {
 protected:
  static constexpr double kTick = 0.125;  // exact in binary, so the clock's sums are too

  // Kills what is left with the player's bullets and lets the 2-second delay run out, with the
  // player at `health` and `secondsLeft` on the clock when the completion screen comes up.
  void Win(float health, float secondsLeft) {
    // Needs at least one enemy still counted: the last kill made here starts the delay, and the
    // frame counts below are measured from it.
    GameController& c = Controller();
    while (c.TotalEnemyCount > 0) c.NPCDie("Torso", 12, "Player");
    // Set after the last kill, because the bonus uses the health found when the screen comes up,
    // not that at the kill.
    Rig().vitals->currentHealth = health;
    // The sequence wakes in the 17th frame of 0.125 s, after that frame's clock step.
    c.levelTime = secondsLeft + 17 * static_cast<float>(kTick);
    // With secondsLeft at 60 the clock starts at 62.125, shows 60.125 after these 16 frames and
    // exactly 60 after the next.
    Step(16, kTick);
    ASSERT_FALSE(Active("/HUD/Complete"));
    Step(1, kTick);
    ASSERT_TRUE(Active("/HUD/Complete"));
  }
  // The fallback -99 tells a key that was never written from one that holds 0.
  std::int32_t Int(std::string_view key) { return store().GetInt(key, -99); }
  float Float(std::string_view key) { return store().GetFloat(key, -99.0f); }
};

TEST_F(LevelOutcomeTest, DeathReportsCountPlayerKillsHeadShotsAndTheLongestShot) {
  StoryLayout layout;
  layout.enemies = 6;
  // An earlier record, stored before Play, which the first shot of 42.5 has to beat.
  store().SetFloat(StaticKey::LongestShot, 40.0f);
  Play(layout);
  GameController& c = Controller();
  c.NPCDie("NeckHead", 42.5f, "Player");
  EXPECT_EQ(Int(StaticKey::LevelKillShot), 1);
  EXPECT_EQ(Int(StaticKey::LevelHeadShot), 1);
  EXPECT_FLOAT_EQ(Float(StaticKey::LongestShot), 42.5f);

  c.NPCDie("Torso", 42.5f, "Player");  // exactly the longest: unchanged, a body shot
  c.NPCDie("Leg", 30.0f, "Player");
  // All three player kills count, whatever the body part; only "NeckHead" counts as a head shot.
  EXPECT_EQ(Int(StaticKey::LevelKillShot), 3);
  EXPECT_EQ(Int(StaticKey::LevelHeadShot), 1);
  EXPECT_FLOAT_EQ(Float(StaticKey::LongestShot), 42.5f);

  // Nobody's kills only lower the count.
  c.NPCDie("NeckHead", 90.0f, std::nullopt);
  c.NPCDie("Explosion", 0.0f, std::nullopt);
  // Longer than the record, but killed by someone other than the player, so it is not credited.
  c.NPCDie(std::nullopt, 99.0f, "Squadmate");
  EXPECT_EQ(Int(StaticKey::LevelKillShot), 3);
  EXPECT_EQ(Int(StaticKey::LevelHeadShot), 1);
  EXPECT_FLOAT_EQ(Float(StaticKey::LongestShot), 42.5f);
  EXPECT_EQ(c.TotalEnemyCount, 0);
  // The sixth report ends the level although a squadmate made that kill: completion depends on the
  // count alone.
  EXPECT_EQ(EventCount("LevelComplete"), 1);
}

// Goes through the enemies' own vitals instead of calling NPCDie, which proves the path from
// damage to the controller.
TEST_F(LevelOutcomeTest, TheKitsReportsReachTheController) {
  StoryLayout layout;
  layout.enemies = 2;
  Play(layout);
  GameController& c = Controller();
  // Kept in a local variable so that the second enemy can still be reached by index after the
  // first has died.
  const auto enemies = c.LevelEnemies();
  auto* first = enemies[0]->Get<enemyai::EnemyVitals>();
  first->TakeWeaponHit(1000, "NeckHead", {0, 0, 0}, "Player");
  EXPECT_EQ(c.TotalEnemyCount, 1);
  EXPECT_EQ(Int(StaticKey::LevelHeadShot), 1);
  enemies[1]->Get<enemyai::EnemyVitals>()->TakeExplosion(1000);
  EXPECT_EQ(c.TotalEnemyCount, 0);
  // The explosion lowered the enemy count to 0 but is not the player's kill, so this stays at 1.
  EXPECT_EQ(Int(StaticKey::LevelKillShot), 1);
  EXPECT_EQ(EventCount("LevelComplete"), 1);
}

TEST_F(LevelOutcomeTest, TheLastDeathStartsTheCompletionOnceAndItsScreenComesTwoSecondsLater) {
  StoryLayout layout;
  layout.enemies = 5;
  Play(layout);
  GameController& c = Controller();
  for (int i = 0; i < 4; ++i) c.NPCDie("Torso", 1, "Player");
  EXPECT_EQ(c.TotalEnemyCount, 1);
  EXPECT_EQ(EventCount("LevelComplete"), 0);
  c.NPCDie("Torso", 1, "Player");
  EXPECT_EQ(c.TotalEnemyCount, 0);
  EXPECT_EQ(EventCount("LevelComplete"), 1);
  // A death beyond the count (a character outside "LevelEnemy") is not a second win.
  c.NPCDie("Torso", 1, "Player");
  EXPECT_EQ(EventCount("LevelComplete"), 1);

  // Just short of the 2 seconds: the game's own HUD must still be up.
  RunGame(1.9);
  EXPECT_FALSE(Active("/HUD/Complete"));
  EXPECT_TRUE(Active("/HUD/GameUi"));
  RunGame(0.2);
  EXPECT_TRUE(Active("/HUD/Complete"));
  EXPECT_FALSE(Active("/HUD/GameUi"));
  EXPECT_FALSE(Active("/HUD/Crosshair"));
  // The completion screen stops the game clock and silences the music.
  EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(platform_.kit().GlobalMusicVolume(), 0.0f);
  // The report beyond the count still raises the kill counter, hence 6 and not 5; a second payment
  // would give more.
  EXPECT_EQ(Int(StaticKey::TotalEnemyKillShot), 6);  // paid once
}

TEST_F(LevelOutcomeTest, WinningUnlocksTheNextChildButTheLastLevelUnlocksNothing) {
  // "AllLevels" with four children: child 0 and the levels at children 1 to 3.
  struct Case {
    int child;
    int stored;
    int expected;
  };
  // The stored value rises to the child just won but never falls: child 2 lifts 0 or 1 to 2 and
  // leaves 3 alone. Child 3 is the last, so winning it leaves 2 as it was.
  for (const Case c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{2, 1, 2}, Case{2, 3, 3}, Case{3, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << "child " << c.child << " stored " << c.stored);
    // A session for each row, so that no row sees what an earlier one stored.
    LevelSession s;
    // The stored index counts levels from 0 while LevelToPlay is the child number, and child 0 is
    // not a level; the two differ by one.
    s.store().SetInt(CompositeKey::LastLevelIndex(0), c.child - 1);
    s.store().SetInt(StaticKey::LevelToPlay, c.child);
    s.store().SetInt(CompositeKey::StoryLevelCompleted(0), c.stored);
    StoryLayout layout;
    layout.enemies = 1;
    s.Play(layout);
    s.Controller().NPCDie("Torso", 1, "Player");
    s.RunGame(2.1);
    EXPECT_EQ(s.store().GetInt(CompositeKey::StoryLevelCompleted(0), -1), c.expected);
  }
}

TEST_F(LevelOutcomeTest, AWinFoldsTheLevelIntoTheLifetimeTotalsAndAccuracy) {
  store().SetInt(StaticKey::TotalEnemyKillShot, 20);
  store().SetInt(StaticKey::TotalEnemyKillHeadShot, 5);
  store().SetFloat(StaticKey::ShotAccuracy, 60.0f);
  // -1 means no second weapon, which keeps its rounds out of the bullet count.
  store().SetInt(StaticKey::OryxSecondaryWeapon, -1);
  StoryLayout layout;
  layout.enemies = 10;
  layout.records = {{.primaryAmo = 70}, {}, {}};  // 70 + 30 = 100 bullets at set-up
  Play(layout);
  ASSERT_FLOAT_EQ(Controller().totalBullets, 100.0f);
  Rig().rack->FireRounds(30);  // 70 left
  Controller().NPCDie("NeckHead", 3, "Player");
  Controller().NPCDie("NeckHead", 3, "Player");
  // Lowers the count without credit: the two head shots above and the seven kills made in Win are
  // the nine expected below.
  Controller().NPCDie("Torso", 3, std::nullopt);
  Win(150, 50);
  EXPECT_EQ(Int(StaticKey::TotalEnemyKillShot), 20 + 9);
  EXPECT_EQ(Int(StaticKey::TotalEnemyKillHeadShot), 5 + 2);
  // 70 / (100 - 10) is 77.78 %, and its mean with the stored 60 is 68.89.
  EXPECT_NEAR(Float(StaticKey::ShotAccuracy), 68.89f, 0.005f);
}

TEST_F(LevelOutcomeTest, AnUnarmedLevelStoresAHundredNotANumberThatIsNone) {
  store().SetInt(StaticKey::OryxSecondaryWeapon, -1);
  StoryLayout layout;
  layout.enemies = 2;
  // Without magazine rounds the total is just the 2 in reserve, and 2 bullets less 2 enemies
  // leaves a divisor of 0.
  layout.magazineRounds = 0;
  layout.records = {{.primaryAmo = 2}, {}, {}};  // exactly one bullet per enemy
  Play(layout);
  // Both bullets are spent, so the quotient is 0 / 0; the stored figure must still be a number.
  Rig().rack->FireRounds(2);
  Win(200, 60);
  EXPECT_FLOAT_EQ(Float(StaticKey::ShotAccuracy), 100.0f);
}

TEST_F(LevelOutcomeTest, TheBonusIsPaidAndShownWithStarsColoured) {
  store().SetInt(StaticKey::Cash, 1000);
  store().SetInt(StaticKey::Medal, 5);
  store().SetInt(StaticKey::Star, 10);
  StoryLayout layout;
  layout.enemies = 3;
  layout.records = {{.timeLimit = 120, .cash = 250, .medals = 3}, {}, {}};
  Play(layout);
  GameController& c = Controller();
  c.NPCDie("NeckHead", 1, "Player");
  c.NPCDie("NeckHead", 1, "Player");
  Win(87.5f, 60.0f);  // score (87.5 + 50) / 2 = 68.75: three stars
  EXPECT_EQ(c.levelBouns, 250);
  EXPECT_EQ(c.levelMedal, 3);
  // 87.5 health cut to tens.
  EXPECT_EQ(c.healthBouns, 80);
  EXPECT_EQ(c.timeBouns, 60);
  // Ten for each of the two head shots; the kill made in Win is a body shot and adds nothing.
  EXPECT_EQ(c.headShotBouns, 20);
  EXPECT_EQ(c.totalBouns, 250 + 20 + 80 + 60);
  EXPECT_EQ(TextOf(c.levelBounsText), "250");
  EXPECT_EQ(TextOf(c.levelMedalText), "3");
  EXPECT_EQ(TextOf(c.healthBounsText), "80");
  EXPECT_EQ(TextOf(c.timeBounsText), "60");
  EXPECT_EQ(TextOf(c.headShotBounsText), "20");
  // 250 + 20 + 80 + 60 = 410, which is also what lifts the cash from 1000 to 1410.
  EXPECT_EQ(TextOf(c.totalBounsText), "410");
  EXPECT_EQ(Int(StaticKey::Cash), 1410);
  EXPECT_EQ(Int(StaticKey::Medal), 8);  // the medals are not part of the total
  // The three stars earned are added to the 10 already held.
  EXPECT_EQ(Int(StaticKey::Star), 13);
  EXPECT_EQ(Int(CompositeKey::StoryLevelStars(0, 0)), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.levelStars[i]->color, (engine::Color{255, 200, 0, 255})) << i;
}

TEST_F(LevelOutcomeTest, AReplayReplacesTheStarsEvenWhenEarlierOnesWereMore) {
  store().SetInt(CompositeKey::StoryLevelStars(0, 0), 3);
  StoryLayout layout;
  layout.enemies = 1;
  layout.records = {{.timeLimit = 100}, {}, {}};
  Play(layout);
  Win(20, 10);  // (20 + 10) / 2 = 15: one star
  // The latest result is kept, not the best: the stored 3 gives way to 1.
  EXPECT_EQ(Int(CompositeKey::StoryLevelStars(0, 0)), 1);
  GameController& c = Controller();
  EXPECT_EQ(c.levelStars[0]->color, (engine::Color{255, 200, 0, 255}));
  // Stars not earned are grey, not hidden.
  EXPECT_EQ(c.levelStars[1]->color, (engine::Color{90, 90, 90, 255}));
  EXPECT_EQ(c.levelStars[2]->color, (engine::Color{90, 90, 90, 255}));
}

TEST_F(LevelOutcomeTest, HalfHealthWithHalfTheTimeLeftEarnsTwoStarsOfTheChildsLevel) {
  // Index 1 and child 2 name the same level, the second record in the layout.
  store().SetInt(CompositeKey::LastLevelIndex(0), 1);
  store().SetInt(StaticKey::LevelToPlay, 2);
  StoryLayout layout;
  layout.enemies = 1;
  layout.records = {{}, {.timeLimit = 120}, {}};
  Play(layout);
  Win(50, 60);  // (50 + 50) / 2 = 50
  EXPECT_EQ(Int(CompositeKey::StoryLevelStars(0, 1)), 2);
  // The first level's key was never written, so the stars went to the level played.
  EXPECT_EQ(Int(CompositeKey::StoryLevelStars(0, 0)), -99);
}

// Failing uses the same 2-second wait and the same stopped clock as winning, but on another screen
// and without payment.
TEST_F(LevelOutcomeTest, ThePlayersDeathFailsTheLevelPayingAndStoringNothing) {
  store().SetInt(StaticKey::Cash, 100);
  Play();
  Controller().NPCDie("Torso", 55, "Player");
  Rig().vitals->TakeDamage(500);
  EXPECT_EQ(EventCount("LevelFail"), 1);
  RunGame(1.9);
  EXPECT_FALSE(Active("/HUD/Fail"));
  RunGame(0.2);
  EXPECT_TRUE(Active("/HUD/Fail"));
  EXPECT_FALSE(Active("/HUD/Complete"));
  EXPECT_FALSE(Active("/HUD/GameUi"));
  EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(platform_.kit().GlobalMusicVolume(), 0.0f);
  EXPECT_EQ(Int(StaticKey::Cash), 100);
  // One enemy was killed, yet the lifetime total is not even created: only a win folds the level's
  // counters in.
  EXPECT_EQ(Int(StaticKey::TotalEnemyKillShot), -99);
  EXPECT_EQ(Int(CompositeKey::StoryLevelCompleted(0)), -99);
  EXPECT_FLOAT_EQ(Float(StaticKey::LongestShot), 55.0f);  // kept at once, won or not
}

// The first outcome of an attempt stands: what follows it in its 2-second wait changes nothing.
TEST(LevelAttempt, HasOneOutcome) {
  enum class Then { Win, Death, TimeOut };
  struct Case {
    const char* name;
    Then first, second;
  };
  // Each row names its two events in order; the expected result depends on the first alone.
  const Case cases[] = {
      {"win, then death", Then::Win, Then::Death},          {"win, then time-out", Then::Win, Then::TimeOut},
      {"death, then time-out", Then::Death, Then::TimeOut}, {"death, then the last kill", Then::Death, Then::Win},
      {"time-out, then death", Then::TimeOut, Then::Death}, {"death, then death again", Then::Death, Then::Death},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSession s;
    s.store().SetInt(StaticKey::Cash, 200);
    StoryLayout layout;
    layout.enemies = 2;
    s.Play(layout);
    GameController& controller = s.Controller();
    // Leaves a single enemy, so that one more kill is the win.
    controller.NPCDie("Torso", 5, "Player");  // one left
    const auto happen = [&](Then what) {
      if (what == Then::Win) controller.NPCDie("Torso", 5, "Player");
      if (what == Then::Death) controller.LevelFaild();  // as the rig reports its death
      if (what == Then::TimeOut) {
        // Less than a frame of time is left, so the next step runs the clock out.
        controller.levelTime = 0.05f;
        s.Step(1);
      }
    };
    happen(c.first);
    // Halfway through the 2-second wait, so the second event falls inside it.
    s.RunGame(1.0);
    happen(c.second);
    // By now 2.5 s have passed since the first event and 1.5 s since the second: only the first
    // one's screen can be due.
    s.RunGame(1.5);

    const bool won = c.first == Then::Win;
    EXPECT_EQ(s.EventCount("LevelComplete"), won ? 1 : 0);
    EXPECT_EQ(s.EventCount("LevelFail"), won ? 0 : 1);
    EXPECT_EQ(s.Active("/HUD/Complete"), won);
    EXPECT_EQ(s.Active("/HUD/Fail"), !won);
    EXPECT_EQ(s.store().GetInt(CompositeKey::StoryLevelCompleted(0), -99), won ? 1 : -99);
    // A kill after a death changes no total, though it empties the level; a win pays both kills.
    EXPECT_EQ(s.store().GetInt(StaticKey::TotalEnemyKillShot, -99), won ? 2 : -99);
    if (won) EXPECT_GT(s.store().GetInt(StaticKey::Cash, 0), 200);
    else EXPECT_EQ(s.store().GetInt(StaticKey::Cash, 0), 200);

    // Restarting is a new attempt, which can be won.
    s.Reload();
    EXPECT_FALSE(s.Active("/HUD/Fail"));
    s.Controller().NPCDie("Torso", 5, "Player");
    s.Controller().NPCDie("Torso", 5, "Player");
    s.RunGame(2.1);
    EXPECT_TRUE(s.Active("/HUD/Complete"));
    // The event count runs on across the reload: a first win and this one make 2, a first failure
    // leaves 1.
    EXPECT_EQ(s.EventCount("LevelComplete"), won ? 2 : 1);
  }
}

TEST_F(LevelOutcomeTest, DyingInTheWaitAfterTheLastKillScoresNoHealthButNeverLess) {
  store().SetInt(StaticKey::Cash, 200);
  StoryLayout layout;
  layout.enemies = 1;
  layout.records = {{.timeLimit = 100, .cash = 100}, {}, {}};
  Play(layout);
  GameController& c = Controller();
  c.NPCDie("Torso", 5, "Player");
  // Partway into the wait, so the win is already decided when the player dies.
  RunGame(0.5);
  Rig().vitals->TakeDamage(500);  // what the driver's damage_player 500 does
  // Damage beyond the health left stops at 0, which keeps the score from going negative.
  EXPECT_EQ(Rig().vitals->currentHealth, 0.0f);
  // 1.5 s of the wait remain, so about 40 s are left when the screen reads the clock.
  c.levelTime = 40.0f + 1.5f;
  RunGame(1.6);
  ASSERT_TRUE(Active("/HUD/Complete"));
  EXPECT_EQ(TextOf(c.healthBounsText), "0");
  EXPECT_EQ(c.totalBouns, 100 + c.timeBouns);
  // The clock may stand just under or at 40 when it is read, and the cut to tens then gives 30 or
  // 40; either is accepted.
  EXPECT_GE(c.timeBouns, 30);
  EXPECT_EQ(Int(StaticKey::Cash), 200 + c.totalBouns);
  // (0 + 40 % of the time left) / 2 = 20: one star, not a negative score
  EXPECT_EQ(Int(CompositeKey::StoryLevelStars(0, 0)), 1);
}

// Every counter of the profile at the top of its range: a level adds to them without undefined
// behaviour, wrapping as the balances do (two's complement).
TEST(LevelCounters, WrapAtTheTopOfTheirRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Adds in 64 bits and keeps the low 32, so the test itself never overflows: the maximum plus 3
  // becomes -2147483646.
  const auto wrapped = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFF)); };
  LevelSession s;
  for (std::string_view key : {StaticKey::TotalEnemyKillShot, StaticKey::TotalEnemyKillHeadShot, StaticKey::Cash,
                               StaticKey::Medal, StaticKey::Star, StaticKey::GamePlayTime})
    s.store().SetInt(key, kMax);
  StoryLayout layout;
  layout.enemies = 3;
  layout.records = {{.timeLimit = 100, .cash = kMax, .medals = 7}, {}, {}};
  s.Play(layout);
  // Written after Play, since the first frame sets both to 0.
  s.store().SetInt(StaticKey::LevelKillShot, kMax);  // the level's own counters start at 0
  s.store().SetInt(StaticKey::LevelHeadShot, kMax);
  GameController& c = s.Controller();
  c.NPCDie("NeckHead", 5, "Player");
  c.NPCDie("Torso", 5, "Player");
  c.NPCDie("Torso", 5, "Player");
  s.RunGame(2.1);
  ASSERT_TRUE(s.Active("/HUD/Complete"));

  const std::int32_t levelKills = wrapped(std::int64_t{kMax} + 3);
  const std::int32_t levelHeads = wrapped(std::int64_t{kMax} + 1);
  // The head count has wrapped to -2147483648; ten times that is a whole multiple of 2 to the
  // 32nd, so the bonus comes to 0.
  const std::int32_t headBonus = wrapped(std::int64_t{levelHeads} * 10);
  // Medals stay out of this sum; with the cash already at the maximum, any health or time bonus
  // makes it wrap to a negative number.
  const std::int32_t total = wrapped(std::int64_t{kMax} + headBonus + c.healthBouns + c.timeBouns);
  struct Expected {
    std::string_view key;
    std::int32_t value;
  };
  // Lifetime totals add the wrapped level counters: the maximum plus -2147483646 is 1 for the
  // kills, and the head shots come to -1.
  for (const Expected e : {Expected{StaticKey::LevelKillShot, levelKills},
                           Expected{StaticKey::LevelHeadShot, levelHeads},
                           Expected{StaticKey::TotalEnemyKillShot, wrapped(std::int64_t{kMax} + levelKills)},
                           Expected{StaticKey::TotalEnemyKillHeadShot, wrapped(std::int64_t{kMax} + levelHeads)},
                           Expected{StaticKey::Cash, wrapped(std::int64_t{kMax} + total)},
                           Expected{StaticKey::Medal, wrapped(std::int64_t{kMax} + 7)},
                           Expected{StaticKey::Star, kMax}}) {  // past the 105 cap: left as it is
    EXPECT_EQ(s.store().GetInt(e.key, -99), e.value) << e.key;
  }
  EXPECT_EQ(c.headShotBouns, headBonus);
  EXPECT_EQ(c.totalBouns, total);
  EXPECT_EQ(s.TextOf(c.totalBounsText), std::to_string(total));
}

}  // namespace
