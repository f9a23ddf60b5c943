/*
 * Drives an EnemyBrain by hand: each test fills in an EnemySenses, calls Think with a time step
 * and checks the returned intent and the state the brain is left in. The brain remembers its
 * state, its aim and where it last saw the player, so the order of the Think calls within a test
 * matters. The distances are chosen to fall on either side of the sight, attack and keeping
 * ranges.
 */
#include "platform/world/enemy_brain.h"

#include <gtest/gtest.h>

namespace {

using world::EnemyBrain;
using world::EnemyState;

// Sets the two positions only. The tests rely on every sense they do not set being off.
world::EnemySenses At(world::Vec2 self, world::Vec2 player) {
  world::EnemySenses s;
  s.self = self;
  s.player = player;
  return s;
}

TEST(EnemyBrain, StaysIdleUntilSomethingAlertsIt) {
  struct Case {
    const char* what;
    void (*set)(world::EnemySenses&);
  };
  const Case alerts[] = {{"sight", [](world::EnemySenses& s) { s.seesPlayer = true; }},
                         {"shot heard", [](world::EnemySenses& s) { s.heardShot = true; }},
                         {"hurt", [](world::EnemySenses& s) { s.hurt = true; }},
                         {"squad alarm", [](world::EnemySenses& s) { s.squadAlarm = true; }}};
  for (const Case& c : alerts) {
    EnemyBrain brain(false, 0);
    EXPECT_EQ(brain.Think(At({0, 0}, {0, 25}), 0.1f).velocity, (world::Vec2{})) << c.what;
    EXPECT_EQ(brain.state(), EnemyState::Idle) << c.what;
    // At 25 units the player is within sight but out of attack range, so all four alerts end in
    // Chase. Closer in, sight would lead on to Attack.
    world::EnemySenses s = At({0, 0}, {0, 25});
    c.set(s);
    EXPECT_TRUE(brain.Think(s, 0.1f).becameAlerted) << c.what;
    EXPECT_EQ(brain.state(), EnemyState::Chase) << c.what;
    // The senses still report the alert; becameAlerted marks only the change out of idleness.
    EXPECT_FALSE(brain.Think(s, 0.1f).becameAlerted) << c.what;  // once
  }
}

TEST(EnemyBrain, SeenBeyondSightRangeIsNotSeen) {
  EnemyBrain brain(false, 0);
  world::EnemySenses s = At({0, 0}, {0, 45});
  // The flag alone is not enough: at 45 units the brain discards the sighting itself.
  s.seesPlayer = true;
  brain.Think(s, 0.1f);
  EXPECT_EQ(brain.state(), EnemyState::Idle);
}

TEST(EnemyBrain, ChasesThenHoldsItsDistanceAndShoots) {
  EnemyBrain brain(false, 0);
  world::EnemySenses far = At({0, 0}, {0, 25});
  far.seesPlayer = true;
  far.pathToPlayer = {0, 1};
  world::EnemyIntent i = brain.Think(far, 0.1f);
  EXPECT_EQ(brain.state(), EnemyState::Chase);  // seen, but beyond the attack range
  EXPECT_FALSE(i.shoot);
  // The path direction has length 1, so the velocity is the full run speed along it.
  EXPECT_FLOAT_EQ(i.velocity.y, brain.tuning().runSpeed);

  world::EnemySenses near = At({0, 0}, {0, 15});
  near.seesPlayer = true;
  i = brain.Think(near, 0.1f);
  EXPECT_EQ(brain.state(), EnemyState::Attack);
  EXPECT_TRUE(i.shoot);
  EXPECT_GT(i.velocity.y, 0);  // closes in towards the kept distance
  EXPECT_NEAR(i.facing, 0, 1e-3f);

  world::EnemySenses close = At({0, 0}, {0, 3});
  close.seesPlayer = true;
  EXPECT_LT(brain.Think(close, 0.1f).velocity.y, 0);  // backs off
  // Between the 15 that makes it close in and the 3 that makes it back off, 7 lies in the band
  // where it stands still.
  world::EnemySenses right = At({0, 0}, {0, 7});
  right.seesPlayer = true;
  EXPECT_EQ(brain.Think(right, 0.1f).velocity, (world::Vec2{}));

  // Out of sight again: back to the chase, to where it saw the player last.
  const world::EnemyIntent lost = brain.Think(At({0, 0}, {20, 0}), 0.1f);
  EXPECT_EQ(brain.state(), EnemyState::Chase);
  EXPECT_FALSE(lost.shoot);
  // The player is now at (20, 0), unseen. Moving towards +y shows that it makes for the remembered
  // (0, 7) and does not know the new position.
  EXPECT_GT(lost.velocity.y, 0);
}

TEST(EnemyBrain, PatrolsToAndFroAndTurnsWhenBlocked) {
  EnemyBrain brain(true, 90);  // facing +x
  EXPECT_EQ(brain.state(), EnemyState::Patrol);
  EXPECT_GT(brain.Think(At({0, 0}, {0, 50}), 1).velocity.x, 0);
  EXPECT_GT(brain.Think(At({0, 0}, {0, 50}), 1).velocity.x, 0);
  // The steps add up to 3.5 s here, past the end of the first leg, after 2 s had not been enough.
  EXPECT_LT(brain.Think(At({0, 0}, {0, 50}), 1.5f).velocity.x, 0);  // a leg is 3 s
  brain.Blocked();
  // It turns back after only 0.1 s, so Blocked ends the leg without waiting for its time to run
  // out.
  EXPECT_GT(brain.Think(At({0, 0}, {0, 50}), 0.1f).velocity.x, 0);
}

TEST(EnemyBrain, TheDeadDoNothing) {
  EnemyBrain brain(false, 0);
  world::EnemySenses s = At({0, 0}, {0, 5});
  s.seesPlayer = true;
  brain.Think(s, 0.1f);
  brain.Die();
  // The senses are the same as before Die, with the player close and in sight, so only the death
  // can explain the idle intent.
  const world::EnemyIntent i = brain.Think(s, 0.1f);
  EXPECT_EQ(brain.state(), EnemyState::Dead);
  EXPECT_FALSE(i.shoot);
  EXPECT_EQ(i.velocity, (world::Vec2{}));
}

TEST(EnemyBrain, AccuracyFallsWithDistance) {
  EXPECT_FLOAT_EQ(world::AccuracyAt(0.5f, 0, 40), 0.5f);
  // Accuracy falls in a straight line to 40% of its base at full range: halfway, 0.5 * (1 - 0.6 *
  // 0.5) = 0.35. Beyond the range it stays at 0.2, and a range of 0 gives the base value.
  EXPECT_FLOAT_EQ(world::AccuracyAt(0.5f, 20, 40), 0.35f);
  EXPECT_FLOAT_EQ(world::AccuracyAt(0.5f, 40, 40), 0.2f);
  EXPECT_FLOAT_EQ(world::AccuracyAt(0.5f, 400, 40), 0.2f);
  EXPECT_FLOAT_EQ(world::AccuracyAt(0.5f, 10, 0), 0.5f);
}

}  // namespace

TEST(EnemyBrain, AFirstShotDelayHoldsFireUntilThePlayerHasBeenInSightsThatLong) {
  world::EnemyTuning tuning;
  tuning.firstShotDelay = 0.5f;
  EnemyBrain brain(false, 0, tuning);
  world::EnemySenses near = At({0, 0}, {0, 15});
  near.seesPlayer = true;
  // Returns the number of the think that fired, or 0 if none of 20 did, so a brain that never
  // shoots fails the test and does not hang it.
  auto thinkUntilShot = [&] {
    for (int think = 1; think <= 20; ++think)
      if (brain.Think(near, 0.1f).shoot) return think;
    return 0;
  };
  EXPECT_EQ(thinkUntilShot(), 5) << "0.5 s of aim, then fire";
  EXPECT_TRUE(brain.Think(near, 0.1f).shoot) << "and on without a new delay";

  // Out of sight, the aim is lost and taken again.
  world::EnemySenses hidden = At({0, 0}, {0, 15});
  // A single think of 0.1 s out of sight costs the whole aim: the count starts again at 5 and does
  // not resume.
  brain.Think(hidden, 0.1f);
  EXPECT_EQ(thinkUntilShot(), 5);
}
