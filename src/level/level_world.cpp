/*
 * Plays one level: the first frame binds the active level's map, grid and enemies, and each later
 * frame turns the player's controls into movement and shots, sets off due grenades and then lets
 * the enemies think. That order matters, because shots and blasts leave a noise and lost health
 * behind for the enemies to notice in the same frame. Enemies are known by their index in
 * enemies_, which squads and shot targets both rely on. The drawing, radar and crosshair queries
 * read the same state between frames and may be called at any time, with empty answers when there
 * is no rig.
 */
#include "level/level_world.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "platform/enemyai/enemy_hit_zone.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/enemyai/enemy_weapon.h"
#include "platform/enemyai/squad_follower.h"
#include "platform/enemyai/squad_leader.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/input/key_bindings.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/explosion.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/world/aim.h"
#include "platform/world/collision.h"
#include "platform/world/map_loader.h"
#include "catalog/game_data.h"
#include "level/enemy_difficulty.h"
#include "level/level_map.h"
#include "profile/static_key.h"

namespace level {
namespace {

const auto kLevelWorld = engine::Register<LevelWorld>("LevelWorld");

// A weapon that holds this few rounds is drawn as a pistol.
constexpr std::int32_t kPistolMagazine = 15;
// Spread is drawn as a whole number of steps and divided down to a fraction, so u and v move in
// steps of 1/10000.
constexpr int kRandomSteps = 10000;

// The floor plan's y is the scene's z, which is why movement further down adds a plan y to
// position.z.
world::Vec2 FloorOf(const engine::Vec3& v) { return {v.x, v.z}; }

// The hit zones below an enemy, depth first.
void CollectZones(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  // A zone is listed before the zones under it, and the object passed in is not tested itself.
  for (const auto& child : object.children()) {
    if (child->Get<enemyai::EnemyHitZone>()) out.push_back(child.get());
    CollectZones(*child, out);
  }
}

// Tries the object itself, then its children depth first, and returns the first match or nullptr.
template <class T>
T* FindBelow(engine::GameObject& object) {
  if (T* t = object.Get<T>()) return t;
  for (const auto& child : object.children())
    if (T* t = FindBelow<T>(*child)) return t;
  return nullptr;
}

// Climbs the parent links from `o`; a null `o` gives false.
bool IsAncestorOrSelf(const engine::GameObject& ancestor, const engine::GameObject* o) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

void LevelWorld::OnFirstFrame() {
  if (!Bind()) bind_failed_ = true;
}

// Each failure is logged and returns before ready_ is set, and without ready_ OnFrame plays
// nothing and EnemyUnderCrosshair answers -1.
bool LevelWorld::Bind() {
  engine::GameObject* all = engine().Find("AllLevels");
  if (!all) {
    engine().Log("LevelWorld: no AllLevels in this scene");
    return false;
  }
  engine::GameObject* level = nullptr;
  // The first active child wins; further active ones are ignored.
  for (const auto& child : all->children())
    if (child->activeInHierarchy()) {
      level = child.get();
      break;
    }
  if (!level) {
    engine().Log("LevelWorld: no level is active under AllLevels");
    return false;
  }
  const LevelMap* named = level->Get<LevelMap>();
  if (!named || named->map.empty()) {
    engine().Log("LevelWorld: level '" + level->name() + "' names no map");
    return false;
  }
  world::MapLoad load = world::LoadMapFile(engine().ContentFolder() / named->map);
  if (!load.map) {
    for (const std::string& problem : load.problems) engine().Log("LevelWorld: " + problem);
    return false;
  }
  map_ = std::move(*load.map);
  // Both the grid and BindEnemies read map_, so the loaded map has to be moved into place first.
  grid_ = world::Grid::FromMap(map_);
  BindEnemies(*level);
  ready_ = true;
  return true;
}

// Pairs roster child i with map enemy i by position alone, so the order under "LevelEnemy" has to
// match the map's. A child beyond the map's list keeps the kind "rifleman" and does not patrol.
// Without a roster the list stays empty and the level still counts as ready.
void LevelWorld::BindEnemies(engine::GameObject& level) {
  enemies_.clear();
  engine::GameObject* roster = level.FindChild("LevelEnemy");
  if (!roster) return;
  const Difficulty::DifficultyInformation* difficulty =
      GameData::instance ? GameData::instance->getChosenDifficulty() : nullptr;
  for (std::size_t i = 0; i < roster->ChildCount(); ++i) {
    engine::GameObject& enemy = *roster->Child(i);
    EnemyBody body;
    body.object = enemy.handle();
    std::vector<engine::GameObject*> zones;
    CollectZones(enemy, zones);
    engine::GameObject* head = nullptr;
    engine::GameObject* rest = nullptr;
    // The first zone with the head's name becomes the head and the first other zone the body. With
    // no other zone the enemy's own object stands in for the body, and with no head zone the body
    // stands in for the head, so a shot at either part has an object to strike.
    for (engine::GameObject* z : zones) {
      if (!head && z->name() == enemyai::kHeadZoneName) head = z;
      else if (!rest && z->name() != enemyai::kHeadZoneName) rest = z;
    }
    body.body = rest ? rest->handle() : enemy.handle();
    body.head = head ? head->handle() : body.body;
    if (i < map_.enemies.size()) body.kind = map_.enemies[i].kind;
    const bool patrols = i < map_.enemies.size() && map_.enemies[i].patrol;
    world::EnemyTuning tuning;
    if (auto* weapon = FindBelow<enemyai::EnemyWeapon>(enemy)) {
      // Runs before accuracy and range are read below, so the values kept are those the scaling
      // leaves behind. With no difficulty the weapon and tuning stay as they are.
      if (difficulty) ScaleEnemy(*difficulty, *weapon, tuning);
      body.weapon = engine::Ref<enemyai::EnemyWeapon>(weapon->object().handle(), weapon);
      body.baseAccuracy = weapon->accuracy;
      // An enemy should not attack from beyond its gun's reach: a tuned range of 20 with a weapon
      // range of 15 gives 15.
      tuning.attackRange = std::min(tuning.attackRange, weapon->range);
    }
    body.brain = world::EnemyBrain(patrols, enemy.transform().rotation.y, tuning);
    if (auto* vitals = enemyai::EnemyVitals::Of(enemy)) {
      body.vitals = engine::Ref<enemyai::EnemyVitals>(vitals->object().handle(), vitals);
      // Starting from the present health keeps the first think from taking full health for a
      // wound.
      body.lastHealth = vitals->health;
    }
    enemies_.push_back(std::move(body));
  }
  // Squads as the kit knows them: each follower learns its leader's place in the list.
  for (std::size_t j = 0; j < enemies_.size(); ++j) {
    // A second pass, because the leader is stored as an index and a follower may stand before its
    // leader in the list. The follower component may sit on a child object, hence the climb to the
    // enemy that owns it; i != j keeps a leader from following itself.
    engine::GameObject* object = enemies_[j].object.get();
    auto* leader = object ? FindBelow<enemyai::SquadLeader>(*object) : nullptr;
    if (!leader) continue;
    for (enemyai::SquadFollower* f : leader->LiveFollowers())
      for (std::size_t i = 0; i < enemies_.size(); ++i)
        if (i != j && enemies_[i].object.get() && IsAncestorOrSelf(*enemies_[i].object.get(), &f->object()))
          enemies_[i].leader = static_cast<int>(j);
  }
}

std::optional<shooter::PlayerRig> LevelWorld::Rig() const { return rig_.Find(engine()); }

world::Vec2 LevelWorld::PlayerPosition() const {
  const auto rig = Rig();
  return rig ? FloorOf(rig->root->WorldPosition()) : world::Vec2{};
}

float LevelWorld::PlayerYaw() const {
  const auto rig = Rig();
  return rig ? rig->Yaw() : 0;
}

float LevelWorld::PlayerPitch() const {
  const auto rig = Rig();
  return rig && rig->look ? rig->look->object().transform().rotation.x : 0;
}

// A missing rig or missing vitals counts as dead: the player then neither moves nor fires, and the
// enemies do not see anyone.
bool LevelWorld::PlayerDead() const {
  const auto rig = Rig();
  return !rig || !rig->vitals || rig->vitals->IsDead();
}

bool LevelWorld::WantsMouseCaptured() const {
  return ready_ && engine().timeScale() > 0 && !engine().ClockHeld() && !PlayerDead();
}

void LevelWorld::OnFrame() {
  // Presses count once; the window hands over fresh controls every frame.
  const std::optional<world::PlayerControls> piloted = std::exchange(controls_, std::nullopt);
  if (!ready_ || !piloted) return;
  const world::PlayerControls& controls = *piloted;
  const float seconds = engine().deltaTime();
  // The controls were already taken above, so a press made while paused is dropped and does not
  // act on resuming. The negated test also turns away a step that is not a number.
  if (engine().timeScale() <= 0 || !(seconds > 0)) return;
  if (!PlayerDead()) {
    // Moving and turning come first, so this frame's shots leave from the new place and direction.
    MovePlayer(controls, seconds);
    HandleWeapons(controls);
    played_ = controls;
    played_frame_ = engine().frame();
  }
  // Runs for a dead player too, so a grenade already thrown still goes off. It precedes the
  // thinking so that the blast's noise and wounds are noticed in this frame.
  ExplodeGrenades();
  ThinkEnemies(seconds);
}

void LevelWorld::MovePlayer(const world::PlayerControls& controls, float seconds) {
  const auto rig = Rig();
  if (!rig) return;
  // Turns the view before the yaw is read, so the step follows where the player looks now.
  Look(controls, seconds);
  // Asked before the return for a player standing still, so a sprint press counts then as well.
  const bool sprinting = Sprinting(controls);
  const float yaw = PlayerYaw();
  world::Vec2 move = world::YawDirection(yaw) * std::clamp(controls.forward, -1.0f, 1.0f) +
                     world::YawDirection(yaw + 90) * std::clamp(controls.strafe, -1.0f, 1.0f);
  const float length = world::Length(move);
  if (!(length > 0)) return;
  // Forward and strafe both at 1 give a length of about 1.41, cut here to 1 so that diagonals are
  // no faster. A half-tilted stick stays below 1 and keeps its slower pace.
  if (length > 1) move = move * (1 / length);
  const float speed = sprinting ? sprintSpeed : walkSpeed;
  const world::Vec2 from = PlayerPosition();
  const world::Vec2 to = world::SlideMove(grid_, from, move * (speed * seconds), bodyRadius);
  engine::Vec3& position = rig->root->transform().position;
  // Only the difference is added, so a root whose local position is offset from its world position
  // keeps that offset. The height is left alone.
  position.x += to.x - from.x;
  position.z += to.y - from.y;
}

bool LevelWorld::Sprinting(const world::PlayerControls& controls) {
  if (engine().Prefs().GetInt(StaticKey::SprintToggle, 0) == 0) {
    // Holding mode clears the switch, so a player who later turns the toggle on starts out
    // walking.
    sprint_switched_on_ = false;
    return controls.sprint;
  }
  // Two presses in one frame are a double tap: on and off again.
  if (controls.sprintPresses % 2 != 0) sprint_switched_on_ = !sprint_switched_on_;
  return sprint_switched_on_;
}

void LevelWorld::Look(const world::PlayerControls& controls, float seconds) {
  const auto rig = Rig();
  if (!rig || !rig->look) return;
  // Degrees at look sensitivity 1: the look control scales them by the player's setting.
  float dx = controls.lookX * lookScale, dy = controls.lookY * lookScale;
  // A stick gives a rate and is multiplied by the frame time, while a finger's drag is already a
  // distance and is not. A stick full over for 0.1 s at 30 degrees a second turns 3 degrees.
  float aided_x = controls.stickLookX * stickTurnSpeed * seconds + controls.touchLookX * touchLookScale;
  float aided_y = controls.stickLookY * stickTurnSpeed * seconds + controls.touchLookY * touchLookScale;
  const bool assisted = controls.aimAssist && engine().Prefs().GetInt(StaticKey::AimAssist, 1) != 0;
  const std::optional<float> bearing = assisted ? AssistBearing() : std::nullopt;
  // Mouse movement is already in dx and dy and is not slowed. With the default share of 0.5, a
  // stick turn of 3 degrees becomes 1.5.
  if (bearing) {
    aided_x *= aimAssistSlowdown;
    aided_y *= aimAssistSlowdown;
  }
  dx += aided_x;
  dy += aided_y;
  const float sign = VerticalLookSign();
  if (dx != 0 || dy != 0) rig->look->Look(dx, dy * sign);
  // The pull helps a player who is aiming or moving, never one who has let go of everything.
  const bool busy = aided_x != 0 || aided_y != 0 || controls.forward != 0 || controls.strafe != 0;
  if (bearing && busy) {
    // The remainder folds the difference into -180 to 180: from yaw 350 to bearing 10 it is 20,
    // not -340. The yaw is read afresh, after the turn above.
    const float off = std::remainder(*bearing - PlayerYaw(), 360.0f);
    // At 8 degrees a second a frame of 0.1 s pulls by at most 0.8 degrees, and never by more than
    // what is left, so the view does not swing past the enemy.
    const float pull = std::min(std::abs(off), aimAssistPull * seconds);
    rig->look->object().transform().rotation.y += off < 0 ? -pull : pull;
  }
}

std::optional<float> LevelWorld::AssistBearing() const {
  const world::Vec2 me = PlayerPosition();
  const float yaw = PlayerYaw();
  std::optional<float> best;
  float nearest = aimAssistAngle;
  for (const EnemyBody& e : enemies_) {
    const engine::GameObject* o = e.object.get();
    if (!o || !o->activeInHierarchy() || Dead(e)) continue;
    const world::Vec2 at = FloorOf(o->WorldPosition());
    const float bearing = world::YawOf(at - me);
    const float off = std::abs(std::remainder(bearing - yaw, 360.0f));
    // `nearest` starts at aimAssistAngle and shrinks with each enemy accepted, so one comparison
    // checks both the cone and the best so far. The sight line is tested last, and only for
    // enemies that pass.
    if (off > nearest || !grid_.HasLineOfSight(me, at)) continue;
    nearest = off;
    best = bearing;
  }
  return best;
}

float LevelWorld::VerticalLookSign() const { return engine().Prefs().GetInt(StaticKey::InvertLook, 0) != 0 ? -1.0f : 1.0f; }

float LevelWorld::FieldOfView() const {
  const auto* keys = engine().services().Get<input::KeyBindings>();
  const input::FieldOfViewRange range = keys ? keys->fieldOfView() : input::FieldOfViewRange{};
  // The stored choice is clamped on each read, so a value outside the range does not reach the
  // view. Without a KeyBindings service the default range applies.
  return range.Clamp(engine().Prefs().GetFloat(StaticKey::FieldOfView, range.standard));
}

void LevelWorld::HandleWeapons(const world::PlayerControls& controls) {
  const auto rig = Rig();
  if (!rig || !rig->rack) return;
  shooter::WeaponRack& rack = *rig->rack;
  // The owned weapons in slot order; the grenades are thrown with their own key.
  std::vector<std::int32_t>& owned = owned_;
  owned.clear();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(rack.slotOrder.size()); ++i)
    if (const shooter::WeaponSlot* s = rack.Slot(i); s && s->owned && i != shooter::WeaponRack::kGrenadeSlot)
      owned.push_back(i);
  // The number counts owned weapons, not slots: with slots 0 and 2 in the list, number 2 selects
  // slot 2. A number past the end does nothing.
  if (controls.weaponNumber >= 1 && static_cast<std::size_t>(controls.weaponNumber) <= owned.size())
    rack.SelectSlot(owned[static_cast<std::size_t>(controls.weaponNumber - 1)]);
  if (controls.weaponStep != 0 && !owned.empty()) {
    const auto here = std::find(owned.begin(), owned.end(), rack.currentSlot);
    const int n = static_cast<int>(owned.size());
    // A current slot that is not in the list, such as the grenades, steps as if from the first
    // owned weapon.
    const int at = here == owned.end() ? 0 : static_cast<int>(here - owned.begin());
    // Wraps both ways. With three weapons, at 0 and a step of -1, the inner remainder is -1,
    // adding 3 gives 2, and the last weapon is chosen.
    const int next = ((at + controls.weaponStep) % n + n) % n;
    rack.SelectSlot(owned[static_cast<std::size_t>(next)]);
  }
  if (controls.reload) rack.Reload();
  if (controls.throwGrenade) ThrowGrenade();
  const bool autoFire = engine().Prefs().GetInt(StaticKey::AutoFireOnOff, 1) != 0;
  // The crosshair is traced only when the fire control is up and auto fire is on, which it is
  // unless the player has switched it off.
  if (controls.fire || (autoFire && EnemyUnderCrosshair() >= 0)) {
    if (rack.currentSlot == shooter::WeaponRack::kGrenadeSlot) ThrowGrenade();
    else FireInHand();
  }
}

// Fires one round from the weapon in hand and reports what it did. The target is worked out first,
// because the rack has to be told what it strikes; the counters move only once the rack has fired.
ShotRecord LevelWorld::FireInHand() {
  ShotRecord record;
  const auto rig = Rig();
  if (!rig || !rig->rack) return record;
  shooter::WeaponSlot* weapon = rig->rack->weaponInHand.get();
  if (!weapon || !weapon->Ready(engine().time())) return record;
  const float u = static_cast<float>(engine().RandomRange(0, kRandomSteps)) / kRandomSteps;
  const float v = static_cast<float>(engine().RandomRange(0, kRandomSteps)) / kRandomSteps;
  const world::AimOffset off = world::SpreadOffset(weapon->spread, u, v);
  CollectTargets();
  const world::ShotTrace trace = world::TraceShot(
      grid_, {PlayerPosition(), eyeHeight, PlayerYaw() + off.yaw, PlayerPitch() + off.pitch, weapon->range}, targets_);
  engine::GameObject* struck = nullptr;
  if (trace.target >= 0) {
    // The trace numbers its own target list, which leaves out the dead, so target_enemy_ leads
    // back to enemies_: with enemy 0 dead, target 0 is enemy 1.
    const EnemyBody& e = enemies_[target_enemy_[static_cast<std::size_t>(trace.target)]];
    struck = (trace.zone == world::AimZone::Head ? e.head : e.body).get();
  }
  enemyai::EnemyVitals* vitals = struck ? enemyai::EnemyVitals::Of(*struck) : nullptr;
  // Noted before the shot, so a kill counts only when this very round took the enemy from alive to
  // dead.
  const bool wasAlive = vitals && !vitals->IsDead();
  // A refused shot leaves the counters, flash and noise untouched. A null target is a miss, which
  // still counts as fired.
  if (!rig->rack->FireAt(struck)) return record;
  ++shotsFired;
  flash_until_ = engine().time() + muzzleFlashSeconds;
  // Made before the hit is looked at, so a miss is heard too. The range is that of a default
  // EnemyTuning, the same for every enemy.
  HearNoise(PlayerPosition(), world::EnemyTuning{}.hearingRange);
  if (!struck) return record;
  record.hit = true;
  record.head = trace.zone == world::AimZone::Head;
  ++shotsHit;
  marker_until_ = engine().time() + hitMarkerSeconds;
  if (wasAlive && vitals->IsDead()) {
    record.killed = true;
    ++kills;
    if (record.head) ++headShots;
  }
  return record;
}

void LevelWorld::ThrowGrenade() {
  const auto rig = Rig();
  if (!rig || !rig->rack) return;
  shooter::WeaponSlot* slot = rig->rack->Slot(shooter::WeaponRack::kGrenadeSlot);
  const double now = engine().time();
  if (!slot || !slot->owned || slot->reserveAmmo <= 0 || !grenade_pace_.Ready(now)) return;
  grenade_pace_.Fired(now, 1);
  // One grenade is spent either way. The reserve was checked to be above zero, so the plain
  // decrement cannot take it negative.
  if (slot->firesFromReserve) {
    if (!slot->UseRound()) return;
  } else {
    --slot->reserveAmmo;
  }
  const world::Vec2 from = PlayerPosition();
  const world::Vec2 dir = world::YawDirection(PlayerYaw());
  // A wall 3 units off gives a landing 3 - 0.35 = 2.65 units away, and no wall within reach gives
  // the full 8. The lower bound of 0 keeps a wall closer than the body's radius from sending it
  // backwards.
  const world::RayHit wall = grid_.CastRay(from, dir, grenadeThrowDistance);
  // It lands short of the wall it would hit.
  const float distance = wall.hit ? std::max(wall.distance - bodyRadius, 0.0f) : grenadeThrowDistance;
  // Landing spot and blast time are both settled at the throw; nothing is simulated in between.
  grenades_.push_back({from + dir * distance, now + grenadeFuseSeconds});
}

void LevelWorld::ExplodeGrenades() {
  const double now = engine().time();
  std::vector<Grenade> due;
  // Due grenades are moved to their own list first, so nothing set off below runs while grenades_
  // is being edited.
  std::erase_if(grenades_, [&](const Grenade& g) {
    if (g.explodesAt > now) return false;
    due.push_back(g);
    return true;
  });
  if (due.empty()) return;
  // These stand unless the grenade slot carries an Explosion, whose figures then replace both.
  float damage = grenadeDamage, radius = grenadeRadius;
  shooter::AudioSource* bang = nullptr;  // the grenade slot's own sound, heard where it lands
  if (const auto rig = Rig(); rig && rig->rack)
    if (shooter::WeaponSlot* slot = rig->rack->Slot(shooter::WeaponRack::kGrenadeSlot)) {
      if (const auto* blast = slot->object().Get<shooter::Explosion>()) {
        damage = blast->damage;
        radius = blast->radius;
      }
      bang = slot->object().Get<shooter::AudioSource>();
    }
  for (const Grenade& g : due) {
    const engine::Vec3 at{g.at.x, 0, g.at.y};
    shooter::Explosion::Detonate(engine(), at, damage, radius);
    if (bang) bang->PlayAt(bang->clip, at);
    HearNoise(g.at, grenadeHearingRange);
  }
}

void LevelWorld::HearNoise(const world::Vec2& at, float range) {
  // Two noises in one frame: the wider one counts (both are near the player anyway).
  if (!noise_ || range > noise_range_) {
    noise_ = at;
    noise_range_ = range;
  }
}

void LevelWorld::ThinkEnemies(float seconds) {
  const world::Vec2 player = PlayerPosition();
  const bool playerDead = PlayerDead();
  const auto rig = Rig();
  shooter::RigVitals* target = rig ? rig->vitals : nullptr;
  // The field is aimed at the player once a frame and shared, so each enemy only looks up its
  // direction.
  towards_player_.Retarget(grid_, player);
  std::vector<int>& alarms = alarms_;
  alarms.clear();
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    EnemyBody& e = enemies_[i];
    engine::GameObject* o = e.object.get();
    if (e.dead || !o || !o->activeInHierarchy()) continue;
    enemyai::EnemyVitals* vitals = e.vitals.get();
    // The flag makes this happen once: the brain is told of the death, and later frames skip the
    // enemy at the check above.
    if (vitals && vitals->IsDead()) {
      e.dead = true;
      e.brain.Die();
      continue;
    }
    world::EnemySenses senses;
    senses.self = FloorOf(o->WorldPosition());
    senses.player = player;
    senses.seesPlayer = !playerDead && grid_.HasLineOfSight(senses.self, player);
    // Distance alone decides, so a noise carries through walls.
    senses.heardShot = noise_ && world::Distance(*noise_, senses.self) <= noise_range_;
    // Compares with the health kept at the previous think, so it has to come before lastHealth is
    // brought up to date below.
    senses.hurt = vitals && vitals->health < e.lastHealth;
    senses.squadAlarm = e.squadAlarm;
    senses.pathToPlayer = towards_player_.DirectionFrom(senses.self);
    e.squadAlarm = false;
    if (vitals) e.lastHealth = vitals->health;
    const world::EnemyIntent intent = e.brain.Think(senses, seconds);
    if (intent.becameAlerted) alarms.push_back(static_cast<int>(i));

    const world::Vec2 wanted = intent.velocity * seconds;
    if (world::Length(wanted) > 0) {
      const world::Vec2 next = senses.self + wanted;
      // A step is refused only if it ends inside enemyCloseness and brings the enemy no further
      // away. Moving from 1.0 to 1.1 is allowed though both are under 1.2, so an enemy that is too
      // close can still back off.
      if (world::Distance(next, player) >= enemyCloseness || world::Distance(next, player) > world::Distance(senses.self, player)) {
        const world::Vec2 to = world::SlideMove(grid_, senses.self, wanted, enemyRadius);
        // Covering less than a tenth of the wanted step counts as stuck: for a step of 0.1,
        // anything under 0.01.
        if (world::Distance(to, senses.self) < 0.1f * world::Length(wanted)) e.brain.Blocked();
        o->transform().position.x += to.x - senses.self.x;
        o->transform().position.z += to.y - senses.self.y;
      }
    }
    o->transform().rotation.y = intent.facing;
    if (intent.shoot && senses.seesPlayer && target)
      if (auto* weapon = e.weapon.get()) {
        // The accuracy for this distance is lent to the weapon for one shot and then put back, so
        // it is worked out from the base figure each time and does not build up from shot to shot.
        weapon->accuracy = world::AccuracyAt(e.baseAccuracy, world::Distance(senses.self, player), weapon->range);
        weapon->ShootAt(*target);
        weapon->accuracy = e.baseAccuracy;
      }
  }
  // Cleared only after the whole list has listened, so one noise is heard in one round of
  // thinking.
  noise_.reset();
  // A leader's alarm reaches its followers on the next frame.
  for (int leader : alarms)
    for (EnemyBody& e : enemies_)
      if (e.leader == leader) e.squadAlarm = true;
}

// Answers with an index into enemies_, not into the target list. The range is that of the weapon
// in hand, or 100 without one. It refills targets_ and target_enemy_, so indices from an earlier
// trace no longer hold afterwards.
int LevelWorld::EnemyUnderCrosshair() const {
  if (!ready_) return -1;
  float range = 100;
  if (const auto rig = Rig(); rig && rig->rack)
    if (const shooter::WeaponSlot* w = rig->rack->weaponInHand.get()) range = w->range;
  CollectTargets();
  const world::ShotTrace trace =
      world::TraceShot(grid_, {PlayerPosition(), eyeHeight, PlayerYaw(), PlayerPitch(), range}, targets_);
  return trace.target >= 0 ? static_cast<int>(target_enemy_[static_cast<std::size_t>(trace.target)]) : -1;
}

// The two lists grow in step: entry k of target_enemy_ is the place in enemies_ of target k.
void LevelWorld::CollectTargets() const {
  targets_.clear();
  target_enemy_.clear();
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    const engine::GameObject* o = enemies_[i].object.get();
    if (enemies_[i].dead || !o || !o->activeInHierarchy()) continue;
    targets_.push_back({FloorOf(o->WorldPosition()), enemyHalfWidth, enemyHeight});
    target_enemy_.push_back(i);
  }
}

// The flag is set only when the enemies think, so the vitals are asked as well and a fresh kill
// shows at once. An enemy whose object is gone counts as dead; one without vitals counts as alive.
bool LevelWorld::Dead(const EnemyBody& e) const {
  if (e.dead || !e.object.get()) return true;
  const enemyai::EnemyVitals* vitals = e.vitals.get();
  return vitals && vitals->IsDead();
}

void LevelWorld::LivingEnemyPositions(std::vector<world::Vec2>& positions) const {
  positions.clear();
  for (const EnemyBody& e : enemies_) {
    const engine::GameObject* o = e.object.get();
    if (o && o->activeInHierarchy() && !Dead(e)) positions.push_back(FloorOf(o->WorldPosition()));
  }
}

world::View LevelWorld::View() const {
  world::View view;
  FillView(view);
  return view;
}

void LevelWorld::FillView(world::View& view) const {
  view.eye = PlayerPosition();
  view.eyeHeight = eyeHeight;
  view.yaw = PlayerYaw();
  view.pitch = PlayerPitch();
  view.wallHeight = wallHeight;
  view.fieldOfView = FieldOfView();
  // The sprites and their names go over last frame's, in place, so a steady frame allocates
  // nothing.
  std::size_t shown = 0;
  for (const EnemyBody& e : enemies_) {
    const engine::GameObject* o = e.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    // The list grows only when more enemies show than it has entries for.
    if (shown == view.sprites.size()) view.sprites.emplace_back();
    world::SpriteView& s = view.sprites[shown++];
    s.position = FloorOf(o->WorldPosition());
    const bool dead = Dead(e);
    // The dead lie along a picture twice as wide as it is high.
    s.height = dead ? enemyHeight / 2 : enemyHeight;
    // With a height of 1.8 a dead enemy is drawn 0.9 high and 0.9 to either side, so 1.8 wide.
    s.halfWidth = dead ? enemyHeight / 2 : enemyHalfWidth;
    s.picture.assign("enemy_").append(e.kind).append(dead ? "_dead" : "");
  }
  // Cuts off sprites left from a frame that showed more enemies.
  view.sprites.resize(shown);
  view.weapon = world::HeldWeapon::None;
  // A magazine of 15 is drawn as a pistol and one of 16 as a rifle; grenades in hand or no weapon
  // leave None.
  if (const auto rig = Rig(); rig && rig->rack)
    if (const shooter::WeaponSlot* w = rig->rack->weaponInHand.get(); w && rig->rack->currentSlot != shooter::WeaponRack::kGrenadeSlot)
      view.weapon = w->magazineSize <= kPistolMagazine ? world::HeldWeapon::Pistol : world::HeldWeapon::Rifle;
  const double now = engine().time();
  // Both end times start at -1, so neither effect shows until a shot sets it.
  view.muzzleFlash = now < flash_until_;
  view.hitMarker = now < marker_until_;
  view.halfResolution = engine().Prefs().GetInt(StaticKey::GraphicHighLow, 1) == 0;
}

LevelWorld* RunningWorld(const engine::Engine& engine, engine::Ref<LevelWorld>& kept) {
  if (LevelWorld* world = kept.get(); world && world->IsRunning()) return world;
  LevelWorld* found = engine.FindBehaviour<LevelWorld>();
  // An empty search clears `kept`, so the next call searches again.
  kept = found ? engine::Ref<LevelWorld>(found->object().handle(), found) : engine::Ref<LevelWorld>();
  return found;
}

}  // namespace level
