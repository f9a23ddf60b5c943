#pragma once
// Checked positions in a catalogue. Indices come from the profile or from widget names, so a
// position outside the list is a content or profile fault: it is logged once and the caller gets
// nothing to act on instead of a crash.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace catalog {

// Logs "<catalogue> has no entry <index> (<size> entries)".
void LogMissingEntry(engine::Engine& engine, std::string_view catalogue, std::int32_t index, std::size_t size);

// The entry at `index`, or nullptr (after the log line) when it is out of range.
template <class Record>
const Record* EntryAt(engine::Engine& engine, const std::vector<Record>& list, std::int32_t index,
                      std::string_view catalogue) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  LogMissingEntry(engine, catalogue, index, list.size());
  return nullptr;
}

}  // namespace catalog
