/*
 * Checks the ways out of a level: to the menu, a restart and the next level, from the end screens
 * and from the pause. A test brings a level to one of those screens, calls the controller, and
 * checks the interstitials, the clock and the stored level at once, before the load has run.
 * LoadUntil then steps the engine until the new scene is up, and the controller is fetched again
 * from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/ad_mediation.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "story_scene.h"

namespace {

using level_test::LevelSession;
using level_test::LevelTest;
using level_test::StoryLayout;

class LevelLeavingTest : public LevelTest {
 protected:
  // Plays child `child` of the default four-child scene and wins it, up to the completion screen.
  void WinChild(int child) {
    // The two keys go together, the last index one below the level to play, and are set before
    // Play so that the scene starts with them.
    store().SetInt(CompositeKey::LastLevelIndex(0), child - 1);
    store().SetInt(StaticKey::LevelToPlay, child);
    StoryLayout layout;
    layout.enemies = 1;
    Play(layout);
    Controller().NPCDie("Torso", 1, "Player");
    RunGame(2.1);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(Active("/HUD/Complete"));
  }
  // Lets the asynchronous load run until `scene` is active afresh (a reload of the story
  // scene included) and has run its first frame.
  void LoadUntil(const std::string& scene) {
    // A restart loads a scene of the same name, so the name alone would match the old one at once.
    // The first root's handle tells the two apart.
    const engine::ObjectHandle before = engine().Roots().empty() ? engine::ObjectHandle() : engine().Roots().front()->handle();
    // The limit turns a load that never finishes into a failure instead of a hang.
    for (int i = 0; i < 50; ++i) {
      Step();
      const auto roots = engine().Roots();
      if (engine().ActiveSceneName() == scene && engine().ActiveSceneStarted() && !roots.empty() &&
          !(roots.front()->handle() == before))
        return;
    }
    ADD_FAILURE() << "scene " << scene << " was not loaded";
  }
  int Interstitials() { return EventCount("Show_Interstitial"); }
};

TEST_F(LevelLeavingTest, GoingToTheMenuFromAnEndScreenShowsAnInterstitialRunsTheClockAndLoadsTheMenu) {
  WinChild(1);
  GameController& c = Controller();
  c.GoToMenu();
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(platform_.network().OnShow(), ads::AdOnShow::Interstitial);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
  EXPECT_TRUE(Active("/HUD/Loading"));
  // No frame has run since the call, so the progress still stands at its start.
  EXPECT_EQ(TextOf(c.loadingScreenProgress), "0 %");
  EXPECT_FLOAT_EQ(c.loadingTopImage->fillAmount, 0.0f);
  EXPECT_THAT(Events(), testing::Contains("GoToHomeScreen"));
  LoadUntil("Menu");
  EXPECT_EQ(engine().ActiveSceneName(), "Menu");
}

TEST_F(LevelLeavingTest, GoingToTheMenuFromThePauseShowsNoSecondInterstitial) {
  Play();
  Controller().PauseGame();
  ASSERT_EQ(Interstitials(), 1);
  ASSERT_FALSE(platform_.network().Close().has_value());
  Controller().GoToMenu();
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
  LoadUntil("Menu");
  EXPECT_EQ(engine().ActiveSceneName(), "Menu");
}

TEST_F(LevelLeavingTest, RestartingFromThePauseShowsAnotherInterstitialAndPlaysTheSameLevelAfresh) {
  store().SetInt(CompositeKey::LastLevelIndex(0), 1);
  store().SetInt(StaticKey::LevelToPlay, 2);
  Play();
  // One kill leaves two enemies, so the count of 3 after the load shows that the level really
  // began again.
  Controller().NPCDie("Torso", 1, "Player");
  Controller().PauseGame();
  ASSERT_FALSE(platform_.network().Close().has_value());
  Controller().RestartLevel();
  EXPECT_EQ(Interstitials(), 2);
  EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);  // the new rig starts the clock again
  EXPECT_THAT(Events(), testing::Contains("RestartLevel"));
  LoadUntil("Story");
  EXPECT_EQ(Controller().LevelToPlay, 2);
  EXPECT_EQ(Controller().TotalEnemyCount, 3);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
  EXPECT_EQ(EventCount("Level_Start_2"), 2);
}

TEST_F(LevelLeavingTest, NextLevelStoresTheFollowingLevelAndPlaysIt) {
  WinChild(2);
  Controller().NextLevel();
  EXPECT_EQ(Interstitials(), 1);
  // Level 2 with last index 1 becomes 3 with 2, and both are stored before the load starts.
  EXPECT_EQ(store().GetInt(StaticKey::LevelToPlay, -1), 3);
  EXPECT_EQ(store().GetInt(CompositeKey::LastLevelIndex(0), -1), 2);
  EXPECT_THAT(Events(), testing::Contains("NextLevel"));
  LoadUntil("Story");
  EXPECT_EQ(Controller().LevelToPlay, 3);
  EXPECT_EQ(Controller().lastLevelIndex, 2);
  EXPECT_TRUE(Find("/AllLevels/Level3").activeSelf());
}

TEST_F(LevelLeavingTest, NextLevelFromTheLastLevelPlaysItAgain) {
  WinChild(3);
  Controller().NextLevel();
  // There is no level after 3, so the stored number stays where it is instead of moving to 4.
  EXPECT_EQ(store().GetInt(StaticKey::LevelToPlay, -1), 3);
  EXPECT_EQ(store().GetInt(CompositeKey::LastLevelIndex(0), -1), 2);  // as the menu left it
  LoadUntil("Story");
  EXPECT_EQ(Controller().LevelToPlay, 3);
}

TEST_F(LevelLeavingTest, RestartAndNextFromTheFailureScreenEachShowAnInterstitial) {
  for (const auto leave : {&GameController::RestartLevel, &GameController::NextLevel, &GameController::GoToMenu}) {
    // A new session for each way out keeps the event count at zero beforehand and the loads apart.
    // The count of 1 also shows that failing the level brings no interstitial of its own.
    LevelSession s;
    s.Play();
    s.Rig();  // the rig is complete
    s.Controller().LevelFaild();
    s.RunGame(2.1);
    ASSERT_TRUE(s.Active("/HUD/Fail"));
    (s.Controller().*leave)();
    EXPECT_EQ(s.EventCount("Show_Interstitial"), 1);
  }
}

}  // namespace
