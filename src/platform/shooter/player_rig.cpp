#include "platform/shooter/player_rig.h"

#include "platform/engine/engine.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace shooter {
namespace {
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

}  // namespace shooter
