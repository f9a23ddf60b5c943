/*
 * Holds one process-wide list of handles, each with a holder count. The first Add appends an entry
 * and further ones raise its count; the entry goes when Remove brings the count to zero.
 */
#include "platform/shooter/tracked_objects.h"

#include <algorithm>

namespace shooter {

std::vector<TrackedObjects::Entry>& TrackedObjects::List() {
  static std::vector<Entry> list;
  return list;
}

void TrackedObjects::Add(engine::ObjectHandle object) {
  auto& list = List();
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.object == object; });
  if (it == list.end()) list.push_back({object, 1});
  else ++it->holders;
}

void TrackedObjects::Remove(engine::ObjectHandle object) {
  auto& list = List();
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.object == object; });
  // An unknown handle is ignored. Erasing keeps the order of the rest but moves later entries down
  // one index.
  if (it != list.end() && --it->holders <= 0) list.erase(it);
}

bool TrackedObjects::Contains(engine::ObjectHandle object) {
  const auto& list = List();
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.object == object; });
}

}  // namespace shooter
