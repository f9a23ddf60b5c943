/*
 * Gathers log lines, links and analytics events into one append-only list. The constructor copies
 * what the engine already holds and then subscribes, and everything passes through Add, so list
 * order is arrival order. A reader passes the last "next" back as "since" to get only new entries.
 */
#include "platform/automation/timeline.h"

#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"

namespace automation {

Timeline::Timeline(engine::Engine& engine) : engine_(engine) {
  // Only the driver makes frames run, so whatever came before it holds no events to interleave.
  for (const std::string& line : engine_.LogLines()) Add(Kind::Log, line);
  for (const std::string& url : engine_.OpenedUrls()) Add(Kind::Url, url);
  // The listeners capture `this`, so the object has to stay at its address.
  engine_.AddLogListener([this](const std::string& line) { Add(Kind::Log, line); });
  engine_.AddUrlListener([this](const std::string& url) { Add(Kind::Url, url); });
}

void Timeline::AddEvent(const std::string& name, const nlohmann::json& params) { Add(Kind::Event, name, params); }

void Timeline::Add(Kind kind, std::string text, nlohmann::json params) {
  // The frame is read at the moment of adding, so the backlog taken by the constructor carries the
  // frame current at construction.
  entries_.push_back({engine_.frame(), kind, std::move(text), std::move(params)});
}

nlohmann::json Timeline::ToJson(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Event:
      return {{"frame", entry.frame}, {"kind", "event"}, {"name", entry.text}, {"params", entry.params}};
    case Kind::Url: return {{"frame", entry.frame}, {"kind", "url"}, {"url", entry.text}};
    case Kind::Log: break;
  }
  return {{"frame", entry.frame}, {"kind", "log"}, {"line", entry.text}};
}

// A `since` at or past the end gives an empty array.
nlohmann::json Timeline::Entries(std::size_t since) const {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = since; i < entries_.size(); ++i) out.push_back(ToJson(entries_[i]));
  return out;
}

void Timeline::ExposeTo(AutomationDriver& driver) {
  driver.AddCommand("timeline", [this](const Command& c) {
    c.AllowOnly({"since"});
    const std::int32_t since = c.Int("since", 0);
    // Checked before the cast, since -1 would become a huge size_t and read as "nothing new". An
    // absent argument is 0, so the key exists whenever this throws.
    if (since < 0) throw BadArgument("since", "a number of entries, 0 or more", c.json()["since"]);
    return Json{{"timeline", Entries(static_cast<std::size_t>(since))}, {"next", entries_.size()}};
  }, automation::InReplay::Nothing);
}

}  // namespace automation
