#pragma once
// Times shown to people: the machine's local time, to the minute.
#include <cstdint>
#include <string>

namespace platform {

// "2025-06-01 14:03" for Unix seconds; "an unknown time" for 0.
std::string LocalTimeText(std::int64_t unix_seconds);
// The time now, in Unix seconds.
std::int64_t UnixNow();

}  // namespace platform
