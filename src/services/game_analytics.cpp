#include "services/game_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_service.h"

void GameAnalytics::LogEvent(std::string_view eventName) { LogEvent(eventName, analytics::EventParams::object()); }

void GameAnalytics::LogEvent(std::string_view eventName, const analytics::EventParams& params) {
  if (auto* service = engine().services().Get<analytics::AnalyticsService>()) service->LogEvent(eventName, params);
}

namespace {
// Scene data and the driver call the front by name with the name alone.
const auto kGameAnalytics = engine::Register<GameAnalytics>("GameAnalytics");
}  // namespace
