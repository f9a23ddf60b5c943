#pragma once
// The analytics service: records each event, with the time, this launch's session id and its
// params, in the local event log of the profile folder, and keeps this run's names in memory.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/event_log_writer.h"
#include "platform/analytics/event_params.h"

namespace analytics {

struct EventRecord;

using Clock = std::function<std::chrono::system_clock::time_point()>;
// Hears every event as it is recorded (the automation driver's timeline).
using EventListener = std::function<void(const EventRecord& record)>;

class AnalyticsService {
 public:
  // `clock` and `session_id` are there for tests; a launch takes the defaults.
  AnalyticsService(std::filesystem::path profile_folder, LogSink log,
                   std::uintmax_t roll_over_bytes = kDefaultRollOverBytes,
                   Clock clock = std::chrono::system_clock::now,
                   std::string session_id = NewSessionId(), int kept_files = kDefaultKeptEventLogs);

  // Records one event. Never fails towards the caller: an I/O failure writes one log line and the
  // name is still kept in memory. `params` must be an object; anything else is recorded as an
  // empty one, with one log line per event name.
  void LogEvent(std::string_view name);  // with no params
  void LogEvent(std::string_view name, const EventParams& params);

  void AddListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

  // Every name logged by this service, in order.
  const std::vector<std::string>& Events() const { return events_; }
  const std::string& SessionId() const { return session_id_; }

  // 16 random hex digits.
  static std::string NewSessionId();
  // 1 to 40 letters, digits or underscores, starting with a letter.
  static bool IsWellFormedName(std::string_view name);
  // ISO 8601 UTC with milliseconds: "2026-12-23T14:05:01.123Z".
  static std::string FormatUtc(std::chrono::system_clock::time_point time);

 private:
  void WarnOnce(std::string_view name, const std::string& problem);

  LogSink log_;
  Clock clock_;
  std::string session_id_;
  EventLogWriter writer_;
  std::vector<std::string> events_;
  std::vector<EventListener> listeners_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace analytics
