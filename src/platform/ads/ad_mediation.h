#pragma once
// The ad network the game talks to: a local simulation of consent, banner, interstitials and
// rewarded videos. Headless nothing ends by itself; the automation driver (or a window's buttons)
// closes and finishes ads, and the engine pumps the callbacks once per frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace ads {

using LogSink = std::function<void(const std::string&)>;

enum class BannerPosition : std::int32_t { TOP = 0, BOTTOM = 1 };
enum class BannerType : std::int32_t { Banner = 0, SmartBanner = 1 };

struct BannerPlacement {
  BannerPosition position;
  BannerType type;
};

enum class AdOnShow { None, Interstitial, Rewarded };
// "none", "interstitial", "rewarded": the driver's words.
std::string_view AdOnShowName(AdOnShow ad);

// The network's own record of the player's answer in the preference store.
inline constexpr std::string_view kUserConsentKey = "UserConsent";
inline constexpr std::int32_t kConsentPersonalised = 1;
inline constexpr std::int32_t kConsentNonPersonalised = 2;

class AdMediation {
 public:
  // What a renderer needs to draw an ad on show.
  static constexpr double kInterstitialCloseButtonDelay = 3.0;
  static constexpr double kRewardedVideoLength = 5.0;

  // `store` must outlive this object.
  AdMediation(prefs::PrefStore& store, LogSink log);

  // --- Consent
  // True once an answer was recorded on this device, in this run or an earlier one.
  bool UserConsentWasSet() const;
  // True: personalised ads; false: non-personalised. Written to the store at once.
  void SetUserConsent(bool accept);
  // The answer on record: true personalised, false non-personalised, nothing before an answer.
  std::optional<bool> UserConsentPersonalised() const;

  // --- Set-up; every ad request before it is ignored with one log line
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  // --- Requests of the game
  void ShowBanner(BannerPosition position, BannerType type);
  void HideBanner();
  // Shows an interstitial when one is ready; `closed` runs once, in the frame after it closes.
  // Nothing ready: nothing is shown and `closed` never runs. While an ad is on show a show
  // request is ignored with one log line and its callback never runs.
  void ShowInterstitial(std::function<void()> closed);
  bool IsRewardVideoAvailable() const;
  // Shows a rewarded video; `complete` runs once, in the frame after it ends, with true only when
  // watched to the end. Nothing ready: nothing is shown and `complete(false)` runs next frame.
  // While an ad is on show the request is ignored with one log line and `complete` never runs.
  void ShowRewardedVideo(std::function<void(bool)> complete);

  // --- The simulated network (both ready at start)
  void SetInterstitialReady(bool ready) { interstitial_ready_ = ready; }
  void SetRewardedReady(bool ready) { rewarded_ready_ = ready; }
  bool InterstitialReady() const { return interstitial_ready_; }
  bool RewardedReady() const { return rewarded_ready_; }
  bool IsInterstitialAvailable() const;
  // End the ad on show; an error message when no ad of that kind is on show.
  [[nodiscard]] std::optional<std::string> Close();
  [[nodiscard]] std::optional<std::string> Finish(bool completed);

  // --- Per frame, on the main thread
  // Runs the callbacks of ads that ended before this frame, in the order they ended. Called first
  // in the frame's update; ads ended by these callbacks call back in the next frame.
  void Pump();
  // Adds real (unscaled) time to the ad on show.
  void Advance(double real_seconds);

  // --- Read-outs
  bool BannerShown() const { return banner_.has_value(); }
  std::optional<BannerPlacement> ShownBanner() const { return banner_; }
  AdOnShow OnShow() const { return on_show_; }
  double SecondsOnShow() const { return seconds_on_show_; }
  bool InterstitialCloseButtonShown() const;
  // The countdown of the rewarded video on show, 0 when none is.
  double RewardedSecondsLeft() const;

 private:
  // True when the request may go on; else one log line and the request is dropped.
  bool RequireInitialized(std::string_view request);
  bool RequireNothingOnShow(std::string_view request);
  void StartShowing(AdOnShow ad);

  prefs::PrefStore& store_;
  LogSink log_;
  bool initialized_ = false;
  bool interstitial_ready_ = true;
  bool rewarded_ready_ = true;
  std::optional<BannerPlacement> banner_;

  AdOnShow on_show_ = AdOnShow::None;
  double seconds_on_show_ = 0.0;
  std::function<void()> interstitial_closed_;
  std::function<void(bool)> rewarded_complete_;

  std::vector<std::function<void()>> due_callbacks_;  // delivered by the next Pump
};

}  // namespace ads
