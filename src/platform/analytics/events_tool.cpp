#include "platform/analytics/events_tool.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/event_log_reader.h"

namespace analytics {
namespace {

using Json = nlohmann::json;

// A name with a control character is printed as a JSON string so every count stays on one line.
std::string Printable(const std::string& name) {
  const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  return plain ? name : Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

int CountEvents(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err) {
  std::map<std::string, long long> counts;
  const EventLogReading reading =
      ReadEventLog(profile_folder, [&](const EventRecord& record) { ++counts[record.name]; });

  std::vector<std::pair<std::string, long long>> rows(counts.begin(), counts.end());
  // The map gives name order; a stable sort by count keeps it for ties.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : rows) out << count << " " << Printable(name) << "\n";
  return ReportReading(reading, profile_folder, err);
}

}  // namespace analytics
