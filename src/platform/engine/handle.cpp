/*
 * Gives objects their slots in the process-wide table and takes them back. Freed indices are
 * reused, the latest first, under a new generation.
 */
#include "platform/engine/handle.h"


namespace engine {

ObjectHandle ObjectTable::Add(GameObject* object) {
  auto& slots = slots_;
  auto& free_slots = free_slots_;
  std::uint32_t index;
  if (!free_slots.empty()) {
    index = free_slots.back();
    free_slots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  slots[index].destroyed = false;
  return ObjectHandle(index, slots[index].generation);
}

void ObjectTable::Remove(ObjectHandle handle) {
  auto& slots = slots_;
  // Null and stale handles stop here, so a repeated removal cannot queue an index twice.
  if (handle.index_ >= slots.size() || slots[handle.index_].generation != handle.generation_) return;
  Slot& slot = slots[handle.index_];
  slot.object = nullptr;
  slot.destroyed = false;
  // A wrapped counter skips 0, which marks the null handle.
  if (++slot.generation == 0) slot.generation = 1;
  free_slots_.push_back(handle.index_);
}

}  // namespace engine
