/*
 * Forwards the menu's requests to the audio, analytics and ads fronts through their static
 * instances, which is why the engine parameters stay unnamed. Each function tests its instance
 * first and returns quietly when there is none, so callers need no checks of their own.
 */
#include "services/service_calls.h"

#include "platform/engine/engine.h"
#include "services/ads_manager.h"
#include "services/audio_clip_files.h"
#include "services/game_analytics.h"

namespace services {

void PlayClick(engine::Engine&) {
  if (AudioClipFiles::instance) AudioClipFiles::instance->PlayUIButtonSound();
}

void LogEvent(engine::Engine&, std::string_view eventName) {
  if (GameAnalytics::instance) GameAnalytics::instance->LogEvent(eventName);
}

void LogEvent(engine::Engine&, std::string_view eventName, const analytics::EventParams& params) {
  if (GameAnalytics::instance) GameAnalytics::instance->LogEvent(eventName, params);
}

void ApplyStoredVolumes(engine::Engine&) {
  if (AudioClipFiles::instance) AudioClipFiles::instance->SettingGlobalSoundAndMusicVolume();
}

// Safe to call on every menu start: PlayBackgroundMusic stops all music first, so calling it while
// the track plays would restart it.
void StartBackgroundMusicIfSilent(engine::Engine&) {
  AudioClipFiles* audio = AudioClipFiles::instance.get();
  // Music already playing (from the splash, or an earlier menu) goes on undisturbed.
  if (audio && !audio->bankgroundMusicFileAudio.playing()) audio->PlayBackgroundMusic();
}

void ShowBanner(engine::Engine&) {
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
}

void AskConsentAgain(engine::Engine&) {
  if (AdsManager::instance) AdsManager::instance->AskConsentAgain();
}

void ShowInterstitial(engine::Engine&, AdPlacement placement) {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial(placement);
}

// Maps each menu video to a reward type and a placement. For NoReward the amount is ignored and
// the front's rewardAmount keeps its earlier value.
void ShowRewardedVideo(engine::Engine&, MenuVideo video, std::int32_t amount) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  switch (video) {
    case MenuVideo::NoReward:
      ads->ShowRewardedVideo(RewardType::NoReward, AdPlacement::MenuExit);
      break;
    case MenuVideo::Cash:
      // The amount travels through this shared field, not as an argument, so it must be set before
      // the video is shown.
      ads->rewardAmount = amount;
      ads->ShowRewardedVideo(RewardType::Cash, AdPlacement::MenuCashVideo);
      break;
    case MenuVideo::Medal:
      ads->rewardAmount = amount;
      ads->ShowRewardedVideo(RewardType::Medal, AdPlacement::MenuMedalVideo);
      break;
  }
}

}  // namespace services
