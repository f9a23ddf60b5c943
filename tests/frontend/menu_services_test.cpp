// What the menu asks of the service fronts: banner and music at the start, interstitials and
// rewarded videos from its buttons.
#include "menu_scene_fixture.h"
#include "profile/static_key.h"
#include "services/ads_manager.h"

namespace frontend_test {
namespace {

class MenuServicesTest : public MenuSceneTest {};

TEST_F(MenuServicesTest, TheStartShowsTheBanner) {
  Start();
  EXPECT_TRUE(network->BannerShown());
}

TEST_F(MenuServicesTest, TheStartLeavesPlayingMusicAloneAndRestartsStoppedMusic) {
  Start();
  // The id is read after the first start so that a different id later shows that the menu prepared
  // the track anew, and did not just leave the old one in place.
  const int prepared = AudioClipFiles::instance->bankgroundMusicFileId;
  EXPECT_TRUE(AudioClipFiles::instance->bankgroundMusicFileAudio.playing()) << "the front's own start";

  // The menu scene again, with the background track stopped (a level played its own music).
  kit.StopAllMusic();
  // Ninety frames are 1.5 seconds. The track has to be still stopped afterwards, so that the
  // restart checked below can only come from loading the scene.
  Step(90);
  ASSERT_FALSE(AudioClipFiles::instance->bankgroundMusicFileAudio.playing());
  e.LoadScene("Menu");
  Step();
  EXPECT_NE(AudioClipFiles::instance->bankgroundMusicFileId, prepared);
  const auto music = kit.PlayingMusic();
  // This has to stop the test when the list is empty, because back() on an empty vector is
  // undefined.
  ASSERT_FALSE(music.empty());
  EXPECT_FLOAT_EQ(music.back().volume, 1.0f);
  EXPECT_TRUE(music.back().persist);
}

TEST_F(MenuServicesTest, TheCashAndMedalVideosPayTheirAmounts) {
  prefs().SetInt(StaticKey::Cash, 100);
  prefs().SetInt(StaticKey::Medal, 1);
  Start();
  menu().ShowRewardedVideCash();
  EXPECT_EQ(AdsManager::instance->rewardAmount, 25);
  ASSERT_EQ(network->OnShow(), ads::AdOnShow::Rewarded);
  // The reward is checked only after the video has finished and a frame has run: 100 + 25 = 125.
  ASSERT_FALSE(network->Finish(true).has_value());
  Step();
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 125);
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Cash"), "125") << "the header is redrawn";

  menu().ShowRewardedVideMedal();
  EXPECT_EQ(AdsManager::instance->rewardAmount, 3);
  ASSERT_FALSE(network->Finish(true).has_value());
  Step();
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 4);
  EXPECT_EQ(CountEvent("Show_RewardedVideo"), 2u);
}

TEST_F(MenuServicesTest, TheExitScreensVideoPaysNothing) {
  prefs().SetInt(StaticKey::Cash, 100);
  Start();
  // An abandoned cash video comes first, so a reward type left over from it would show. If the
  // exit screen kept it, the finished video below would pay 25 and the cash would read 125.
  menu().ShowRewardedVideCash();
  ASSERT_FALSE(network->Finish(false).has_value());
  Step();
  menu().GoToExitScreen();
  EXPECT_EQ(AdsManager::instance->currentRewardType, RewardType::NoReward);
  ASSERT_FALSE(network->Finish(true).has_value());
  Step();
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 100);
}

TEST_F(MenuServicesTest, TheMoreGamesAdAndPlayShowInterstitials) {
  Start();
  menu().ShowMoreGameAds();
  EXPECT_EQ(network->OnShow(), ads::AdOnShow::Interstitial);
  EXPECT_EQ(CountEvent("Show_Interstitial"), 1u);
  // The first interstitial is closed before play is pressed, so the ad seen on show at the end is
  // a new one, which the second event confirms.
  ASSERT_FALSE(network->Close().has_value());
  Step();
  menu().GoToStoryAndLevelScreen();
  menu().GamePlayButtonClicked();
  EXPECT_EQ(network->OnShow(), ads::AdOnShow::Interstitial);
  EXPECT_EQ(CountEvent("Show_Interstitial"), 2u);
}

}  // namespace
}  // namespace frontend_test
