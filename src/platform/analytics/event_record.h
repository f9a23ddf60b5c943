#pragma once
// One analytics event as the local event log keeps it: one JSON object a line,
//   {"time":"2026-12-23T14:05:01.123Z","session":"0123456789abcdef","name":"LevelFail","params":{...}}
// `params` is an object of what a designer needs to read the event (docs/analytics.md); lines
// written before params existed have none and read as an empty object.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/analytics/event_params.h"

namespace analytics {

struct EventRecord {
  std::string time;     // ISO 8601 UTC with milliseconds; empty when the line had none
  std::string session;  // the launch that logged it; empty when the line had none
  std::string name;
  EventParams params = EventParams::object();
};

}  // namespace analytics
