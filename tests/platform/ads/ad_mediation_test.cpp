/*
 * Takes an AdMediation object through whole ad lifetimes and checks what it shows, logs and calls
 * back. A test shows an ad, ends it with Close for an interstitial or Finish for a rewarded video,
 * and then calls Pump, which is the step that runs the callbacks. Close and Finish return an
 * optional error text, so an empty optional means success. The fixture's store, log lines and
 * callback records are shared by network_ and the objects from MakeNetwork, so checks on log_ and
 * calls_ cover them together.
 */
#include "platform/ads/ad_mediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ads {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class AdMediationTest : public testing::Test {
 protected:
  // The members are already built when this body runs. Tests that need the state before Initialize
  // make their own object with MakeNetwork.
  AdMediationTest() { network_.Initialize(); }

  // Gives an object that is not yet initialized. It works on the fixture's store, so a second
  // object can find what the first one saved, as a later run of the game would.
  std::unique_ptr<AdMediation> MakeNetwork() {
    return std::make_unique<AdMediation>(*store_, [this](const std::string& line) { log_.push_back(line); });
  }
  // Callbacks that write what happened into `calls_`.
  std::function<void()> Closed(std::string tag) {
    // The tag is captured by value because the callback runs at a later Pump, long after this
    // function has returned.
    return [this, tag] { calls_.push_back(tag + " closed"); };
  }
  std::function<void(bool)> Complete(std::string tag) {
    return [this, tag](bool completed) { calls_.push_back(tag + (completed ? " watched" : " skipped")); };
  }

  std::unique_ptr<prefs::PrefStore> store_ = prefs::PrefStore::InMemory();
  std::vector<std::string> log_;
  std::vector<std::string> calls_;
  // Declared last because its initializer uses store_ and members are built in declaration order.
  // It is also destroyed first, while the store and the log still exist.
  AdMediation network_{*store_, [this](const std::string& line) { log_.push_back(line); }};
};

TEST_F(AdMediationTest, ConsentIsAbsentUntilAnsweredAndPersistsInTheStore) {
  auto first = MakeNetwork();
  EXPECT_FALSE(first->UserConsentWasSet());
  // Asking must not write anything: the key stays absent until there is an answer.
  EXPECT_FALSE(store_->Entries().contains("UserConsent"));

  first->SetUserConsent(false);
  // A refusal is stored as 2 and consent as 1. That leaves 0, the default passed here, free to
  // mean that nothing was recorded.
  EXPECT_EQ(store_->GetInt("UserConsent", 0), 2);
  auto next_run = MakeNetwork();
  EXPECT_TRUE(next_run->UserConsentWasSet());

  next_run->SetUserConsent(true);
  EXPECT_EQ(store_->GetInt("UserConsent", 0), 1);
  EXPECT_TRUE(MakeNetwork()->UserConsentWasSet());
}

TEST_F(AdMediationTest, OnlyARecordedAnswerCountsAsConsentSet) {
  struct Case {
    std::int32_t stored;
    bool set;
  };
  // Each pass overwrites the same key and builds a new object, so the answer has to come from the
  // store. Values beside the two answers, on either side, count as unanswered.
  for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{3, false}, Case{-1, false}}) {
    store_->SetInt("UserConsent", c.stored);
    EXPECT_EQ(MakeNetwork()->UserConsentWasSet(), c.set) << c.stored;
  }
  // The key exists here and its value equals a valid answer, but it is a float, so it does not
  // count.
  auto float_store = prefs::PrefStore::InMemory();
  float_store->SetFloat("UserConsent", 1.0f);
  EXPECT_FALSE(AdMediation(*float_store, nullptr).UserConsentWasSet());
}

TEST_F(AdMediationTest, RequestsBeforeInitializeAreIgnoredWithOneLogLineEach) {
  auto network = MakeNetwork();
  EXPECT_FALSE(network->IsRewardVideoAvailable());
  EXPECT_FALSE(network->IsInterstitialAvailable());

  network->ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  network->ShowInterstitial(Closed("early"));
  network->ShowRewardedVideo(Complete("early"));
  network->HideBanner();  // asks nothing of the network
  network->Pump();

  // Three lines for the three Show calls: the availability questions and HideBanner log nothing.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_THAT(log_[0], HasSubstr("ShowBanner before Initialize"));
  EXPECT_THAT(log_[1], HasSubstr("ShowInterstitial before Initialize"));
  EXPECT_THAT(log_[2], HasSubstr("ShowRewardedVideo before Initialize"));
  EXPECT_FALSE(network->BannerShown());
  EXPECT_EQ(network->OnShow(), AdOnShow::None);
  // The early rewarded request queued no "skipped" result, unlike a request made after Initialize
  // with no video ready.
  EXPECT_THAT(calls_, IsEmpty());

  network->Initialize();
  network->ShowInterstitial(Closed("later"));
  EXPECT_EQ(network->OnShow(), AdOnShow::Interstitial);
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(AdMediationTest, BannerStaysUntilHiddenWhateverAdsDo) {
  network_.ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  ASSERT_TRUE(network_.ShownBanner().has_value());
  EXPECT_EQ(network_.ShownBanner()->position, BannerPosition::BOTTOM);
  EXPECT_EQ(network_.ShownBanner()->type, BannerType::SmartBanner);
  EXPECT_EQ(static_cast<int>(BannerPosition::TOP), 0);
  EXPECT_EQ(static_cast<int>(BannerType::Banner), 0);

  network_.ShowInterstitial(Closed("i"));
  ASSERT_FALSE(network_.Close().has_value());
  network_.Pump();
  EXPECT_TRUE(network_.BannerShown());

  network_.HideBanner();
  EXPECT_FALSE(network_.BannerShown());
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(AdMediationTest, ReadySettingsDecideWhatIsAvailable) {
  struct Case {
    bool interstitial;
    bool rewarded;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    // Nothing is on show in this loop, so each answer follows its own flag. The mixed cases would
    // catch a flag wired to the wrong kind.
    network_.SetInterstitialReady(c.interstitial);
    network_.SetRewardedReady(c.rewarded);
    EXPECT_EQ(network_.IsInterstitialAvailable(), c.interstitial);
    EXPECT_EQ(network_.IsRewardVideoAvailable(), c.rewarded);
  }
}

TEST_F(AdMediationTest, InterstitialWithNoneReadyShowsNothingAndNeverCallsBack) {
  network_.SetInterstitialReady(false);
  network_.ShowInterstitial(Closed("i"));
  EXPECT_EQ(network_.OnShow(), AdOnShow::None);
  network_.Pump();
  // Becoming ready later must not revive the request: it was dropped, not queued.
  network_.SetInterstitialReady(true);
  network_.Pump();
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_TRUE(network_.Close().has_value());
}

TEST_F(AdMediationTest, RewardedWithNoneReadyShowsNothingAndEndsUnwatchedNextFrame) {
  network_.SetRewardedReady(false);
  network_.ShowRewardedVideo(Complete("r"));
  // Unlike an interstitial, a rewarded request with none ready still answers. It queues a false
  // result, which the first Pump delivers and the second must not repeat.
  EXPECT_EQ(network_.OnShow(), AdOnShow::None);
  EXPECT_THAT(calls_, IsEmpty());
  network_.Pump();
  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("r skipped"));
}

TEST_F(AdMediationTest, OneAdAtATime) {
  struct Case {
    const char* name;
    std::function<void()> show_first;
    AdOnShow on_show;
    std::function<std::optional<std::string>(AdMediation&)> end_first;
    const char* first_call;
  };
  const Case cases[] = {
      {"interstitial first", [this] { network_.ShowInterstitial(Closed("first")); },
       AdOnShow::Interstitial, [](AdMediation& n) { return n.Close(); }, "first closed"},
      {"rewarded first", [this] { network_.ShowRewardedVideo(Complete("first")); },
       AdOnShow::Rewarded, [](AdMediation& n) { return n.Finish(true); }, "first watched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run on the same network_, so the records are cleared. The network itself is idle
    // again because each pass ends its ad and pumps.
    calls_.clear();
    log_.clear();
    c.show_first();
    ASSERT_EQ(network_.OnShow(), c.on_show);
    EXPECT_FALSE(network_.IsInterstitialAvailable());
    EXPECT_FALSE(network_.IsRewardVideoAvailable());

    network_.ShowInterstitial(Closed("second"));
    network_.ShowRewardedVideo(Complete("second"));
    EXPECT_EQ(network_.OnShow(), c.on_show);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_THAT(log_[0], HasSubstr("ShowInterstitial while"));
    EXPECT_THAT(log_[1], HasSubstr("ShowRewardedVideo while"));

    EXPECT_FALSE(c.end_first(network_).has_value());
    network_.Pump();
    // A second Pump would bring out a callback that was queued late or twice.
    network_.Pump();
    EXPECT_THAT(calls_, ElementsAre(c.first_call));  // the ignored requests never call back
    EXPECT_TRUE(network_.IsInterstitialAvailable());
    EXPECT_TRUE(network_.IsRewardVideoAvailable());
  }
}

TEST_F(AdMediationTest, CallbacksRunExactlyOnceOnlyAfterPumpInTheOrderAdsEnded) {
  network_.ShowRewardedVideo(Complete("r1"));
  ASSERT_FALSE(network_.Finish(true).has_value());
  // Ending an ad frees the slot at once, so this one can show while the callback of r1 is still
  // waiting for Pump.
  network_.ShowInterstitial(Closed("i1"));
  ASSERT_FALSE(network_.Close().has_value());
  network_.ShowRewardedVideo(Complete("r2"));
  ASSERT_FALSE(network_.Finish(false).has_value());
  EXPECT_THAT(calls_, IsEmpty());

  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("r1 watched", "i1 closed", "r2 skipped"));
  network_.Pump();
  EXPECT_EQ(calls_.size(), 3u);
}

TEST_F(AdMediationTest, FinishPassesWhetherTheVideoWasWatched) {
  for (const bool completed : {true, false}) {
    std::vector<bool> results;
    // The callback holds a reference to a local vector, so Pump has to run it before this pass
    // ends.
    network_.ShowRewardedVideo([&results](bool watched) { results.push_back(watched); });
    ASSERT_FALSE(network_.Finish(completed).has_value());
    network_.Pump();
    EXPECT_THAT(results, ElementsAre(completed));
  }
}

TEST_F(AdMediationTest, CallbackMayShowAnotherAdWhoseCallbackWaitsForTheNextFrame) {
  network_.ShowInterstitial([this] {
    calls_.push_back("i closed");
    network_.ShowRewardedVideo([this](bool watched) {
      calls_.push_back(watched ? "r watched" : "r skipped");
      network_.ShowInterstitial(Closed("i2"));
      // This close happens inside Pump, while callbacks are being run. Its own callback must wait
      // for the next Pump, otherwise the check after the second Pump would find three entries
      // instead of two.
      EXPECT_FALSE(network_.Close().has_value());
    });
  });
  ASSERT_FALSE(network_.Close().has_value());

  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("i closed"));
  ASSERT_EQ(network_.OnShow(), AdOnShow::Rewarded);
  ASSERT_FALSE(network_.Finish(true).has_value());

  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("i closed", "r watched"));
  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("i closed", "r watched", "i2 closed"));
  EXPECT_EQ(network_.OnShow(), AdOnShow::None);
}

TEST_F(AdMediationTest, CloseAndFinishNeedTheirKindOnShow) {
  EXPECT_THAT(network_.Close().value_or(""), HasSubstr("no interstitial on show"));
  EXPECT_THAT(network_.Finish(true).value_or(""), HasSubstr("no rewarded video on show"));

  network_.ShowInterstitial(Closed("i"));
  // The wrong call is an error and leaves the ad on show, so that the right call can still end it.
  EXPECT_TRUE(network_.Finish(true).has_value());
  EXPECT_EQ(network_.OnShow(), AdOnShow::Interstitial);
  ASSERT_FALSE(network_.Close().has_value());
  EXPECT_TRUE(network_.Close().has_value());  // already closed

  network_.ShowRewardedVideo(Complete("r"));
  EXPECT_TRUE(network_.Close().has_value());
  EXPECT_EQ(network_.OnShow(), AdOnShow::Rewarded);
  ASSERT_FALSE(network_.Finish(false).has_value());
  EXPECT_TRUE(network_.Finish(false).has_value());

  network_.Pump();
  // One entry per ad: the failed and repeated calls queued nothing.
  EXPECT_THAT(calls_, ElementsAre("i closed", "r skipped"));
}

TEST_F(AdMediationTest, AdWithoutCallbackStillShowsAndEnds) {
  network_.ShowInterstitial(nullptr);
  ASSERT_FALSE(network_.Close().has_value());
  network_.ShowRewardedVideo(nullptr);
  ASSERT_FALSE(network_.Finish(true).has_value());
  // Pump has to cope with the missing callbacks, because calling an empty std::function throws.
  network_.Pump();
  EXPECT_EQ(network_.OnShow(), AdOnShow::None);
}

TEST_F(AdMediationTest, TimeOnShowDrivesTheCloseButtonAndTheCountdownButEndsNothing) {
  network_.Advance(10.0);  // nothing on show: no time gathered
  network_.ShowInterstitial(Closed("i"));
  EXPECT_EQ(network_.SecondsOnShow(), 0.0);
  network_.Advance(2.5);
  // A negative step is ignored: the total stays 2.5 and the 0.5 below makes it 3.0, where the
  // button appears. Had it been subtracted, the total would be 2.0 and the button still hidden.
  network_.Advance(-1.0);
  EXPECT_FALSE(network_.InterstitialCloseButtonShown());
  network_.Advance(0.5);
  EXPECT_TRUE(network_.InterstitialCloseButtonShown());
  network_.Advance(600.0);
  EXPECT_EQ(network_.OnShow(), AdOnShow::Interstitial);
  // No video is on show, so there is no countdown to read.
  EXPECT_EQ(network_.RewardedSecondsLeft(), 0.0);
  ASSERT_FALSE(network_.Close().has_value());
  // Closing resets the clock. Without that, the video below would start with 603 seconds already
  // counted and nothing left of its 5.
  EXPECT_EQ(network_.SecondsOnShow(), 0.0);

  network_.ShowRewardedVideo(Complete("r"));
  EXPECT_EQ(network_.RewardedSecondsLeft(), 5.0);
  network_.Advance(1.5);
  EXPECT_DOUBLE_EQ(network_.RewardedSecondsLeft(), 3.5);
  EXPECT_FALSE(network_.InterstitialCloseButtonShown());
  network_.Advance(60.0);
  // The count stops at 0 instead of going on to 5 - 61.5 = -56.5, and reaching 0 does not end the
  // video: that takes Finish.
  EXPECT_EQ(network_.RewardedSecondsLeft(), 0.0);
  EXPECT_EQ(network_.OnShow(), AdOnShow::Rewarded);
  network_.Pump();
  EXPECT_THAT(calls_, ElementsAre("i closed"));  // the video has not called back
}

TEST(AdOnShowName, AreTheDriversWords) {
  EXPECT_EQ(AdOnShowName(AdOnShow::None), "none");
  EXPECT_EQ(AdOnShowName(AdOnShow::Interstitial), "interstitial");
  EXPECT_EQ(AdOnShowName(AdOnShow::Rewarded), "rewarded");
}

}  // namespace
}  // namespace ads
