#pragma once
// The objects trigger volumes watch: the player's body and anything carrying a TriggerActor.
// Kept as a list so that a trigger's per-frame check looks at these few objects, never the scene.
#include <cstddef>
#include <vector>

#include "platform/engine/handle.h"

namespace shooter {

class TrackedObjects {
 public:
  // Called from the enable and disable stages of the behaviours that make an object tracked;
  // an object tracked by two behaviours stays tracked until both let go.
  static void Add(engine::ObjectHandle object);
  static void Remove(engine::ObjectHandle object);
  static bool Contains(engine::ObjectHandle object);
  // Each tracked object once, in the order they were first tracked. Walk it by index: a
  // listener called during the walk may track or release objects.
  static std::size_t Count() { return List().size(); }
  static engine::ObjectHandle At(std::size_t index) { return List()[index].object; }

 private:
  struct Entry {
    engine::ObjectHandle object;
    int holders = 0;
  };
  static std::vector<Entry>& List();
};

}  // namespace shooter
