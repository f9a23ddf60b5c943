/*
 * Reads a two-level selection from the prefs, checks the entry and then its child, and writes back
 * only after a fallback. The child's key and count both depend on the entry, so the entry must be
 * settled first. The fellBack flag carries the outcome from the read to the commit.
 */
#include "frontend/stored_selection.h"

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"

namespace frontend {

namespace {

std::string Text(std::int32_t value) { return std::to_string(value); }
std::string Text(std::size_t value) { return std::to_string(value); }
std::string Text(std::string_view word) { return std::string(word); }

}  // namespace

StoredPositions ReadStoredPositions(engine::Engine& engine, const StoredSelectionPlace& place,
                                    std::size_t entryCount,
                                    const std::function<std::size_t(std::int32_t)>& childCount) {
  StoredPositions at;
  const auto& prefs = engine.Prefs();

  const std::int32_t storedEntry = prefs.GetInt(place.entryKey, 0);
  // With 3 entries, stored positions 0 to 2 pass, while 3 or -1 falls back. A key not yet written
  // reads as 0 and passes.
  if (storedEntry >= 0 && static_cast<std::size_t>(storedEntry) < entryCount) {
    at.entry = storedEntry;
  } else {
    engine.Log("Stored " + Text(place.entry) + " " + Text(storedEntry) + " is not in the catalogue (" +
               Text(entryCount) + " " + Text(place.entries) + "); showing " + Text(place.entry) + " 0, " +
               Text(place.child) + " 0");
    at.fellBack = true;
    return at;  // the fallback entry's child is 0 whatever its entry stored
  }

  const std::size_t children = childCount(at.entry);
  const std::int32_t storedChild = prefs.GetInt(place.childKey(at.entry), 0);
  // An entry without children and a stored 0 takes neither branch: the child stays 0 with no log
  // line and no fallback. A stored 4 there is logged and replaced by 0.
  if (storedChild >= 0 && static_cast<std::size_t>(storedChild) < children) {
    at.child = storedChild;
  } else if (children != 0 || storedChild != 0) {
    engine.Log("Stored " + Text(place.child) + " " + Text(storedChild) + " of " + Text(place.entry) + " " +
               Text(at.entry) + " is not in the catalogue (" + Text(children) + " " + Text(place.children) +
               "); showing " + Text(place.child) + " 0");
    at.fellBack = true;
  }
  return at;
}

void CommitStoredSelection(engine::Engine& engine, const StoredSelectionPlace& place, const StoredPositions& shown) {
  if (!shown.fellBack) return;
  engine.Prefs().SetInt(place.entryKey, shown.entry);
  // The key is built from the entry shown: if entry 7 of 3 was stored, 0 is written under entry
  // 0's child key, and entry 7's is left alone.
  engine.Prefs().SetInt(place.childKey(shown.entry), shown.child);
}

}  // namespace frontend
