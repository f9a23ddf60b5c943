#pragma once
// A box-shaped trigger: an axis-aligned box around its object that tells its listeners when a
// tracked object (the player's body, anything with a TriggerActor) comes inside. Each entry is
// told once; the object must leave before it can enter again. A disabled trigger notices nothing,
// and enabling it counts whatever is inside as entering.
#include <functional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/widgets.h"

namespace shooter {

class TriggerVolume : public engine::Behaviour {
  REFLECTED_TYPE(TriggerVolume)
 public:
  using EnterListener = std::function<void(engine::GameObject& entered)>;

  REFLECTED_FIELD(engine::Vec3, center);         // offset from the object's position, scaled with the object
  REFLECTED_FIELD(engine::Vec3, size){1, 1, 1};  // edge lengths, scaled with the object
  REFLECTED_FIELD(std::vector<engine::Binding>, onEnter);

  // `owner`, when given, ties the listener to that object: once it is gone the listener is
  // dropped instead of called.
  void AddEnterListener(EnterListener listener, engine::ObjectHandle owner = {});
  void RemoveAllListeners() { listeners_.clear(); }

  // Whether a world position is inside the box.
  bool Contains(const engine::Vec3& world) const;

 protected:
  void OnFrame() override;
  void OnDisable() override { inside_.clear(); }

 private:
  struct Listener {
    EnterListener call;
    engine::ObjectHandle owner;
    bool owned = false;
  };
  void Enter(engine::GameObject& entered);

  std::vector<Listener> listeners_;
  std::vector<engine::ObjectHandle> inside_;
};

}  // namespace shooter
