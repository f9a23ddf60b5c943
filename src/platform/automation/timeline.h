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
  enum class Kind { Event, Url, Log };
  // Kept plain and turned into JSON only when asked for: a long session makes many entries.
  struct Entry {
    std::uint64_t frame;
    Kind kind;
    std::string text;        // the event's name, the link or the line
    nlohmann::json params;   // an event's; null otherwise
  };
  void Add(Kind kind, std::string text, nlohmann::json params = nullptr);
  static nlohmann::json ToJson(const Entry& entry);

  engine::Engine& engine_;
  std::vector<Entry> entries_;
};

}  // namespace automation
