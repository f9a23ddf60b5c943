#pragma once
// The game's one front to the ad network: the consent question at start, the menu banner,
// interstitials at fixed points of the flow and rewarded videos that pay by type. A persistent
// single instance; everyone else calls it, never the network.
//
//   if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
//
// The network's callbacks run in a later frame and reach the manager through a reference that
// reads empty once it is gone, so a late callback does nothing.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/owned_hook.h"
#include "profile/single_instance.h"

namespace ads {
class AdMediation;
}

// What a completed rewarded video pays; registered under these names for scene data and automation.
enum class RewardType : std::int32_t {
  NoReward = 0,    // a video as a plain ad
  HealthPack = 1,  // heals the player by 80 in a level
  Free = 2,
  Cash = 3,        // rewardAmount cash, then the menu header is redrawn (the menu's hook)
  Medal = 4,       // rewardAmount medals
  Gun = 5,
  Level = 6,
};

// Where in the game an ad was asked for; told with its analytics event so a designer can weigh
// each spot. `Other` is a request by name (a scene binding, the automation driver).
enum class AdPlacement : std::int32_t {
  Other,
  MenuPlay,           // the menu's Play button, before the story scene loads
  MenuMoreGames,      // the menu's more-games ad button
  MenuCashVideo,      // the menu's cash video button
  MenuMedalVideo,     // the menu's medal video button
  MenuExit,           // the exit question
  LevelPause,         // pausing a level
  LevelToMenu,        // leaving a level for the menu
  LevelRestart,       // restarting a level
  LevelNext,          // going on to the next level
  LevelHealthButton,  // the level's health button with no pack in stock
  LevelHealthVideo,   // the level's health video button
};
// "other", "menu_play", ..., "level_health_video": the words of the analytics params.
std::string_view AdPlacementName(AdPlacement placement);

class AdsManager : public PersistentSingleInstance<AdsManager> {
  REFLECTED_TYPE(AdsManager)
 public:
  static constexpr float kHealthPackHeal = 80;

  // Cash or medals paid by the next completed Cash or Medal video; the menu sets it per request.
  REFLECTED_FIELD(std::int32_t, rewardAmount) = 25;
  // The type of the last rewarded video requested; decides the payment when a video completes.
  REFLECTED_FIELD(RewardType, currentRewardType) = RewardType::Free;
  // The consent panel, whose three buttons are bound to Personal, Random and GDPR_Cancle.
  REFLECTED_FIELD(engine::ObjectHandle, GDPR);

  // --- The consent panel's answers
  REFLECTED_METHOD(void, Personal, ());     // personalised ads, recorded
  REFLECTED_METHOD(void, Random, ());       // non-personalised ads, recorded
  REFLECTED_METHOD(void, GDPR_Cancle, ());  // closed without an answer: nothing recorded, asked again next start

  // --- The question again, from the settings: the panel opens and the game clock stands still
  // --- until one of its buttons is pressed, exactly as at the first start. An answer replaces
  // --- the one on record; closing it keeps that one.
  REFLECTED_METHOD(void, AskConsentAgain, ());
  enum class ConsentAnswer { NotAnswered, Personalised, NonPersonalised };
  ConsentAnswer ConsentOnRecord() const;
  // Run after every press of the panel's buttons while `owner` lives (the settings screen shows
  // the answer on record).
  void SetConsentRedraw(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw);

  // --- Requests of the game
  REFLECTED_METHOD(void, ShowBanner, ());  // bottom, smart banner
  REFLECTED_METHOD(void, HideBanner, ());
  // Logs "Show_Interstitial" whether or not one was ready, with the placement and whether it showed.
  REFLECTED_METHOD(void, ShowInterstitial, ());
  void ShowInterstitial(AdPlacement placement);
  // Remembers `rType`, shows a video when one is ready, and logs "Show_RewardedVideo" either way,
  // with the reward, the placement and whether it showed.
  REFLECTED_METHOD(void, ShowRewardedVideo, (RewardType rType));
  void ShowRewardedVideo(RewardType rType, AdPlacement placement);
  REFLECTED_METHOD(bool, CheckRewardedVideoAvaliable, () const);

  // The menu header's renderer, run after a cash video paid. The menu registers it (this layer
  // does not know the front end's screens); while `owner` is gone, nothing is redrawn.
  void SetMenuHeaderRedraw(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw);

  // --- The network's callbacks
  // Pays by currentRewardType when `completed`; nothing for a skipped or failed video.
  REFLECTED_METHOD(void, onRewardedVideoFinished, (bool completed));
  REFLECTED_METHOD(void, InterstitialClosed, ());

 protected:
  // The consent step: the game clock stands at 0 until the question is settled for this run.
  void OnFirstFrame() override;

 private:
  // Either consent answer: the network learns it and starts, the clock runs again, the panel goes.
  void AnswerConsent(bool personalised, std::string_view eventName);
  ads::AdMediation* Network() const;
  void SetConsentPanelShown(bool shown) const;
  void LogEvent(std::string_view eventName) const;
  void LogAdEvent(std::string_view eventName, std::string_view adType, AdPlacement placement, bool shown,
                  const RewardType* reward) const;

  engine::OwnedHook<> menuHeaderRedraw_;
  engine::OwnedHook<> consentRedraw_;
};
