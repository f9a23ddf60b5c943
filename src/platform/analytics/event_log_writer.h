#pragma once
// Appends whole lines to the local event log. Past a size limit the log rotates: the current file
// becomes events.1.jsonl, each older file moves one number up, and the oldest beyond the kept
// number is dropped, so the log never holds more than about limit x kept bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace analytics {

using LogSink = std::function<void(const std::string&)>;

// The event log's files inside the profile folder: "events.jsonl" is written, "events.1.jsonl" is
// the newest older file, "events.2.jsonl" the one before it, and so on.
inline constexpr std::string_view kCurrentEventLog = "events.jsonl";
inline constexpr std::uintmax_t kDefaultRollOverBytes = 2u * 1024u * 1024u;
// Files kept, the current one included.
inline constexpr int kDefaultKeptEventLogs = 5;

// File `age` of the log in `folder`: 0 is the current file, 1 the newest older one.
std::filesystem::path EventLogPath(const std::filesystem::path& folder, int age);

class EventLogWriter {
 public:
  // Nothing is opened until the first line; a missing folder is created then.
  // `kept_files` counts the current file; fewer than 2 is taken as 2.
  EventLogWriter(std::filesystem::path folder, std::uintmax_t roll_over_bytes, int kept_files, LogSink log);
  ~EventLogWriter();
  EventLogWriter(const EventLogWriter&) = delete;
  EventLogWriter& operator=(const EventLogWriter&) = delete;

  // Appends `line` (which must end in '\n') with one write, so a crash of the process loses none
  // of the lines already appended. No fsync: the kernel keeps them. False when it failed; the
  // first failure after a success writes one log line.
  bool Append(std::string_view line);

  std::filesystem::path CurrentPath() const;

 private:
  bool EnsureOpen();
  void RollOver();
  bool WriteAll(std::string_view bytes);
  void Close();
  void ReportFailure(const std::string& what);

  std::filesystem::path folder_;
  std::uintmax_t roll_over_bytes_;
  int kept_files_;
  LogSink log_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;  // bytes in the current file, kept here so no stat per event
  bool failing_ = false;     // a failure was reported and no write has succeeded since
  bool roll_over_failing_ = false;  // a failed rollover was reported and none has worked since
};

}  // namespace analytics
