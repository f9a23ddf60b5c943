#pragma once
// The one front through which the game sends its analytics events: a persistent single instance
// that hands each event name, with what the caller knows about it, to the platform's analytics
// service and returns. It keeps nothing.
//
//   if (GameAnalytics::instance) GameAnalytics::instance->LogEvent("Loading");
//   GameAnalytics::instance->LogEvent("LevelFail", {{"cause", "time_out"}, ...});
#include <string_view>

#include "platform/analytics/event_params.h"
#include "profile/single_instance.h"

class GameAnalytics : public PersistentSingleInstance<GameAnalytics> {
  REFLECTED_TYPE(GameAnalytics)
 public:
  // Passes the name on unchanged: no check, queue, count or buffer. Without an analytics service
  // (a test or a tool that provides none) nothing happens.
  REFLECTED_METHOD(void, LogEvent, (std::string_view eventName));
  // The same, with the event's params (an object; docs/analytics.md lists them per event).
  void LogEvent(std::string_view eventName, const analytics::EventParams& params);
};
