/*
 * Each frame, tests the tracked objects' positions against the box and compares the result with
 * the list of those already inside, so only a change from outside to inside counts as an entry. An
 * entry calls the code listeners first and the scene bindings after them. Either may change the
 * lists in use, so the walk goes by index and the calls run over copies.
 */
#include "platform/shooter/trigger_volume.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/shooter/tracked_objects.h"

namespace shooter {
namespace {
const auto kTriggerVolume = engine::Register<TriggerVolume>("TriggerVolume");
}  // namespace

void TriggerVolume::AddEnterListener(EnterListener listener, engine::ObjectHandle owner) {
  listeners_.push_back({std::move(listener), owner, !owner.IsNull()});
}

bool TriggerVolume::Contains(const engine::Vec3& world) const {
  const engine::Vec3 scale = object().WorldScale();
  const engine::Vec3 origin = object().WorldPosition();
  const float c[3] = {origin.x + center.x * scale.x, origin.y + center.y * scale.y, origin.z + center.z * scale.z};
  // The absolute value allows for a negative scale: size 2 at scale -3 gives a half edge of 3. A
  // point exactly on a face counts as inside.
  const float half[3] = {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2, std::abs(size.z * scale.z) / 2};
  const float p[3] = {world.x, world.y, world.z};
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - c[i]) > half[i]) return false;
  return true;
}

void TriggerVolume::OnFrame() {
  // Objects that went or stopped being tracked have left.
  std::erase_if(inside_, [](engine::ObjectHandle h) { return !h.get() || !TrackedObjects::Contains(h); });
  const engine::ObjectHandle self = handle();
  for (std::size_t i = 0; i < TrackedObjects::Count(); ++i) {
    const engine::ObjectHandle h = TrackedObjects::At(i);
    engine::GameObject* other = h.get();
    // The tracked list is shared by the whole process, so objects of another engine must be passed
    // over.
    if (!other || &other->engine() != &engine() || other == &object()) continue;
    const bool in = Contains(other->WorldPosition());
    const auto it = std::find(inside_.begin(), inside_.end(), h);
    if (in && it == inside_.end()) {
      // Recorded before the listeners run, so that if one disables this trigger, OnDisable clears
      // this entry too.
      inside_.push_back(h);
      Enter(*other);
      if (!self.get() || !IsRunning()) return;  // a listener switched this trigger off
    } else if (!in && it != inside_.end()) {
      inside_.erase(it);
    }
  }
}

void TriggerVolume::Enter(engine::GameObject& entered) {
  const engine::ObjectHandle entered_handle = entered.handle();
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner.get(); });
  const auto listeners = listeners_;  // a listener may add or remove listeners
  for (const Listener& l : listeners) {
    // An owner may have gone during this very loop, after the clean-up above.
    if (l.owned && !l.owner.get()) continue;
    // Resolved again for each listener, since an earlier one may have destroyed the object.
    if (engine::GameObject* still = entered_handle.get()) l.call(*still);
  }
  const auto bindings = onEnter;
  for (const engine::Binding& b : bindings) b.Invoke(engine());
}

}  // namespace shooter
