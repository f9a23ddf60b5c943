#include "platform/automation/timeline.h"

#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"

namespace automation {

Timeline::Timeline(engine::Engine& engine) : engine_(engine) {
  // Only the driver makes frames run, so whatever came before it holds no events to interleave.
  for (const std::string& line : engine_.LogLines()) Add("log", {{"line", line}});
  for (const std::string& url : engine_.OpenedUrls()) Add("url", {{"url", url}});
  engine_.AddLogListener([this](const std::string& line) { Add("log", {{"line", line}}); });
  engine_.AddUrlListener([this](const std::string& url) { Add("url", {{"url", url}}); });
}

void Timeline::AddEvent(const std::string& name, const nlohmann::json& params) {
  Add("event", {{"name", name}, {"params", params}});
}

void Timeline::Add(const char* kind, nlohmann::json fields) {
  fields["frame"] = engine_.frame();
  fields["kind"] = kind;
  entries_.push_back(std::move(fields));
}

nlohmann::json Timeline::Entries(std::size_t since) const {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = since; i < entries_.size(); ++i) out.push_back(entries_[i]);
  return out;
}

void Timeline::ExposeTo(AutomationDriver& driver) {
  driver.AddCommand("timeline", [this](const Command& c) {
    c.AllowOnly({"since"});
    const std::int32_t since = c.Int("since", 0);
    if (since < 0) throw BadArgument("since", "a number of entries, 0 or more", c.json()["since"]);
    return Json{{"timeline", Entries(static_cast<std::size_t>(since))}, {"next", entries_.size()}};
  });
}

}  // namespace automation
