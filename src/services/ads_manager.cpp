/*
 * Passes consent answers, banners, interstitials and rewarded videos to the ad network service,
 * and pays when a video completes. The service is looked up on each use and may be absent; the
 * clock and the consent panel are handled even then, and no ad shows. A rewarded request stores
 * its type on the manager, and the network's callback later pays by that type and by rewardAmount
 * as they stand at that moment. Both kinds of full-screen ad are reported to analytics after the
 * attempt, so the event can tell whether one appeared.
 */
#include "services/ads_manager.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "profile/game_economy.h"
#include "services/game_analytics.h"

namespace {

// Heals the rig's "FPS Player"; false when there is no player to heal (outside a level).
bool HealPlayer(engine::Engine& engine, float amount) {
  // A rig without vitals counts as no player, so both are tested before the heal.
  const auto rig = shooter::PlayerRig::Find(engine);
  if (!rig || !rig->vitals) return false;
  rig->vitals->Heal(amount, false);
  return true;
}

}  // namespace

std::string_view AdPlacementName(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::Other: return "other";
    case AdPlacement::MenuPlay: return "menu_play";
    case AdPlacement::MenuMoreGames: return "menu_more_games";
    case AdPlacement::MenuCashVideo: return "menu_cash_video";
    case AdPlacement::MenuMedalVideo: return "menu_medal_video";
    case AdPlacement::MenuExit: return "menu_exit";
    case AdPlacement::LevelPause: return "level_pause";
    case AdPlacement::LevelToMenu: return "level_to_menu";
    case AdPlacement::LevelRestart: return "level_restart";
    case AdPlacement::LevelNext: return "level_next";
    case AdPlacement::LevelHealthButton: return "level_health_button";
    case AdPlacement::LevelHealthVideo: return "level_health_video";
  }
  // Reached only by a number that is none of the enumerators, for instance one made by a cast.
  return "other";
}

ads::AdMediation* AdsManager::Network() const { return engine().services().Get<ads::AdMediation>(); }

void AdsManager::LogEvent(std::string_view eventName) const {
  if (GameAnalytics::instance) GameAnalytics::instance->LogEvent(eventName);
}

void AdsManager::LogAdEvent(std::string_view eventName, std::string_view adType, AdPlacement placement, bool shown,
                            const RewardType* reward) const {
  // Without a live analytics instance the event is dropped, not kept for later.
  if (!GameAnalytics::instance) return;
  analytics::EventParams params = {
      {"adType", adType}, {"placement", AdPlacementName(placement)}, {"shown", shown}};
  // Interstitials pass null here, so their event has no reward parameter at all.
  if (reward) params["reward"] = engine::EnumName(*reward);
  GameAnalytics::instance->LogEvent(eventName, params);
}

void AdsManager::SetConsentPanelShown(bool shown) const {
  if (engine::GameObject* panel = GDPR.get()) panel->SetActive(shown);
}

void AdsManager::OnFirstFrame() {
  // Stopped before the answer is looked up, so the clock already stands still if the panel has to
  // open. Each way out of the question must set the scale back to 1.
  engine().SetTimeScale(0);
  ads::AdMediation* network = Network();
  // With no network service there is no answer to read, so the panel opens just as it does for a
  // player who was never asked.
  if (network && network->UserConsentWasSet()) {
    network->Initialize();
    engine().SetTimeScale(1);
    SetConsentPanelShown(false);
    return;
  }
  // Not answered yet: the game waits for one of the panel's buttons.
  SetConsentPanelShown(true);
}

void AdsManager::Personal() { AnswerConsent(true, "Personal_Ads"); }

void AdsManager::Random() { AnswerConsent(false, "Random_Ads"); }

void AdsManager::AnswerConsent(bool personalised, std::string_view eventName) {
  if (ads::AdMediation* network = Network()) {
    // The answer goes in before Initialize, so the network starts with the choice already made.
    // When the question is reopened from the settings, Initialize is called again in the same run.
    network->SetUserConsent(personalised);
    network->Initialize();
  }
  engine().SetTimeScale(1);
  SetConsentPanelShown(false);
  LogEvent(eventName);
  // Runs last, so a screen that calls ConsentOnRecord from its redraw asks after the answer was
  // handed over.
  consentRedraw_();
}

void AdsManager::GDPR_Cancle() {
  engine().SetTimeScale(1);
  // Starts the network without SetUserConsent, so an answer given earlier is not touched here.
  // Unlike the two answers, closing logs no event.
  if (ads::AdMediation* network = Network()) network->Initialize();
  SetConsentPanelShown(false);
  consentRedraw_();
}

void AdsManager::AskConsentAgain() {
  // The scale in force before is not remembered: whichever button closes the panel sets it to 1.
  engine().SetTimeScale(0);
  SetConsentPanelShown(true);
}

AdsManager::ConsentAnswer AdsManager::ConsentOnRecord() const {
  const ads::AdMediation* network = Network();
  // Three states come from an optional flag: empty is not answered, true is personalised, false is
  // non-personalised. A missing network also gives the empty one.
  const std::optional<bool> personalised = network ? network->UserConsentPersonalised() : std::nullopt;
  if (!personalised) return ConsentAnswer::NotAnswered;
  return *personalised ? ConsentAnswer::Personalised : ConsentAnswer::NonPersonalised;
}

void AdsManager::SetConsentRedraw(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw) {
  consentRedraw_.Set(owner, std::move(redraw));
}

void AdsManager::ShowBanner() {
  if (ads::AdMediation* network = Network()) network->ShowBanner(ads::BannerPosition::BOTTOM, ads::BannerType::SmartBanner);
}

void AdsManager::HideBanner() {
  if (ads::AdMediation* network = Network()) network->HideBanner();
}

void AdsManager::ShowInterstitial() { ShowInterstitial(AdPlacement::Other); }

void AdsManager::ShowInterstitial(AdPlacement placement) {
  bool shown = false;
  if (ads::AdMediation* network = Network()) {
    // Shown means that this call put the ad up. If an interstitial was already showing, before is
    // true and shown stays false, although OnShow reports Interstitial both times.
    const bool before = network->OnShow() == ads::AdOnShow::Interstitial;
    network->ShowInterstitial([self = SelfRef<AdsManager>()] {
      if (AdsManager* manager = self.get()) manager->InterstitialClosed();
    });
    shown = !before && network->OnShow() == ads::AdOnShow::Interstitial;
  }
  LogAdEvent("Show_Interstitial", "interstitial", placement, shown, nullptr);
}

void AdsManager::InterstitialClosed() { engine().Log("Interstitial closed -> Resume Game "); }

void AdsManager::ShowRewardedVideo(RewardType rType) { ShowRewardedVideo(rType, AdPlacement::Other); }

void AdsManager::ShowRewardedVideo(RewardType rType, AdPlacement placement) {
  // Set before the availability test, so a request with no video ready replaces the type too. The
  // payment follows the latest request, not the one that opened the video.
  currentRewardType = rType;
  ads::AdMediation* network = Network();
  bool shown = false;
  // The video is asked for only when one is ready; otherwise no callback is registered and shown
  // stays false.
  if (network && network->IsRewardVideoAvailable()) {
    const bool before = network->OnShow() == ads::AdOnShow::Rewarded;
    network->ShowRewardedVideo([self = SelfRef<AdsManager>()](bool completed) {
      if (AdsManager* manager = self.get()) manager->onRewardedVideoFinished(completed);
    });
    shown = !before && network->OnShow() == ads::AdOnShow::Rewarded;
  }
  LogAdEvent("Show_RewardedVideo", "rewarded", placement, shown, &rType);
}

void AdsManager::SetMenuHeaderRedraw(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw) {
  menuHeaderRedraw_.Set(owner, std::move(redraw));
}

bool AdsManager::CheckRewardedVideoAvaliable() const {
  const ads::AdMediation* network = Network();
  return network && network->IsRewardVideoAvailable();
}

void AdsManager::onRewardedVideoFinished(bool completed) {
  // Leaves currentRewardType and rewardAmount as they were, so a skipped video changes nothing.
  if (!completed) return;
  switch (currentRewardType) {
    case RewardType::HealthPack:
      // The result is not used: with no player to heal, the completed video pays nothing.
      HealPlayer(engine(), kHealthPackHeal);
      break;
    case RewardType::Medal:
      // The amount is read now, not at the request, so it has to keep its value while the video
      // plays.
      if (GameEconomy::instance) GameEconomy::instance->AddMedal(rewardAmount);
      break;
    case RewardType::Cash:
      // Paid before the redraw, so the header reads the new balance: 100 cash and an amount of 25
      // show as 125.
      if (GameEconomy::instance) GameEconomy::instance->AddCash(rewardAmount);
      menuHeaderRedraw_();
      engine().Log("Cash Add . . . .");
      break;
    // These types complete without any payment. Naming them in place of a default lets a compiler
    // warn when a new enumerator has no case.
    case RewardType::NoReward:
    case RewardType::Free:
    case RewardType::Gun:
    case RewardType::Level:
      break;
  }
}

namespace {
// Scene data and automation use these strings, so renaming an enumerator must leave its string
// alone.
const auto kRewardType = engine::RegisterEnum<RewardType>()
                             .Value("NoReward", RewardType::NoReward)
                             .Value("HealthPack", RewardType::HealthPack)
                             .Value("Free", RewardType::Free)
                             .Value("Cash", RewardType::Cash)
                             .Value("Medal", RewardType::Medal)
                             .Value("Gun", RewardType::Gun)
                             .Value("Level", RewardType::Level);

const auto kAdsManager = engine::Register<AdsManager>("AdsManager");
}  // namespace
