#pragma once
// References to objects and behaviours that read as empty once their object is destroyed.
// A handle is a slot index plus the generation of the slot when the object was made; the
// process-wide object table bumps the generation when it frees the slot, so a handle can
// never reach a later object that reuses it, even one of another engine.
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  // The object, or nullptr once it is destroyed (or flagged for destruction).
  inline GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectHandle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool IsNull() const { return generation_ == 0; }

 private:
  friend class ObjectTable;
  ObjectHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: never pointed at anything
};

// The slots that every engine of the process allocates its objects in.
class ObjectTable {
 public:
  static ObjectHandle Add(GameObject* object);
  static void Remove(ObjectHandle handle);
  // The object even while flagged for destruction (engine-internal use). Inline: the engine
  // resolves every behaviour's handle every frame.
  static GameObject* Resolve(ObjectHandle handle) {
    if (handle.index_ >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index_];
    return slot.generation == handle.generation_ ? slot.object : nullptr;
  }
  // The object unless it is flagged for destruction: what a handle reads.
  static GameObject* Live(ObjectHandle handle) {
    if (handle.index_ >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index_];
    return slot.generation == handle.generation_ && !slot.destroyed ? slot.object : nullptr;
  }
  // The object is going at the end of the frame: its handles read empty from now on.
  static void FlagDestroyed(ObjectHandle handle) {
    if (handle.index_ < slots_.size() && slots_[handle.index_].generation == handle.generation_) slots_[handle.index_].destroyed = true;
  }

 private:
  struct Slot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
    bool destroyed = false;
  };
  // Constant-initialised (empty vectors), so usable from any static initialiser and gone after
  // every object that could still remove itself.
  static constinit inline std::vector<Slot> slots_;
  static constinit inline std::vector<std::uint32_t> free_slots_;
};

inline GameObject* ObjectHandle::get() const { return ObjectTable::Live(*this); }

// A behaviour of type T on an object: empty when unset or when the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(ObjectHandle object, T* behaviour) : object_(object), behaviour_(behaviour) {}
  T* get() const { return object_.get() ? behaviour_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle object() const { return object_; }
  template <class U>
  Ref<U> As() const { return Ref<U>(object_, dynamic_cast<U*>(get())); }

 private:
  ObjectHandle object_;
  T* behaviour_ = nullptr;
};

}  // namespace engine
