#include "profile/game_play_time.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"

namespace {

// The first-run record and the play-time clock in one boot scene, as the game places them.
constexpr const char* kBoot = R"({"objects":[
  {"name":"Profile","behaviours":[{"type":"CreatePlayerRecord"}]},
  {"name":"PlayTime","behaviours":[{"type":"GamePlayTime"}]}]})";

class GamePlayTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.AddSceneText("Boot", kBoot);
    e.AddSceneText("Menu", R"({"objects":[{"name":"Screens"}]})");
    e.LoadScene("Boot");
  }
  // Steps of a tenth of a second of unscaled time.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5); i < n; ++i) e.Step(0.1);
  }
  std::int32_t PlayTime() const { return e.Prefs().GetInt(StaticKey::GamePlayTime, -1); }

  engine::Engine e;
};

TEST_F(GamePlayTimeTest, FirstMinuteIsCreditedRightAfterStart) {
  e.Step(0.1);  // scene loads, first-run record writes 0, the schedule starts
  EXPECT_EQ(PlayTime(), 0);
  e.Step(0.1);
  EXPECT_EQ(PlayTime(), 60);
}

TEST_F(GamePlayTimeTest, EachFurtherGameClockMinuteAddsSixty) {
  Run(59.5);
  EXPECT_EQ(PlayTime(), 60);
  Run(1);
  EXPECT_EQ(PlayTime(), 120);
  Run(90);  // two and a half minutes in all: the minutes begun are counted
  EXPECT_EQ(PlayTime(), 180);
}

TEST_F(GamePlayTimeTest, FrozenGameClockIsNotCounted) {
  Run(1);
  e.SetTimeScale(0);
  Run(300);
  EXPECT_EQ(PlayTime(), 60);
  e.SetTimeScale(1);
  Run(59.5);  // the second minute of game clock ends 59 seconds after the thaw
  EXPECT_EQ(PlayTime(), 120);
}

TEST_F(GamePlayTimeTest, LoadingTheBootSceneAgainStartsNoSecondSchedule) {
  Run(1);
  e.LoadScene("Menu");
  Run(1);
  e.LoadScene("Boot");
  Run(1);
  EXPECT_EQ(PlayTime(), 60);
  Run(60);
  EXPECT_EQ(PlayTime(), 120);
}

TEST_F(GamePlayTimeTest, KeepsAnEarlierRunsTotal) {
  e.Prefs().SetInt(StaticKey::GameFirstRun, 1);
  e.Prefs().SetInt(StaticKey::GamePlayTime, 600);
  Run(1);
  EXPECT_EQ(PlayTime(), 660);
}

}  // namespace
