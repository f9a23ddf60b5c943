/*
 * Drives AdsManager on a test platform and checks consent, banner, interstitial and rewarded video
 * by what they leave in the store, the log, the analytics events and the game clock. A test
 * launches a scene built from JSON, takes the manager from its static instance, asks for an ad,
 * ends that ad by hand through the network and then runs frames, because the result comes back in
 * a later one. The store belongs to the platform and survives a launch, so an answer recorded in
 * one run is found by the next.
 */
#include "services/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_platform.h"
#include "platform/engine/game_object.h"
#include "platform/shooter/rig_vitals.h"
#include "profile/game_economy.h"
#include "profile/static_key.h"

namespace {

using fronts_test::GamePlatform;
using testing::ElementsAre;
using testing::IsEmpty;

// A bare list of objects without its brackets, so that kPlayer, which begins with a comma, can be
// joined on. Consent starts inactive: if it is seen, the manager has turned it on.
constexpr const char* kManagers = R"(
  {"name":"Ads","behaviours":[{"type":"AdsManager","GDPR":"/Consent"}]},
  {"name":"Economy","behaviours":[{"type":"GameEconomy"}]},
  {"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]},
  {"name":"Consent","active":false})";

// A level's player rig, hurt to 100 of 200.
constexpr const char* kPlayer = R"(,
  {"name":"Player","children":[{"name":"FPS Player","behaviours":[{"type":"RigVitals","currentHealth":100}]}]})";

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() { FreshDevice(); }
  // A device that never ran the game: an empty store and no consent answer.
  void FreshDevice() {
    // Replacing the platform drops its store too, and with it any consent answer or balance from
    // an earlier round.
    platform_ = std::make_unique<GamePlatform>();
    platform_->AddScene("Boot", std::string(R"({"objects":[)") + kManagers + "]}");
    platform_->AddScene("Level", std::string(R"({"objects":[)") + kManagers + kPlayer + "]}");
  }
  GamePlatform& game() { return *platform_; }
  // The null check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value. Take the reference again after each launch.
  AdsManager& Launch(const std::string& scene = "Boot") {
    game().Launch(scene);
    AdsManager* ads = AdsManager::instance.get();
    EXPECT_NE(ads, nullptr);
    return *ads;
  }
  // Launch with the consent question already answered, the way most runs start.
  AdsManager& LaunchAnswered(const std::string& scene = "Boot") {
    // Written before the launch, since the manager looks for the answer as it starts.
    game().store().SetInt(ads::kUserConsentKey, ads::kConsentPersonalised);
    return Launch(scene);
  }
  // Find passes over inactive objects, so the panel, which is in the scene from the start, is
  // found just while it is active.
  bool PanelShown() { return game().engine().Find("Consent") != nullptr; }
  // Asks whether the key exists, because GetInt with a default of 0 cannot tell a missing answer
  // from a stored 0.
  bool ConsentRecorded() { return game().store().Entries().contains(std::string(ads::kUserConsentKey)); }
  // A key that was never stored reads as 0, which is what the tests that pay nothing rely on.
  std::int32_t Balance(std::string_view key) { return game().store().GetInt(key, 0); }
  const std::vector<std::string>& Events() { return game().analytics().Events(); }

  std::unique_ptr<GamePlatform> platform_;
};

TEST_F(AdsManagerTest, FirstLaunchHoldsTheClockAtZeroWithThePanelShownUntilAnAnswerIsRecorded) {
  struct Case {
    // A pointer to member lets both answers go through the same checks.
    void (AdsManager::*answer)();
    std::int32_t recorded;
    const char* event;
  };
  for (const Case c : {Case{&AdsManager::Personal, ads::kConsentPersonalised, "Personal_Ads"},
                       Case{&AdsManager::Random, ads::kConsentNonPersonalised, "Random_Ads"}}) {
    SCOPED_TRACE(c.event);
    // Without a new device the first round's recorded answer would keep the panel away in the
    // second.
    FreshDevice();
    AdsManager& ads = Launch();
    EXPECT_FLOAT_EQ(game().engine().timeScale(), 0.0f);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(game().network().IsInitialized());
    game().Run(5);
    EXPECT_DOUBLE_EQ(game().engine().time(), 0.0);  // nothing measured on the game clock moves

    (ads.*c.answer)();
    EXPECT_FLOAT_EQ(game().engine().timeScale(), 1.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(game().network().IsInitialized());
    EXPECT_EQ(game().store().GetInt(ads::kUserConsentKey, 0), c.recorded);
    EXPECT_THAT(Events(), ElementsAre(c.event));
  }
}

TEST_F(AdsManagerTest, ARecordedAnswerSkipsThePanelAndLeavesTheClockRunning) {
  // The non-personalised answer is used to show that it counts as an answer just as the other
  // does.
  game().store().SetInt(ads::kUserConsentKey, ads::kConsentNonPersonalised);
  Launch();
  EXPECT_FLOAT_EQ(game().engine().timeScale(), 1.0f);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(game().network().IsInitialized());
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(AdsManagerTest, CancelLetsThisRunGoOnRecordsNothingAndTheNextLaunchAsksAgain) {
  Launch().GDPR_Cancle();
  EXPECT_FLOAT_EQ(game().engine().timeScale(), 1.0f);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(game().network().IsInitialized());  // ads still work this run
  EXPECT_FALSE(ConsentRecorded());
  EXPECT_THAT(Events(), IsEmpty());

  // Same platform, same store: the panel returns because the cancel left no key behind.
  Launch();
  EXPECT_FLOAT_EQ(game().engine().timeScale(), 0.0f);
  EXPECT_TRUE(PanelShown());
}

TEST_F(AdsManagerTest, BannerGoesToTheBottomAsASmartBannerAndAway) {
  AdsManager& ads = LaunchAnswered();
  ads.ShowBanner();
  ASSERT_TRUE(game().network().ShownBanner().has_value());
  EXPECT_EQ(game().network().ShownBanner()->position, ads::BannerPosition::BOTTOM);
  EXPECT_EQ(game().network().ShownBanner()->type, ads::BannerType::SmartBanner);
  ads.HideBanner();
  EXPECT_FALSE(game().network().BannerShown());
}

TEST_F(AdsManagerTest, ACompletedVideoPaysByTheTypeRequestedLast) {
  // The health rows show that a pack does not heal by rewardAmount: with an amount of 25 the
  // player goes from 100 to 180. Cash and Medal do add the amount, 200 + 25 = 225 and 5 + 3 = 8.
  struct Case {
    RewardType type;
    std::int32_t amount;
    bool completed;
    std::int32_t cash, medals;
    float health;
  };
  // Balances start at 200 cash and 5 medals, the player at 100 health.
  const Case cases[] = {
      {RewardType::HealthPack, 25, true, 200, 5, 180},  {RewardType::Cash, 25, true, 225, 5, 100},
      {RewardType::Medal, 3, true, 200, 8, 100},        {RewardType::NoReward, 25, true, 200, 5, 100},
      {RewardType::Free, 25, true, 200, 5, 100},        {RewardType::Gun, 25, true, 200, 5, 100},
      {RewardType::Level, 25, true, 200, 5, 100},       {RewardType::Cash, 25, false, 200, 5, 100},
      {RewardType::HealthPack, 25, false, 200, 5, 100},
  };
  for (const Case& c : cases) {
    // The last digit tells a finished video from a broken-off one: Medal is 4, so its completed
    // round is traced as 41.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.completed);
    // Set again each round, because the store outlives the launch and the 225 of the first cash
    // round would carry over. Health needs no reset, as the Level scene is loaded anew with 100.
    game().store().SetInt(StaticKey::Cash, 200);
    game().store().SetInt(StaticKey::Medal, 5);
    AdsManager& ads = LaunchAnswered("Level");
    ads.rewardAmount = c.amount;
    ads.ShowRewardedVideo(c.type);
    ASSERT_EQ(game().network().OnShow(), ads::AdOnShow::Rewarded);
    // Finish returns an error text when it fails, so an empty optional means the video was ended
    // as asked.
    ASSERT_FALSE(game().network().Finish(c.completed).has_value());
    game().Run(0.2);  // the network calls back in a later frame

    EXPECT_EQ(Balance(StaticKey::Cash), c.cash);
    EXPECT_EQ(Balance(StaticKey::Medal), c.medals);
    EXPECT_FLOAT_EQ(game().engine().Find("FPS Player")->Get<shooter::RigVitals>()->currentHealth, c.health);
    // The log count starts again with each launch: the Medal round expects 0 right after the Cash
    // round expected 1.
    EXPECT_EQ(game().LogLinesWith("Cash Add . . . ."), c.cash != 200 ? 1 : 0);
  }
}

// The menu registers its header renderer; a cash video runs it once the cash is stored, other
// videos do not, and a renderer whose owner is gone (the menu scene left) is not run.
TEST_F(AdsManagerTest, ACashVideoRunsTheMenusHeaderRedrawAfterPaying) {
  AdsManager& ads = LaunchAnswered("Boot");
  // Any live behaviour can be the owner; the economy's stands in for the menu here.
  engine::GameObject* owner = game().engine().Find("Economy");
  ASSERT_NE(owner, nullptr);
  std::vector<std::int32_t> redraws;  // the cash stored at each redraw
  ads.SetMenuHeaderRedraw(owner->Get<GameEconomy>()->SelfRef<engine::Behaviour>(),
                          [&] { redraws.push_back(Balance(StaticKey::Cash)); });
  // Set after the launch and before the first video, so a redraw that ran before the payment would
  // record 200 instead of 225.
  game().store().SetInt(StaticKey::Cash, 200);
  auto watch = [&](RewardType type) {
    ads.rewardAmount = 25;
    ads.ShowRewardedVideo(type);
    ASSERT_FALSE(game().network().Finish(true).has_value());
    game().Run(0.2);
  };
  watch(RewardType::Cash);
  watch(RewardType::Medal);
  EXPECT_EQ(redraws, std::vector<std::int32_t>{225});

  // An empty reference plays the part of an owner that is gone. If the renderer ran all the same,
  // the -1 would show up in the list.
  ads.SetMenuHeaderRedraw({}, [&] { redraws.push_back(-1); });
  watch(RewardType::Cash);
  EXPECT_EQ(redraws, std::vector<std::int32_t>{225}) << "no owner, no redraw";
  // The second cash video still pays, 225 + 25 = 250; just the redraw is left out.
  EXPECT_EQ(Balance(StaticKey::Cash), 250);
}

TEST_F(AdsManagerTest, AHealthPackVideoWithoutAPlayerPaysNothing) {
  // Boot has no player rig, so there is nobody to heal, and the reward must not turn into cash or
  // a stored health pack instead.
  AdsManager& ads = LaunchAnswered("Boot");
  ads.ShowRewardedVideo(RewardType::HealthPack);
  ASSERT_FALSE(game().network().Finish(true).has_value());
  game().Run(0.2);
  EXPECT_EQ(Balance(StaticKey::Cash), 0);
  EXPECT_EQ(Balance(StaticKey::Health), 0);
}

TEST_F(AdsManagerTest, RequestsWithNothingReadyAreStillLoggedAndStillChangeTheType) {
  AdsManager& ads = LaunchAnswered();
  game().network().SetRewardedReady(false);
  game().network().SetInterstitialReady(false);
  EXPECT_FALSE(ads.CheckRewardedVideoAvaliable());

  ads.ShowRewardedVideo(RewardType::Medal);
  EXPECT_EQ(ads.currentRewardType, RewardType::Medal);
  ads.ShowInterstitial();
  EXPECT_EQ(game().network().OnShow(), ads::AdOnShow::None);
  game().Run(0.2);
  EXPECT_EQ(Balance(StaticKey::Medal), 0);
  // The events come in the order of the requests. The availability check made before them adds
  // none.
  EXPECT_THAT(Events(), ElementsAre("Show_RewardedVideo", "Show_Interstitial"));

  game().network().SetRewardedReady(true);
  EXPECT_TRUE(ads.CheckRewardedVideoAvaliable());
}

TEST_F(AdsManagerTest, AClosedInterstitialWritesItsLineOnceAndLeavesTheClockAlone) {
  AdsManager& ads = LaunchAnswered();
  game().engine().SetTimeScale(0);  // a paused level shows one
  ads.ShowInterstitial();
  ASSERT_EQ(game().network().OnShow(), ads::AdOnShow::Interstitial);
  ASSERT_FALSE(game().network().Close().has_value());
  // The callback arrives although the time scale is 0, so it does not depend on the game clock
  // moving.
  game().Run(0.3);
  EXPECT_EQ(game().LogLinesWith("Interstitial closed -> Resume Game "), 1);
  EXPECT_EQ(game().engine().LogLines().back(), "Interstitial closed -> Resume Game ");
  // Despite its wording, the logged line resumes nothing: whoever paused the level has to start
  // the clock again.
  EXPECT_FLOAT_EQ(game().engine().timeScale(), 0.0f);
  EXPECT_THAT(Events(), ElementsAre("Show_Interstitial"));
}

TEST_F(AdsManagerTest, ACallbackAfterTheManagerIsGoneDoesNothing) {
  for (const bool interstitial : {true, false}) {
    SCOPED_TRACE(interstitial);
    AdsManager& ads = LaunchAnswered("Level");
    if (interstitial) ads.ShowInterstitial();
    else ads.ShowRewardedVideo(RewardType::Cash);
    game().engine().Destroy(ads.object());
    // Frames must pass after Destroy so that the manager is really gone, and its instance empty,
    // before the ad ends.
    game().Run(0.2);
    ASSERT_FALSE(AdsManager::instance);

    // The ad outlives the manager that asked for it, so the network can still end it without an
    // error.
    const std::optional<std::string> ended = interstitial ? game().network().Close() : game().network().Finish(true);
    ASSERT_FALSE(ended.has_value());
    game().Run(0.2);
    EXPECT_EQ(Balance(StaticKey::Cash), 0);
    EXPECT_EQ(game().LogLinesWith("Cash Add"), 0);
    EXPECT_EQ(game().LogLinesWith("Interstitial closed"), 0);
  }
}

TEST_F(AdsManagerTest, RewardTypeIsReadFromSceneDataByNameOrNumber) {
  game().AddScene("Typed", R"({"objects":[{"name":"A","behaviours":[{"type":"AdsManager","currentRewardType":"HealthPack",
      "rewardAmount":3}]}]})");
  game().store().SetInt(ads::kUserConsentKey, ads::kConsentPersonalised);
  game().Launch("Typed");
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_EQ(AdsManager::instance->currentRewardType, RewardType::HealthPack);
  EXPECT_EQ(AdsManager::instance->rewardAmount, 3);

  // An int argument when the method is called by name.
  const engine::MethodInfo* show = AdsManager::instance->type().Method("ShowRewardedVideo");
  ASSERT_NE(show, nullptr);
  // The type was HealthPack from the scene, so finding Medal afterwards proves that the plain
  // number 4 was converted and passed on.
  EXPECT_FALSE(game().engine().Invoke(*AdsManager::instance.get(), *show, std::int32_t{4}).has_value());
  EXPECT_EQ(AdsManager::instance->currentRewardType, RewardType::Medal);
}

}  // namespace
