#pragma once
// Appends whole lines to the local event log, rolling over to one older file past a size limit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace analytics {

using LogSink = std::function<void(const std::string&)>;

// The event log's file names inside the profile folder.
inline constexpr std::string_view kCurrentEventLog = "events.jsonl";
inline constexpr std::string_view kOlderEventLog = "events.1.jsonl";
inline constexpr std::uintmax_t kDefaultRollOverBytes = 10u * 1024u * 1024u;

class EventLogWriter {
 public:
  // Nothing is opened until the first line; a missing folder is created then.
  EventLogWriter(std::filesystem::path folder, std::uintmax_t roll_over_bytes, LogSink log);
  ~EventLogWriter();
  EventLogWriter(const EventLogWriter&) = delete;
  EventLogWriter& operator=(const EventLogWriter&) = delete;

  // Appends `line` (which must end in '\n') with one write, so a crash of the process loses none
  // of the lines already appended. No fsync: the kernel keeps them. False when it failed; the
  // first failure after a success writes one log line.
  bool Append(std::string_view line);

  std::filesystem::path CurrentPath() const;
  std::filesystem::path OlderPath() const;

 private:
  bool EnsureOpen();
  void RollOver();
  bool WriteAll(std::string_view bytes);
  void Close();
  void ReportFailure(const std::string& what);

  std::filesystem::path folder_;
  std::uintmax_t roll_over_bytes_;
  LogSink log_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;  // bytes in the current file, kept here so no stat per event
  bool failing_ = false;     // a failure was reported and no write has succeeded since
  bool roll_over_failing_ = false;  // a failed rollover was reported and none has worked since
};

}  // namespace analytics
