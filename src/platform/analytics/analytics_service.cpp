/*
 * Turns each event into one JSON line for the file writer and then hands the same record to the
 * listeners. LogEvent keeps the name in memory before it writes, so that list does not depend on
 * the disk. An ill-formed name or params of the wrong type are reported through the log sink, and
 * the event is still recorded. The session id is fixed at construction, while the clock is asked
 * once per event.
 */
#include "platform/analytics/analytics_service.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/analytics/event_record.h"

namespace analytics {
namespace {

using Json = nlohmann::json;

// Names come from game code and may hold any bytes; invalid UTF-8 is replaced, never thrown on.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Plain ranges do not depend on the locale and accept negative chars, which std::isalpha does not.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The writer gets a copy of log_, not of the parameter, which has been moved from by then. This
// relies on log_ being declared before writer_.
AnalyticsService::AnalyticsService(std::filesystem::path profile_folder, LogSink log,
                                   std::uintmax_t roll_over_bytes, Clock clock,
                                   std::string session_id, int kept_files)
    : log_(std::move(log)),
      clock_(std::move(clock)),
      session_id_(std::move(session_id)),
      writer_(std::move(profile_folder), roll_over_bytes, kept_files, log_) {}

void AnalyticsService::LogEvent(std::string_view name) { LogEvent(name, EventParams::object()); }

void AnalyticsService::LogEvent(std::string_view name, const EventParams& params) {
  events_.emplace_back(name);
  if (!IsWellFormedName(name))
    WarnOnce(name, " is not 1 to 40 letters, digits or underscores starting with a letter; recorded as given");
  EventRecord record{FormatUtc(clock_()), session_id_, std::string(name), params};
  if (!record.params.is_object()) {
    WarnOnce(name, " came with params that are not an object; recorded with none");
    record.params = EventParams::object();
  }
  // In the order people read it; the tools do not mind the order.
  const nlohmann::ordered_json line = {
      {"time", record.time}, {"session", record.session}, {"name", record.name}, {"params", record.params}};
  // The result of Append is not used: listeners hear the event even when the write failed.
  writer_.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  // A listener must not add listeners from inside its call, since growing the vector would
  // invalidate this loop.
  for (const auto& listener : listeners_) listener(record);
}

void AnalyticsService::WarnOnce(std::string_view name, const std::string& problem) {
  // The problem is part of the key, so a name that is ill-formed and also comes with bad params
  // gets one log line for each.
  const std::string key = std::string(name) + '\0' + problem;
  if (warned_.contains(key)) return;
  warned_.insert(key);
  // Quoted as JSON so a name with a line break still makes one log line.
  if (log_) log_("Analytics: event name " + Dump(Json(std::string(name))) + problem);
}

std::string AnalyticsService::NewSessionId() {
  std::random_device device;
  // One draw fills the high 32 bits and the other the low ones: 1 and 2 give "0000000100000002".
  const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

bool AnalyticsService::IsWellFormedName(std::string_view name) {
  // The empty test must come before front(). The size counts bytes.
  if (name.empty() || name.size() > 40 || !IsAsciiLetter(name.front())) return false;
  for (char c : name) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

std::string AnalyticsService::FormatUtc(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor rounds down also before 1970, so the time of day is never negative: -1 ms becomes day -1
  // plus 86399999 ms, printed as 1969-12-31T23:59:59.999Z.
  const auto millis = floor<milliseconds>(time);
  const auto day = floor<days>(millis);
  const year_month_day date{day};
  const hh_mm_ss clock_time{millis - day};
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock_time.hours().count()),
                static_cast<int>(clock_time.minutes().count()),
                static_cast<int>(clock_time.seconds().count()),
                static_cast<int>(clock_time.subseconds().count()));
  return text;
}

}  // namespace analytics
