#pragma once
// Checked positions in a catalogue. Indices come from the profile or from widget names, so a
// position outside the list is a content or profile fault: it is logged once and the caller gets
// nothing to act on instead of a crash.
#include <cstdint>
#include <string>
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

// "<catalogue>[<index>].<children>": how a child list is named in the log line.
std::string ChildCatalogueName(std::string_view catalogue, std::int32_t index, std::string_view children);

// Child `childIndex` of entry `entryIndex`, whose children are the entry's member `children`, or
// nullptr (after one log line for the first position out of range).
template <class Entry, class Child>
const Child* ChildEntryAt(engine::Engine& engine, const std::vector<Entry>& list, std::int32_t entryIndex,
                          std::string_view catalogue, std::vector<Child> Entry::*children, std::int32_t childIndex,
                          std::string_view childCatalogue) {
  const Entry* entry = EntryAt(engine, list, entryIndex, catalogue);
  if (!entry) return nullptr;
  return EntryAt(engine, entry->*children, childIndex, ChildCatalogueName(catalogue, entryIndex, childCatalogue));
}

}  // namespace catalog
