#pragma once
// What the game told the outside world, in the order it happened: analytics events, opened links
// and log lines, each with the frame it came in. The driver's "timeline" command answers it.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace automation {

class AutomationDriver;

class Timeline {
 public:
  // Listens to the engine's log lines and links from now on, after taking those it has already.
  // Must outlive every frame of `engine`: the engine keeps calling it.
  explicit Timeline(engine::Engine& engine);
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // An analytics event, as its service records it.
  void AddEvent(const std::string& name, const nlohmann::json& params);

  // Entries from `since` on, each {"frame", "kind" ("event", "url" or "log"), and "name" and
  // "params", "url", or "line"}.
  nlohmann::json Entries(std::size_t since) const;
  std::size_t size() const { return entries_.size(); }

  // The "timeline" command: optional "since" (entries already read); answers "timeline" and
  // "next", the "since" that reads only what comes after.
  void ExposeTo(AutomationDriver& driver);

 private:
  void Add(const char* kind, nlohmann::json fields);

  engine::Engine& engine_;
  std::vector<nlohmann::json> entries_;
};

}  // namespace automation
