/*
 * Counts how many launches reached the menu, started each level and completed it. The first pass
 * over the log gathers one Session per session id; the second adds the sessions up per level.
 * Since a session holds sets, repeated starts or completions of a level within one launch count
 * once. The order of the log matters, because a completion counts only after a start of the same
 * level in the same session.
 */
#include <charconv>
#include <cstdint>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/analytics/event_log_reader.h"
#include "platform/analytics/events_tool.h"

namespace analytics {
namespace {

constexpr std::string_view kLevelStartPrefix = "Level_Start_";

// Which level an event is about: its story (unknown on lines older than params) and level number.
struct LevelKey {
  std::optional<std::int64_t> story;
  std::int64_t level = 0;
  // Known stories first, in order; then the unknown one.
  bool operator<(const LevelKey& other) const {
    if (story.has_value() != other.story.has_value()) return story.has_value();
    // Two unknown stories compare equal here, so both are known whenever they are dereferenced.
    if (story != other.story) return *story < *other.story;
    return level < other.level;
  }
};

struct Session {
  bool menu = false;
  std::set<LevelKey> started;
  std::set<LevelKey> completed;
  std::optional<LevelKey> playing;  // the level started last
};

std::optional<std::int64_t> IntParam(const EventParams& params, const char* key) {
  const auto it = params.find(key);
  // A number written as 3.0 is not an integer here and is treated as absent.
  if (it == params.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// The level of an event from its params; for a start without them, from its name.
std::optional<LevelKey> LevelOf(const EventRecord& record) {
  LevelKey key;
  key.story = IntParam(record.params, "story");
  // The level in the params wins over the one in the name.
  if (const auto level = IntParam(record.params, "level")) {
    key.level = *level;
    return key;
  }
  if (!record.name.starts_with(kLevelStartPrefix)) return std::nullopt;
  const char* first = record.name.data() + kLevelStartPrefix.size();
  const char* last = record.name.data() + record.name.size();
  const auto [end, ec] = std::from_chars(first, last, key.level);
  // The whole rest of the name must be the number: "Level_Start_3" gives level 3, "Level_Start_3b"
  // and a bare "Level_Start_" give nothing.
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return key;
}

}  // namespace

int PrintFunnel(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err) {
  std::map<std::string, Session> sessions;
  const EventLogReading reading = ReadEventLog(profile_folder, [&](const EventRecord& record) {
    // Any record creates its session's entry, even one with no part in the funnel, so
    // sessions.size() counts every launch with a readable line. Lines without a session id share
    // one entry.
    Session& session = sessions[record.session];
    if (record.name == "Menu_Screen") {
      session.menu = true;
    } else if (record.name.starts_with(kLevelStartPrefix)) {
      if (const auto level = LevelOf(record)) {
        session.started.insert(*level);
        session.playing = level;
      }
    } else if (record.name == "LevelComplete") {
      // A line without params is the level this launch started last.
      const std::optional<LevelKey> level = LevelOf(record) ? LevelOf(record) : session.playing;
      // Asking for a start first keeps the complete figure of a level from exceeding its start
      // figure. For example, "Level_Start_3" and then "LevelComplete", both without params,
      // complete level 3 with an unknown story.
      if (level && session.started.contains(*level)) session.completed.insert(*level);
    }
  });

  long long menu = 0;
  std::map<LevelKey, std::pair<long long, long long>> levels;  // started, completed
  for (const auto& [id, session] : sessions) {
    if (session.menu) ++menu;
    // Each session adds at most 1 to a level: five tries in one launch and one in another make 2
    // starts.
    for (const LevelKey& level : session.started) ++levels[level].first;
    for (const LevelKey& level : session.completed) ++levels[level].second;
  }
  // Each figure right under the end of its heading.
  const auto row = [&out](const std::string& story, const std::string& level, const std::string& launches,
                          const std::string& menu, const std::string& start, const std::string& complete) {
    // The widths are minimums, so a longer number shifts the rest of its row and is not cut.
    out << std::left << std::setw(5) << story << "  " << std::setw(5) << level << std::right << "  " << std::setw(8)
        << launches << "  " << std::setw(4) << menu << "  " << std::setw(5) << start << "  " << std::setw(8)
        << complete << "\n";
  };
  const auto text = [](long long n) { return std::to_string(n); };
  const std::string launches = text(static_cast<long long>(sessions.size()));
  out << "launches -> menu -> level start -> complete, in launches (sessions)\n";
  row("story", "level", "launches", "menu", "start", "complete");
  // Without any level there would be no row, and the launches and menu figures would not be shown.
  if (levels.empty()) row("-", "-", launches, text(menu), "0", "0");
  for (const auto& [level, counts] : levels)
    row(level.story ? text(*level.story) : "?", text(level.level), launches, text(menu), text(counts.first),
        text(counts.second));
  return ReportReading(reading, profile_folder, err);
}

}  // namespace analytics
