/*
 * Reads the kept log files back into records and feeds them one by one to a callback.
 * EventLogFiles settles the order, ReadEventLog goes through each file, and ParseEventLine decides
 * whether a line is a record. Damage stays local: a bad line adds to a count, an unreadable file
 * to a list, and reading goes on with the next. ReportReading turns that tally into messages and
 * an exit status.
 */
#include "platform/analytics/event_log_reader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <ostream>
#include <system_error>

#include "platform/analytics/event_log_writer.h"
#include "platform/line_reader.h"

namespace analytics {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// N of "events.N.jsonl" (N a decimal without sign or leading zero), or 0.
int OlderFileAge(const std::string& file_name) {
  constexpr std::string_view prefix = "events.", suffix = ".jsonl";
  // The length test keeps out "events.jsonl" itself: its 12 characters match both prefix and
  // suffix, which share a dot, and 12 - 7 - 6 would wrap around below.
  if (file_name.size() <= prefix.size() + suffix.size() || !file_name.starts_with(prefix) ||
      !file_name.ends_with(suffix))
    return 0;
  const std::string_view digits(file_name.data() + prefix.size(), file_name.size() - prefix.size() - suffix.size());
  if (digits.front() == '0') return 0;
  int age = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), age);
  // Trailing characters, as in "1x", or a number too large for int give 0.
  return ec == std::errc() && end == digits.data() + digits.size() ? age : 0;
}

}  // namespace

std::vector<fs::path> EventLogFiles(const fs::path& folder) {
  std::vector<std::pair<int, fs::path>> older;
  std::error_code ec;
  // With the error code a folder that fails midway ends the walk without throwing, and the files
  // found so far are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (const int age = OlderFileAge(it->path().filename().string()); age > 0) older.emplace_back(age, it->path());
  // Compared as numbers, so 10 comes before 9 and 2; sorted as text, 10 would land next to 1.
  std::sort(older.begin(), older.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> files;
  for (auto& [age, path] : older) files.push_back(std::move(path));
  const fs::path current = EventLogPath(folder, 0);
  if (fs::exists(current, ec)) files.push_back(current);
  return files;
}

bool ParseEventLine(const std::string& line, EventRecord* record) {
  const Json json = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return false;
  const auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return false;
  const auto text = [&](const char* key, std::string* out) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_string()) return false;
    *out = it->get<std::string>();
    return true;
  };
  // Filled aside and moved out at the end, so a damaged line leaves *record untouched and a good
  // one keeps nothing of the previous line, even when it has no time or params.
  EventRecord parsed;
  parsed.name = name->get<std::string>();
  if (!text("time", &parsed.time) || !text("session", &parsed.session)) return false;
  if (const auto params = json.find("params"); params != json.end()) {
    if (!params->is_object()) return false;
    parsed.params = *params;
  }
  *record = std::move(parsed);
  return true;
}

EventLogReading ReadEventLog(const fs::path& folder, const std::function<void(const EventRecord&)>& each) {
  EventLogReading reading;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    reading.folder_missing = true;
    return reading;
  }
  for (const fs::path& path : EventLogFiles(folder)) {
    std::ifstream in(path, std::ios::binary);
    // Opening is not proof enough, since a directory can open as a stream and fail only on
    // reading.
    if (!fs::is_regular_file(path, ec) || !in) {
      reading.failures.push_back("cannot read " + path.string());
      continue;
    }
    std::string line;
    bool too_long = false;
    EventRecord record;
    while (platform::ReadLineAtMost(in, line, kMaxEventLineBytes, too_long)) {
      // Blank lines count neither as records nor as damage; a line that is too long is counted as
      // skipped whatever its text.
      if (!too_long && IsBlank(line)) continue;
      if (too_long || !ParseEventLine(line, &record)) {
        ++reading.skipped;
        continue;
      }
      ++reading.records;
      each(record);
    }
    // Reaching the end of the file does not set bad(), only a real read error does. The records
    // before it have already gone to `each`.
    if (in.bad()) reading.failures.push_back("cannot read all of " + path.string());
  }
  return reading;
}

int ReportReading(const EventLogReading& reading, const fs::path& folder, std::ostream& err) {
  if (reading.folder_missing) {
    err << "no profile folder " << folder.string() << "\n";
    return 1;
  }
  // Skipped lines are mentioned but do not change the exit status.
  if (reading.skipped > 0) err << "skipped " << reading.skipped << " malformed line(s)\n";
  for (const std::string& failure : reading.failures) err << failure << "\n";
  return reading.failures.empty() ? 0 : 1;
}

}  // namespace analytics
