#pragma once
// Line by line through a file anything may have touched, in bounded memory: the event log and
// replays read their lines this way.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace platform {

// Reads one line into `line`, without its line end. A line longer than `max_bytes` is read on to
// its end without being kept: `line` is left empty and `too_long` set. False at the end of input.
bool ReadLineAtMost(std::istream& in, std::string& line, std::size_t max_bytes, bool& too_long);

}  // namespace platform
