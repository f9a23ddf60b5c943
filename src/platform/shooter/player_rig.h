#pragma once
// The player rig as the scene holds it: the object "Player" with the children "FPS Weapons"
// (WeaponRack), "FPS Camera" (LookControl) and "FPS Player" (RigVitals). A found rig is good for
// the current frame only; find it again rather than keep it, or keep a RigFinder, which checks
// by handle that what it found is still there.
#include <optional>

#include "platform/engine/handle.h"

namespace engine {
class Engine;
class GameObject;
}

namespace shooter {

class LookControl;
class RigVitals;
class WeaponRack;

struct PlayerRig {
  static constexpr const char* kRootName = "Player";
  static constexpr const char* kWeaponsName = "FPS Weapons";
  static constexpr const char* kCameraName = "FPS Camera";
  static constexpr const char* kBodyName = "FPS Player";

  engine::GameObject* root = nullptr;
  // Each nullptr when its child or behaviour is missing.
  WeaponRack* rack = nullptr;
  LookControl* look = nullptr;
  RigVitals* vitals = nullptr;

  // The active object "Player" and its parts; nothing when there is no such object.
  static std::optional<PlayerRig> Find(const engine::Engine& engine);

  // Where the player faces on the floor plan, in degrees: the body's turn plus the camera's.
  float Yaw() const;
};

// PlayerRig::Find for a behaviour that asks for the rig many times a frame: the rig found last
// is handed back while "Player" is still alive, active and so named, and each of its parts
// still sits under it; otherwise (a part was missing, or anything went) it is looked for again.
class RigFinder {
 public:
  std::optional<PlayerRig> Find(const engine::Engine& engine) const;

 private:
  bool StillHolds() const;

  mutable PlayerRig rig_;
  mutable engine::ObjectHandle root_, weapons_, camera_, body_;
};

}  // namespace shooter
