#pragma once
// Reads the kept files of the local event log, oldest first, one record a line. A damaged line
// (torn by a crash, edited, not an event) is skipped and counted; it never stops the reading.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/analytics/event_record.h"

namespace analytics {

// A line longer than this is damaged: nothing the game writes comes near it.
inline constexpr std::size_t kMaxEventLineBytes = 64 * 1024;

struct EventLogReading {
  long long records = 0;
  long long skipped = 0;               // damaged lines
  std::vector<std::string> failures;   // files that could not be read, one message each
  bool folder_missing = false;
};

// The log's files in `folder` that exist, oldest first: events.N.jsonl down to events.1.jsonl,
// then events.jsonl. Older files beyond the kept number (left by another setting) are read too.
std::vector<std::filesystem::path> EventLogFiles(const std::filesystem::path& folder);

// The record of one line; false for a damaged one. A line needs a string "name"; "time" and
// "session" are strings when present, "params" an object when present.
bool ParseEventLine(const std::string& line, EventRecord* record);

// Calls `each` for every good record of the log in `folder`, in the order they were written.
EventLogReading ReadEventLog(const std::filesystem::path& folder, const std::function<void(const EventRecord&)>& each);

// What every events tool says on `err` after reading: the damaged lines in one line, then each
// file that could not be read. The exit status: 1 when the folder or a file could not be read.
int ReportReading(const EventLogReading& reading, const std::filesystem::path& folder, std::ostream& err);

}  // namespace analytics
