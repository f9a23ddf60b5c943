#pragma once
// The menu's calls into the service fronts (audio, ads, analytics), in one place. Each call
// does nothing when its front is not registered, so a menu scene opened without them (a tool,
// a test) still works.
#include <cstdint>
#include <string_view>

#include "platform/analytics/event_params.h"
#include "services/ads_manager.h"

namespace engine {
class Engine;
}

namespace services {

void PlayClick(engine::Engine& engine);
void LogEvent(engine::Engine& engine, std::string_view eventName);
void LogEvent(engine::Engine& engine, std::string_view eventName, const analytics::EventParams& params);

void ApplyStoredVolumes(engine::Engine& engine);
// Starts the menu music unless the background track is playing already.
void StartBackgroundMusicIfSilent(engine::Engine& engine);

void ShowBanner(engine::Engine& engine);
void AskConsentAgain(engine::Engine& engine);
void ShowInterstitial(engine::Engine& engine, AdPlacement placement);

// The menu's rewarded videos: one that pays nothing (the exit screen) and the two that pay an
// amount of cash or medals when watched to the end.
enum class MenuVideo { NoReward, Cash, Medal };
void ShowRewardedVideo(engine::Engine& engine, MenuVideo video, std::int32_t amount = 0);

}  // namespace services
