#include "flow/loading.h"
#include "flow/splash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../services/game_platform.h"
#include "platform/engine/game_object.h"
#include "services/ads_manager.h"

namespace {

using fronts_test::GamePlatform;
using testing::ElementsAre;

// The first scene as the application ships it: the splash with the persistent fronts and the
// consent panel. The splash comes first, so it asks for music before the audio front's own
// first frame.
constexpr const char* kSplashScene = R"({"objects":[
  {"name":"Splash","behaviours":[{"type":"Splash","waitForSecond":2}]},
  {"name":"Audio","behaviours":[{"type":"AudioClipFiles","uiButtonClickAudioClip":"click",
                                 "backgroundMusicAudioClip":"menu","storyMusicAudioClip":[]}]},
  {"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]},
  {"name":"Ads","behaviours":[{"type":"AdsManager","GDPR":"/Ads/Consent"}],
   "children":[{"name":"Consent","active":false}]}]})";

constexpr const char* kLoadingScene = R"({"objects":[
  {"name":"Loading","behaviours":[{"type":"Loading","loadingTopImage":"/Loading/Bar"}],
   "children":[{"name":"Bar","behaviours":[{"type":"Image","fillAmount":0.2}]}]}]})";

// The loading scene on its own, with the analytics front it logs to.
constexpr const char* kLoadingAloneScene = R"({"objects":[
  {"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]},
  {"name":"Loading","behaviours":[{"type":"Loading","loadingTopImage":"/Loading/Bar"}],
   "children":[{"name":"Bar","behaviours":[{"type":"Image","fillAmount":0.2}]}]}]})";

class SceneFlowTest : public ::testing::Test {
 protected:
  SceneFlowTest() {
    fronts_test::WriteConstantClip(game.content(), "click", 0.25f, 1.0);
    fronts_test::WriteConstantClip(game.content(), "menu", 0.4f, 2.0);
    game.AddScene("Splash", kSplashScene);
    game.AddScene("Loading", kLoadingScene);
    game.AddScene("LoadingAlone", kLoadingAloneScene);
    game.AddScene("Menu", R"({"objects":[{"name":"MenuScenery"}]})");
  }
  std::string Scene() { return game.engine().ActiveSceneName(); }
  float Bar() { return game.engine().Find("Bar")->Get<engine::Image>()->fillAmount; }
  // Steps until the active scene is no longer `scene`; the game-clock time it took.
  double GameSecondsUntilSceneLeaves(const std::string& scene) {
    const double start = game.engine().time();
    for (int i = 0; i < 200 && Scene() == scene; ++i) game.engine().Step(GamePlatform::kFrame);
    return game.engine().time() - start;
  }
  std::string SteadyMusic() {
    std::string clip;
    for (const sound::MusicTrack& track : game.kit().PlayingMusic())
      if (!track.fadingOut) clip += track.clip;
    return clip;
  }

  GamePlatform game;
};

TEST_F(SceneFlowTest, SplashPlaysTheMenuMusicAndWaitsOnTheGameClockUntilConsentIsGiven) {
  game.Launch("Splash");
  EXPECT_EQ(SteadyMusic(), "menu");
  EXPECT_FLOAT_EQ(game.kit().PlayingMusic().back().volume, 1.0f);
  EXPECT_NE(game.engine().Find("Consent"), nullptr);

  game.Run(10);  // the consent panel holds the clock at 0
  EXPECT_EQ(Scene(), "Splash");

  AdsManager::instance->Personal();
  game.Run(1.8);
  EXPECT_EQ(Scene(), "Splash");
  game.Run(0.4);
  EXPECT_EQ(Scene(), "Loading");
  EXPECT_EQ(SteadyMusic(), "menu");  // the background music goes on into the loading scene
  EXPECT_THAT(game.analytics().Events(), ElementsAre("Personal_Ads", "Loading"));
}

TEST_F(SceneFlowTest, LoadingWaitsItsFullThreeSecondsThenLoadsTheMenuWithItsBarAlone) {
  for (const int load_frames : {0, 3}) {
    SCOPED_TRACE(load_frames);
    game.Launch("LoadingAlone");
    game.engine().SetLoadFrames(load_frames);
    EXPECT_EQ(game.analytics().Events().back(), "Loading");

    game.Run(2.8);
    EXPECT_EQ(Scene(), "LoadingAlone");
    EXPECT_FLOAT_EQ(Bar(), 0.2f);  // untouched until the load starts

    std::vector<float> bars;
    for (int i = 0; i < 20 && Scene() == "LoadingAlone"; ++i) {
      game.engine().Step(GamePlatform::kFrame);
      if (Scene() == "LoadingAlone") bars.push_back(Bar());
    }
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_GE(game.engine().time(), Loading::kWaitSeconds);
    EXPECT_EQ(game.engine().Find("Loading"), nullptr);
    // Content's fill until the wait is over, then the load from 0 to full.
    std::vector<float> expected = {0.2f, 0.0f};
    for (int f = 1; f <= load_frames; ++f) expected.push_back(static_cast<float>(f) / static_cast<float>(load_frames));
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) EXPECT_NEAR(bars[i], expected[i], 1e-6) << i;
  }
}

TEST_F(SceneFlowTest, LoadingStartedWithTheClockStoppedWaitsUntilTheScaleReturns) {
  game.Launch("LoadingAlone");
  game.engine().SetTimeScale(0);
  game.Run(10);
  EXPECT_EQ(Scene(), "LoadingAlone");
  EXPECT_FLOAT_EQ(Bar(), 0.2f);

  game.engine().SetTimeScale(1);
  const double waited = GameSecondsUntilSceneLeaves("LoadingAlone");
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_GE(waited + GamePlatform::kFrame, Loading::kWaitSeconds - 1e-6);  // the launch frame ran at scale 1
}

}  // namespace
