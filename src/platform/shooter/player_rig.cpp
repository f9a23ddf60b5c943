/*
 * Looks up the player's object by name and gathers three behaviours from its named children.
 * RigFinder puts a cache in front of that search: it answers from the stored rig while the handles
 * still check out, and otherwise clears them and searches afresh.
 */
#include "platform/shooter/player_rig.h"

#include "platform/engine/engine.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace shooter {
namespace {
// Null stands both for a missing child and for a child without a T.
template <class T>
T* PartOf(const engine::GameObject& root, const char* child) {
  const engine::GameObject* part = root.FindChild(child);
  return part ? part->Get<T>() : nullptr;
}
}  // namespace

std::optional<PlayerRig> PlayerRig::Find(const engine::Engine& engine) {
  engine::GameObject* root = engine.Find(kRootName);
  if (!root) return std::nullopt;
  PlayerRig rig;
  rig.root = root;
  rig.rack = PartOf<WeaponRack>(*root, kWeaponsName);
  rig.look = PartOf<LookControl>(*root, kCameraName);
  rig.vitals = PartOf<RigVitals>(*root, kBodyName);
  return rig;
}

float PlayerRig::Yaw() const {
  float yaw = root ? root->transform().rotation.y : 0.0f;
  if (look) yaw += look->object().transform().rotation.y;
  return yaw;
}

bool RigFinder::StillHolds() const {
  const engine::GameObject* root = root_.get();
  if (!root || !root->activeInHierarchy() || root->name() != PlayerRig::kRootName) return false;
  for (const engine::ObjectHandle& part : {weapons_, camera_, body_}) {
    // A part that is alive but now sits under another parent also ends the cached rig's use.
    const engine::GameObject* o = part.get();
    if (!o || o->parent() != root) return false;
  }
  return true;
}

std::optional<PlayerRig> RigFinder::Find(const engine::Engine& engine) const {
  if (StillHolds()) return rig_;
  // Empty handles make StillHolds fail, so the old pointers in rig_ are not handed out before a
  // whole rig is stored again.
  root_ = weapons_ = camera_ = body_ = {};
  const auto rig = PlayerRig::Find(engine);
  // Only a whole rig is kept: a missing part might be added later and must then be found.
  if (rig && rig->rack && rig->look && rig->vitals) {
    rig_ = *rig;
    root_ = rig->root->handle();
    weapons_ = rig->rack->object().handle();
    camera_ = rig->look->object().handle();
    body_ = rig->vitals->object().handle();
  }
  return rig;
}

}  // namespace shooter
