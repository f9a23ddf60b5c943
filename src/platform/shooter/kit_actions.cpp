/*
 * Lets a driver hurt the player, fire, switch weapons and read the rig, with JSON answers. Each
 * action looks up the rig, checks its arguments and the part it needs, and only then acts through
 * the rig's own vitals or rack. The answers are read from those parts after the change, so they
 * tell the outcome and not the request. ReadRig needs only the rig itself and works around absent
 * parts.
 */
#include "platform/shooter/kit_actions.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace shooter {
namespace {

using nlohmann::json;

const std::string kNoRig = "no player rig: no active object \"Player\"";

std::string MissingPart(const char* type, const char* child) {
  return std::string("the player rig has no ") + type + " on \"" + child + "\"";
}

json Vector(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Inactive children are walked too, so silent sources still show up in the answer; destroyed ones
// can still be in the child list and are left out.
void CollectAudio(const engine::GameObject& object, json& out) {
  for (const auto& b : object.behaviours())
    if (dynamic_cast<const AudioSource*>(b.get()))
      out.push_back({{"path", engine::ObjectPathOf(&object)}, {"enabled", b->enabled()}});
  for (const auto& child : object.children())
    if (!child->IsDestroyed()) CollectAudio(*child, out);
}

}  // namespace

KitAnswer DamagePlayer(engine::Engine& engine, float amount, std::optional<float> bearing) {
  // Written as a negated comparison so that NaN is refused along with zero and negatives; the
  // second test stops infinity.
  if (!(amount > 0) || !std::isfinite(amount)) return KitAnswer::Fail("amount must be a positive number");
  if (bearing && !std::isfinite(*bearing)) return KitAnswer::Fail("bearing must be a number of degrees");
  auto rig = PlayerRig::Find(engine);
  if (!rig) return KitAnswer::Fail(kNoRig);
  if (!rig->vitals) return KitAnswer::Fail(MissingPart("RigVitals", PlayerRig::kBodyName));
  if (!bearing) {
    rig->vitals->TakeDamage(amount);
  } else {
    constexpr float kShooterDistance = 10;
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    // Yaw and bearing add up to a world direction. A player at yaw 90 faces +x; a bearing of 90
    // makes 180 degrees, where the sine is 0 and the cosine -1, so the shooter stands 10 units
    // towards -z, on the player's right.
    const double turn = (rig->Yaw() + *bearing) * kRadiansPerDegree;
    engine::Vec3 from = rig->root->WorldPosition();
    from.x += static_cast<float>(std::sin(turn)) * kShooterDistance;  // yaw 0 looks along +z
    from.z += static_cast<float>(std::cos(turn)) * kShooterDistance;
    rig->vitals->TakeDamageFrom(amount, from);
  }
  return KitAnswer::Ok({{"currentHealth", rig->vitals->currentHealth}, {"dead", rig->vitals->IsDead()}});
}

KitAnswer FireShots(engine::Engine& engine, std::int32_t shots) {
  if (shots < 0) return KitAnswer::Fail("shots must not be negative");
  auto rig = PlayerRig::Find(engine);
  if (!rig) return KitAnswer::Fail(kNoRig);
  if (!rig->rack) return KitAnswer::Fail(MissingPart("WeaponRack", PlayerRig::kWeaponsName));
  // Taken before firing, so the counts in the answer belong to the weapon that was in hand when
  // the call began.
  WeaponSlot* weapon = rig->rack->weaponInHand.get();
  if (!weapon) return KitAnswer::Fail("no weapon in hand");
  const std::int32_t fired = rig->rack->FireRounds(shots);
  return KitAnswer::Ok({{"fired", fired}, {"magazineRounds", weapon->magazineRounds}, {"reserveAmmo", weapon->reserveAmmo}});
}

KitAnswer SelectSlot(engine::Engine& engine, std::int32_t slot) {
  auto rig = PlayerRig::Find(engine);
  if (!rig) return KitAnswer::Fail(kNoRig);
  if (!rig->rack) return KitAnswer::Fail(MissingPart("WeaponRack", PlayerRig::kWeaponsName));
  const std::size_t count = rig->rack->slotOrder.size();
  // With four slots, 0 to 3 pass. The sign is tested before the cast, which would turn a negative
  // slot into a huge unsigned number.
  if (slot < 0 || static_cast<std::size_t>(slot) >= count)
    return KitAnswer::Fail("slot " + std::to_string(slot) + " is out of range: the rig has " + std::to_string(count) +
                           " slots");
  const WeaponSlot* weapon = rig->rack->Slot(slot);
  if (!weapon) return KitAnswer::Fail("slot " + std::to_string(slot) + " has no weapon");
  // Refused here so that the driver gets a reason; nothing is read back from the rack's SelectSlot
  // call itself.
  if (!weapon->owned) return KitAnswer::Fail("slot " + std::to_string(slot) + " is not owned");
  rig->rack->SelectSlot(slot);
  return KitAnswer::Ok({{"currentSlot", rig->rack->currentSlot}});
}

KitAnswer ReadRig(const engine::Engine& engine) {
  auto rig = PlayerRig::Find(engine);
  if (!rig) return KitAnswer::Fail(kNoRig);
  json out = json::object();
  // A default-constructed json is null, so the key stays in the answer even when the part is
  // absent.
  out["currentHealth"] = rig->vitals ? json(rig->vitals->currentHealth) : json();
  out["currentSlot"] = rig->rack ? json(rig->rack->currentSlot) : json();
  out["startSlot"] = rig->rack ? json(rig->rack->startSlot) : json();
  out["lookSensitivity"] = rig->look ? json(rig->look->lookSensitivity) : json();
  // Stays an empty array when the rig has no rack.
  json slots = json::array();
  if (rig->rack)
    for (const auto& ref : rig->rack->slotOrder) {
      // An empty reference still adds a null, which keeps each array index equal to the slot
      // number that SelectSlot takes.
      const WeaponSlot* s = ref.get();
      slots.push_back(s ? json{{"owned", s->owned}, {"reserveAmmo", s->reserveAmmo}, {"magazineRounds", s->magazineRounds}}
                        : json());
    }
  out["slots"] = std::move(slots);
  json audio = json::array();
  CollectAudio(*rig->root, audio);
  out["audioSources"] = std::move(audio);
  out["position"] = Vector(rig->root->WorldPosition());
  out["rotation"] = Vector(rig->root->WorldRotationQuat().ToEuler());
  out["scale"] = Vector(rig->root->transform().scale);
  return KitAnswer::Ok(std::move(out));
}

}  // namespace shooter
