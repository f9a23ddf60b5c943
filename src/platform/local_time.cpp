/*
 * Reads the clock and formats Unix seconds in the machine's time zone; zero, negative or
 * unconvertible times become a fixed phrase instead of a date.
 */
#include "platform/local_time.h"

#include <ctime>

namespace platform {

std::string LocalTimeText(std::int64_t unix_seconds) {
  if (unix_seconds <= 0) return "an unknown time";
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "an unknown time";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace platform
