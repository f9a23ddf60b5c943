/*
 * Checks a loaded story scene for the named objects and components a level needs, and returns the
 * problems as a list instead of stopping at the first. One Checker passes through the controller,
 * level, rig and health checks in turn, and its lookups record an error whenever they come back
 * empty. The lookups nest, so a missing object yields null and the checks that depend on it are
 * skipped. The errors therefore stand in the order of the checks.
 */
#include "level/story_scene_contract.h"

#include <algorithm>

#include "level/game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/widgets.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace level {
namespace {

// The first object of that name active by its own flag and its ancestors', depth first: what the
// game's find-by-name reaches once the scene runs.
engine::GameObject* FindActive(const std::vector<engine::GameObject*>& roots, const std::string& name) {
  for (engine::GameObject* object : roots) {
    // An inactive or destroyed object is passed over together with all its descendants, since the
    // search never goes down into it. An object further down the first root is found before the
    // second root itself.
    if (!object || object->IsDestroyed() || !object->activeSelf()) continue;
    if (object->name() == name) return object;
    std::vector<engine::GameObject*> children;
    for (const auto& child : object->children()) children.push_back(child.get());
    if (engine::GameObject* found = FindActive(children, name)) return found;
  }
  return nullptr;
}

// Collects the errors of one scene. A lookup that fails has already reported its problem, so
// callers only test for null and must not report it again.
class Checker {
 public:
  explicit Checker(const std::string& scene) : scene_(scene) {}

  void Error(const std::string& path, const std::string& field, const std::string& message) {
    errors_.push_back({scene_, path, field, message});
  }
  engine::GameObject* Named(const std::vector<engine::GameObject*>& roots, const std::string& name) {
    engine::GameObject* found = FindActive(roots, name);
    if (!found) Error("/" + name, "", "no active object named \"" + name + "\"");
    return found;
  }
  engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* found = parent.FindChild(name);
    if (!found) Error(engine::ObjectPathOf(&parent) + "/" + name, "", "no child named \"" + name + "\"");
    return found;
  }
  // A null object passes through silently: Named or Child has reported it already, so one missing
  // object gives one error and not two.
  template <class T>
  T* Carrying(engine::GameObject* object, const std::string& type) {
    if (!object) return nullptr;
    T* found = object->Get<T>();
    if (!found) Error(engine::ObjectPathOf(object), type, "expected a " + type);
    return found;
  }
  // Moves the list out, so it is called once, after the last check.
  engine::ContentErrors Take() { return std::move(errors_); }

 private:
  std::string scene_;
  engine::ContentErrors errors_;
};

void CheckLevels(Checker& check, const std::vector<engine::GameObject*>& roots, std::size_t levelCount) {
  engine::GameObject* levels = check.Named(roots, "AllLevels");
  if (!levels) return;
  if (levels->ChildCount() < levelCount + 1)
    check.Error(engine::ObjectPathOf(levels), "children",
                std::to_string(levels->ChildCount()) + " children for " + std::to_string(levelCount) +
                    " levels; child 0 is never played and level L is child L + 1, so at least " +
                    std::to_string(levelCount + 1) + " are needed");
  // The second bound keeps Child(k) inside a list that is too short. With 3 levels and 3 children,
  // the count error is recorded and levels 1 and 2 are still checked.
  for (std::size_t k = 1; k <= levelCount && k < levels->ChildCount(); ++k) {
    engine::GameObject& level = *levels->Child(k);
    check.Child(level, "PlayerPosition");
    check.Child(level, "LevelEnemy");
  }
}

void CheckRig(Checker& check, const std::vector<engine::GameObject*>& roots, std::vector<std::int32_t> slots) {
  engine::GameObject* rig = check.Named(roots, shooter::PlayerRig::kRootName);
  if (!rig) return;
  // The three parts of the rig are looked up before the rack is tested, so a missing rack doesn't
  // hide a missing camera or body.
  auto* rack = check.Carrying<shooter::WeaponRack>(check.Child(*rig, shooter::PlayerRig::kWeaponsName), "WeaponRack");
  check.Carrying<shooter::LookControl>(check.Child(*rig, shooter::PlayerRig::kCameraName), "LookControl");
  check.Carrying<shooter::RigVitals>(check.Child(*rig, shooter::PlayerRig::kBodyName), "RigVitals");
  if (!rack) return;
  // The slots came in by value, so the fallbacks can be added freely. Sorting brings equal numbers
  // together for unique, and a slot asked for twice is reported once: {5, 2} becomes {2, 4, 5,
  // 10}.
  for (std::int32_t fallback : {2, 4, shooter::WeaponRack::kGrenadeSlot}) slots.push_back(fallback);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  const std::string path = engine::ObjectPathOf(&rack->object());
  for (std::int32_t slot : slots) {
    const std::string field = "WeaponRack.slotOrder[" + std::to_string(slot) + "]";
    // The range is settled before slotOrder is indexed below. A rack of 10 entries covers slots 0
    // to 9, so the grenade slot 10 needs at least 11.
    if (slot < 0 || static_cast<std::size_t>(slot) >= rack->slotOrder.size())
      check.Error(path, field,
                  "slot " + std::to_string(slot) + " is outside slotOrder (" + std::to_string(rack->slotOrder.size()) +
                      " slots)");
    else if (!rack->slotOrder[static_cast<std::size_t>(slot)].get())
      check.Error(path, field, "slot " + std::to_string(slot) + " holds no WeaponSlot");
  }
}

void CheckHealthHud(Checker& check, const std::vector<engine::GameObject*>& roots) {
  engine::GameObject* hud = check.Named(roots, "PlayerHealth");
  if (!hud) return;
  check.Carrying<engine::Image>(check.Child(*hud, "Health_inner"), "Image");
  check.Carrying<engine::Button>(check.Child(*hud, "HealthBtn"), "Button");
  check.Child(*hud, "Arrow");
}

}  // namespace

engine::ContentErrors CheckStorySceneContract(const std::string& scene, const std::vector<engine::GameObject*>& roots,
                                              std::size_t levelCount, const std::vector<std::int32_t>& slotIndices) {
  Checker check(scene);
  check.Carrying<GameController>(check.Named(roots, "GameController"), "GameController");
  CheckLevels(check, roots, levelCount);
  CheckRig(check, roots, slotIndices);
  CheckHealthHud(check, roots);
  return check.Take();
}

}  // namespace level
