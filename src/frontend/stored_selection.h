#pragma once
// A selection the profile keeps as two positions in a two-level catalogue: an entry (a story, a
// store) and one of its children (a level, an item). Read checks both against the catalogue; a
// stored position outside it is shown as entry 0 and its child 0, with one log line, and nothing
// is written until the player acts on the selection (CommitStoredSelection).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace frontend {

// Where a selection lives in the profile, and the words its log line uses for the two levels.
struct StoredSelectionPlace {
  std::string_view entryKey;                   // the entry's position, a plain key
  std::string (*childKey)(std::int32_t entry);  // the child's position, one key per entry
  std::string_view entry, entries;             // "story", "stories"
  std::string_view child, children;            // "level", "levels"
};

struct StoredPositions {
  std::int32_t entry = 0;
  std::int32_t child = 0;
  bool fellBack = false;  // the stored positions were outside the catalogue
};

// The stored positions, checked against `entryCount` (at least 1) entries and
// `childCount(entry)` children of the chosen entry.
StoredPositions ReadStoredPositions(engine::Engine& engine, const StoredSelectionPlace& place,
                                    std::size_t entryCount,
                                    const std::function<std::size_t(std::int32_t)>& childCount);

// Writes the shown positions back when they were a fallback, so the profile says what is shown.
void CommitStoredSelection(engine::Engine& engine, const StoredSelectionPlace& place,
                           const StoredPositions& shown);

template <class Entry, class Child>
struct CatalogueChoice {
  StoredPositions at;
  const Entry* entryInfo = nullptr;  // nullptr: the catalogue is empty
  const Child* childInfo = nullptr;  // nullptr: the entry has no children
};

// The stored selection in `entries`, whose children are the member `children` of each entry.
template <class Entry, class Child>
CatalogueChoice<Entry, Child> ReadCatalogueChoice(engine::Engine& engine, const StoredSelectionPlace& place,
                                                  const std::vector<Entry>& entries,
                                                  std::vector<Child> Entry::*children) {
  CatalogueChoice<Entry, Child> choice;
  if (entries.empty()) return choice;
  choice.at = ReadStoredPositions(engine, place, entries.size(), [&](std::int32_t entry) {
    return (entries[static_cast<std::size_t>(entry)].*children).size();
  });
  choice.entryInfo = &entries[static_cast<std::size_t>(choice.at.entry)];
  const std::vector<Child>& list = choice.entryInfo->*children;
  if (!list.empty()) choice.childInfo = &list[static_cast<std::size_t>(choice.at.child)];
  return choice;
}

}  // namespace frontend
