#include "platform/analytics/events_tool.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/analytics/event_log_writer.h"

namespace analytics {
namespace {

using Json = nlohmann::json;

struct Tally {
  std::map<std::string, long long> counts;
  long long skipped = 0;
};

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

void CountLines(std::istream& in, Tally& tally) {
  std::string line;
  while (std::getline(in, line)) {
    if (IsBlank(line)) continue;
    const Json record = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded() || !record.is_object()) {
      ++tally.skipped;
      continue;
    }
    const auto name = record.find("name");
    if (name == record.end() || !name->is_string()) {
      ++tally.skipped;
      continue;
    }
    ++tally.counts[name->get<std::string>()];
  }
}

// A name with a control character is printed as a JSON string so every count stays on one line.
std::string Printable(const std::string& name) {
  const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  return plain ? name : Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

int CountEvents(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(profile_folder, ec)) {
    err << "no profile folder " << profile_folder.string() << "\n";
    return 1;
  }
  Tally tally;
  int status = 0;
  for (const std::string_view file : {kOlderEventLog, kCurrentEventLog}) {
    const std::filesystem::path path = profile_folder / file;
    if (!std::filesystem::exists(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
      err << "cannot read " << path.string() << "\n";
      status = 1;
      continue;
    }
    CountLines(in, tally);
    if (in.bad()) {
      err << "cannot read all of " << path.string() << "\n";
      status = 1;
    }
  }

  std::vector<std::pair<std::string, long long>> rows(tally.counts.begin(), tally.counts.end());
  // The map gives name order; a stable sort by count keeps it for ties.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : rows) out << count << " " << Printable(name) << "\n";
  if (tally.skipped > 0) err << "skipped " << tally.skipped << " malformed line(s)\n";
  return status;
}

}  // namespace analytics
