/*
 * Simulates an ad network as a small state machine: at most one full-screen ad is on show, with a
 * timer and a callback kept for its end. A show request passes the checks, stores its callback and
 * starts the timer; Close or Finish then ends the ad and queues the callback. Pump delivers the
 * queue later, so game code never runs inside the call that ended the ad. The banner is kept apart
 * and doesn't block the other ads.
 */
#include "platform/ads/ad_mediation.h"

#include <cmath>
#include <utility>

namespace ads {

std::string_view AdOnShowName(AdOnShow ad) {
  switch (ad) {
    case AdOnShow::Interstitial: return "interstitial";
    case AdOnShow::Rewarded: return "rewarded";
    case AdOnShow::None: break;
  }
  return "none";
}

AdMediation::AdMediation(prefs::PrefStore& store, LogSink log) : store_(store), log_(std::move(log)) {}

bool AdMediation::UserConsentWasSet() const { return UserConsentPersonalised().has_value(); }

std::optional<bool> AdMediation::UserConsentPersonalised() const {
  // A missing key reads as 0, which like any other unknown number counts as no answer yet.
  switch (store_.GetInt(kUserConsentKey, 0)) {
    case kConsentPersonalised: return true;
    case kConsentNonPersonalised: return false;
    default: return std::nullopt;
  }
}

void AdMediation::SetUserConsent(bool accept) {
  store_.SetInt(kUserConsentKey, accept ? kConsentPersonalised : kConsentNonPersonalised);
}

void AdMediation::Initialize() { initialized_ = true; }

void AdMediation::ShowBanner(BannerPosition position, BannerType type) {
  if (!RequireInitialized("ShowBanner")) return;
  // A second request replaces the placement, so there is one banner at most.
  banner_ = BannerPlacement{position, type};
}

// Hiding asks nothing of the network, so it works before Initialize too.
void AdMediation::HideBanner() { banner_.reset(); }

bool AdMediation::IsInterstitialAvailable() const {
  return initialized_ && interstitial_ready_ && on_show_ == AdOnShow::None;
}

bool AdMediation::IsRewardVideoAvailable() const {
  return initialized_ && rewarded_ready_ && on_show_ == AdOnShow::None;
}

void AdMediation::ShowInterstitial(std::function<void()> closed) {
  // The checks stop at the first failure, so a refused request logs one line, not two.
  if (!RequireInitialized("ShowInterstitial") || !RequireNothingOnShow("ShowInterstitial")) return;
  if (!interstitial_ready_) return;
  interstitial_closed_ = std::move(closed);
  StartShowing(AdOnShow::Interstitial);
}

void AdMediation::ShowRewardedVideo(std::function<void(bool)> complete) {
  if (!RequireInitialized("ShowRewardedVideo") || !RequireNothingOnShow("ShowRewardedVideo")) return;
  if (!rewarded_ready_) {
    // A video that could not play ends unwatched, so a caller waiting on it is always answered.
    if (complete) due_callbacks_.push_back([complete = std::move(complete)] { complete(false); });
    return;
  }
  rewarded_complete_ = std::move(complete);
  StartShowing(AdOnShow::Rewarded);
}

std::optional<std::string> AdMediation::Close() {
  if (on_show_ != AdOnShow::Interstitial) {
    return std::string("no interstitial on show (on show: ") + std::string(AdOnShowName(on_show_)) + ")";
  }
  // The exchange leaves the member empty, so this callback can't run again when a later ad closes.
  if (interstitial_closed_) due_callbacks_.push_back(std::exchange(interstitial_closed_, nullptr));
  on_show_ = AdOnShow::None;
  seconds_on_show_ = 0.0;
  return std::nullopt;
}

std::optional<std::string> AdMediation::Finish(bool completed) {
  if (on_show_ != AdOnShow::Rewarded) {
    return std::string("no rewarded video on show (on show: ") + std::string(AdOnShowName(on_show_)) + ")";
  }
  if (rewarded_complete_) {
    // The outcome is captured now, because the callback runs only at the next Pump.
    due_callbacks_.push_back(
        [complete = std::exchange(rewarded_complete_, nullptr), completed] { complete(completed); });
  }
  on_show_ = AdOnShow::None;
  seconds_on_show_ = 0.0;
  return std::nullopt;
}

void AdMediation::Pump() {
  // Taken out first: a callback may show and end another ad, whose callback is for the next frame.
  std::vector<std::function<void()>> due = std::exchange(due_callbacks_, {});
  for (auto& callback : due) callback();
}

void AdMediation::Advance(double real_seconds) {
  // A NaN added once would stay in the total for good, and a negative step would turn the
  // countdown back, so both are dropped.
  if (on_show_ == AdOnShow::None || !std::isfinite(real_seconds) || real_seconds <= 0.0) return;
  seconds_on_show_ += real_seconds;
}

bool AdMediation::InterstitialCloseButtonShown() const {
  return on_show_ == AdOnShow::Interstitial && seconds_on_show_ >= kInterstitialCloseButtonDelay;
}

double AdMediation::RewardedSecondsLeft() const {
  if (on_show_ != AdOnShow::Rewarded) return 0.0;
  // After 1.5 seconds of the 5, 3.5 are left. At 0 the video is still on show until Finish is
  // called.
  return seconds_on_show_ >= kRewardedVideoLength ? 0.0 : kRewardedVideoLength - seconds_on_show_;
}

bool AdMediation::RequireInitialized(std::string_view request) {
  if (initialized_) return true;
  if (log_) log_("AdMediation: " + std::string(request) + " before Initialize; ignored");
  return false;
}

bool AdMediation::RequireNothingOnShow(std::string_view request) {
  if (on_show_ == AdOnShow::None) return true;
  const char* what = on_show_ == AdOnShow::Interstitial ? "an interstitial" : "a rewarded video";
  if (log_) log_("AdMediation: " + std::string(request) + " while " + what + " is on show; ignored");
  return false;
}

// Resetting the timer here makes each ad count its close-button delay or countdown from its own
// start.
void AdMediation::StartShowing(AdOnShow ad) {
  on_show_ = ad;
  seconds_on_show_ = 0.0;
}

}  // namespace ads
