#pragma once
// The objects trigger volumes watch: the player's body and anything carrying a TriggerActor.
// Kept as a list so that a trigger's per-frame check looks at these few objects, never the scene.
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
  // The tracked objects, each once.
  static std::vector<engine::ObjectHandle> Snapshot();

 private:
  static std::vector<engine::ObjectHandle>& List();
};

}  // namespace shooter
