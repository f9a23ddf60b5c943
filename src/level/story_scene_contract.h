#pragma once
// What a story scene must hold for its level controller: the named objects the controller looks
// for and the parts of the player rig it arms. The content checker runs this on every story scene;
// the controller itself copes with a broken scene at run time (one log line, the step skipped).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/content_error.h"

namespace engine {
class GameObject;
}

namespace level {

// Checks the objects `roots` of the story scene `scene` (a loaded scene's engine.Roots(), or the
// roots a SceneBuilder built from the file) for a story of `levelCount` levels:
//  - an active "GameController" carrying a GameController;
//  - an active "AllLevels" with at least levelCount + 1 children, each level child (1 to
//    levelCount) with the direct children "PlayerPosition" and "LevelEnemy";
//  - an active "Player" whose "FPS Weapons" carries a WeaponRack, "FPS Camera" a LookControl and
//    "FPS Player" a RigVitals;
//  - every slot in `slotIndices`, and the grenade slot 10 and the default slots 2 and 4 the
//    profile falls back to, inside the rack's slotOrder and holding a weapon;
//  - an active "PlayerHealth" with the direct children "Health_inner" (an Image), "HealthBtn"
//    (a Button) and "Arrow".
// Each problem names the scene (as the file), the object path and the field.
engine::ContentErrors CheckStorySceneContract(const std::string& scene, const std::vector<engine::GameObject*>& roots,
                                              std::size_t levelCount,
                                              const std::vector<std::int32_t>& slotIndices = {});

}  // namespace level
