#include "platform/shooter/tracked_objects.h"

#include <algorithm>

namespace shooter {

std::vector<engine::ObjectHandle>& TrackedObjects::List() {
  static std::vector<engine::ObjectHandle> list;
  return list;
}

void TrackedObjects::Add(engine::ObjectHandle object) { List().push_back(object); }

void TrackedObjects::Remove(engine::ObjectHandle object) {
  auto& list = List();
  if (auto it = std::find(list.begin(), list.end(), object); it != list.end()) list.erase(it);
}

bool TrackedObjects::Contains(engine::ObjectHandle object) {
  const auto& list = List();
  return std::find(list.begin(), list.end(), object) != list.end();
}

std::vector<engine::ObjectHandle> TrackedObjects::Snapshot() {
  std::vector<engine::ObjectHandle> out;
  for (const auto& h : List())
    if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  return out;
}

}  // namespace shooter
