#include "platform/engine/handle.h"

#include "platform/engine/game_object.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<std::uint32_t>& ObjectTable::FreeSlots() {
  static std::vector<std::uint32_t> free_slots;
  return free_slots;
}

ObjectHandle ObjectTable::Add(GameObject* object) {
  auto& slots = Slots();
  auto& free_slots = FreeSlots();
  std::uint32_t index;
  if (!free_slots.empty()) {
    index = free_slots.back();
    free_slots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return ObjectHandle(index, slots[index].generation);
}

void ObjectTable::Remove(ObjectHandle handle) {
  auto& slots = Slots();
  if (handle.index_ >= slots.size() || slots[handle.index_].generation != handle.generation_) return;
  Slot& slot = slots[handle.index_];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(handle.index_);
}

GameObject* ObjectTable::Resolve(ObjectHandle handle) {
  const auto& slots = Slots();
  if (handle.index_ >= slots.size()) return nullptr;
  const Slot& slot = slots[handle.index_];
  return slot.generation == handle.generation_ ? slot.object : nullptr;
}

GameObject* ObjectHandle::get() const {
  GameObject* object = ObjectTable::Resolve(*this);
  return object && !object->IsDestroyed() ? object : nullptr;
}

}  // namespace engine
