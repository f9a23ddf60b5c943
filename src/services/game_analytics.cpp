#include "services/game_analytics.h"

#include "platform/analytics/analytics_service.h"

void GameAnalytics::LogEvent(std::string_view eventName) {
  if (auto* service = engine().services().Get<analytics::AnalyticsService>()) service->LogEvent(eventName);
}

namespace {
const auto kGameAnalytics = engine::Register<GameAnalytics>("GameAnalytics").Method("LogEvent", &GameAnalytics::LogEvent);
}  // namespace
