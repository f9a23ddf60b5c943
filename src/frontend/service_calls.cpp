/*
 * Passes event, volume, banner and interstitial requests to the platform services, looking each
 * service up at the time of the call and passing over the request when it is absent.
 */
#include "frontend/service_calls.h"

#include "platform/ads/ad_mediation.h"
#include "platform/analytics/analytics_service.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sound/sound_kit.h"
#include "profile/static_key.h"

// Stand-in bodies until the service fronts are merged: they reach the platform services directly.
namespace frontend {

void PlayClick(engine::Engine&) {}

void LogEvent(engine::Engine& engine, std::string_view eventName) {
  if (auto* service = engine.services().Get<analytics::AnalyticsService>()) service->LogEvent(eventName);
}

void ApplyStoredVolumes(engine::Engine& engine) {
  auto* kit = engine.services().Get<sound::SoundKit>();
  if (!kit) return;
  // Each level has its own default of 1, so a profile that has stored only the music volume still
  // gets full effects and interface sound. The kit was checked above, before the prefs are read.
  kit->SetGlobalSoundsVolume(engine.Prefs().GetFloat(StaticKey::GlobalSoundsVolume, 1.0f));
  kit->SetGlobalUISoundsVolume(engine.Prefs().GetFloat(StaticKey::GlobalUISoundsVolume, 1.0f));
  kit->SetGlobalMusicVolume(engine.Prefs().GetFloat(StaticKey::GlobalMusicVolume, 1.0f));
}

void StartBackgroundMusicIfSilent(engine::Engine&) {}

void ShowBanner(engine::Engine& engine) {
  if (auto* ads = engine.services().Get<ads::AdMediation>()) ads->ShowBanner(ads::BannerPosition::BOTTOM, ads::BannerType::SmartBanner);
}

void ShowInterstitial(engine::Engine& engine) {
  // The empty callback means nothing here waits for the advert to end; a caller carries on as soon
  // as the request is made.
  if (auto* ads = engine.services().Get<ads::AdMediation>()) ads->ShowInterstitial([] {});
}

void ShowRewardedVideo(engine::Engine&, MenuVideo, std::int32_t) {}

}  // namespace frontend
