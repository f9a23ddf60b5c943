#pragma once
// The player-rig actions the automation driver calls, as play would do them. Each checks what it
// needs first: an error changes nothing.
#include <cstdint>
#include <optional>

#include "platform/shooter/kit_answer.h"

namespace engine {
class Engine;
}

namespace shooter {

// The rig loses `amount` (> 0) hit points; at 0 or below it reports the player's death once.
// With `bearing`, the hurt comes from a shooter 10 m away, that many degrees clockwise from where
// the player looks (0 ahead, 90 right), as an enemy's shot would. Result: currentHealth, dead.
KitAnswer DamagePlayer(engine::Engine& engine, float amount, std::optional<float> bearing = std::nullopt);
// The weapon in hand fires `shots` (>= 0) rounds at once, reloading from the reserve as it goes.
// Result: fired (fewer when the ammunition runs out), magazineRounds, reserveAmmo.
KitAnswer FireShots(engine::Engine& engine, std::int32_t shots);
// Takes slot `slot` in hand if it exists and is owned. Result: currentSlot.
KitAnswer SelectSlot(engine::Engine& engine, std::int32_t slot);
// The rig's state: currentHealth, currentSlot, startSlot, lookSensitivity, slots
// ([{owned, reserveAmmo, magazineRounds}] in slot order, null for a missing weapon object),
// audioSources ([{path, enabled}] for every audio source on the rig, active or not), and the
// rig's position, rotation (world) and scale (local). A missing part reads as null.
KitAnswer ReadRig(const engine::Engine& engine);

}  // namespace shooter
