#pragma once
// The played level as a place: the active level's map, the player rig moving, looking and
// shooting through it, and the enemies under "LevelEnemy" hunting the player. It runs the kits
// the way play does (the weapon rack fires, hit zones and vitals take the hits, enemy weapons
// hurt the rig), so the level controller hears of every death through the kits' own hooks.
//
// Each story scene carries one on its object "World". Each frame the application hands it the
// player's controls (from input::PlayerInput) before the engine steps.
// The rig, the level objects and the enemies belong to the scene; this keeps only handles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/shooter/fire_timer.h"
#include "platform/shooter/player_rig.h"
#include "platform/world/aim.h"
#include "platform/world/enemy_brain.h"
#include "platform/world/flow_field.h"
#include "platform/world/grid.h"
#include "platform/world/player_controls.h"
#include "platform/world/tile_map.h"
#include "platform/world/view.h"

namespace enemyai {
class EnemyVitals;
class EnemyWeapon;
}  // namespace enemyai

namespace level {

// One enemy below "LevelEnemy", as the world plays it.
struct EnemyBody {
  engine::ObjectHandle object;
  engine::ObjectHandle head;  // its "NeckHead" zone, or the body when it has none
  engine::ObjectHandle body;  // its other hit zone, or the enemy's own object
  engine::Ref<enemyai::EnemyVitals> vitals;  // found once: read every frame
  engine::Ref<enemyai::EnemyWeapon> weapon;
  std::string kind = "rifleman";
  float baseAccuracy = 0.5f;
  float lastHealth = 0;
  int leader = -1;  // index of its squad's leader in the list
  world::EnemyBrain brain;
  bool squadAlarm = false;
  bool dead = false;
};

// What one shot of the player did, for the counters and the bot.
struct ShotRecord {
  bool hit = false;
  bool head = false;
  bool killed = false;
};

class LevelWorld : public engine::Behaviour {
  REFLECTED_TYPE(LevelWorld)
 public:
  static constexpr const char* kObjectName = "World";

  // --- the player's body
  REFLECTED_FIELD(float, walkSpeed) = 4;        // world units per second
  REFLECTED_FIELD(float, sprintSpeed) = 7;
  REFLECTED_FIELD(float, bodyRadius) = 0.35f;
  REFLECTED_FIELD(float, eyeHeight) = 1.1f;
  REFLECTED_FIELD(float, wallHeight) = 2;
  REFLECTED_FIELD(float, lookScale) = 0.02f;    // degrees per mouse count at look sensitivity 1
  REFLECTED_FIELD(float, stickTurnSpeed) = 30;  // degrees per second, a look stick held full over, at look sensitivity 1
  REFLECTED_FIELD(float, touchLookScale) = 0.05f;  // degrees per canvas pixel a finger drags, at look sensitivity 1
  // --- aim assist, for a stick or a finger (never the mouse), while the player's setting is on
  REFLECTED_FIELD(float, aimAssistAngle) = 6;      // degrees from the crosshair to an enemy's middle where it helps
  REFLECTED_FIELD(float, aimAssistSlowdown) = 0.5f;  // the look turns at this share of its speed there
  REFLECTED_FIELD(float, aimAssistPull) = 8;       // and is drawn towards the enemy by up to this, degrees a second
  // --- the enemies' bodies
  REFLECTED_FIELD(float, enemyHeight) = 1.8f;
  REFLECTED_FIELD(float, enemyHalfWidth) = 0.45f;
  REFLECTED_FIELD(float, enemyRadius) = 0.35f;
  REFLECTED_FIELD(float, enemyCloseness) = 1.2f;  // they stop this far from the player
  // --- grenades
  REFLECTED_FIELD(float, grenadeThrowDistance) = 8;
  REFLECTED_FIELD(float, grenadeFuseSeconds) = 2;  // game clock
  REFLECTED_FIELD(float, grenadeDamage) = 150;     // used when the grenade slot carries no Explosion
  REFLECTED_FIELD(float, grenadeRadius) = 6;
  REFLECTED_FIELD(float, grenadeHearingRange) = 35;
  // --- effects, in game-clock seconds
  REFLECTED_FIELD(float, muzzleFlashSeconds) = 0.06f;
  REFLECTED_FIELD(float, hitMarkerSeconds) = 0.15f;

  // The controls for the next frame (the window's or the bot's). A frame that gets none stands
  // still: nobody is at the controls, as when the automation driver plays the kits directly, and
  // the enemies do not hunt a player who cannot answer.
  void SetControls(const world::PlayerControls& controls) { controls_ = controls; }

  // The controls the player last played with, and the engine frame they were played in (0:
  // none yet); a frame paused, under an ad or dead plays none. The tutorial watches these.
  const world::PlayerControls& PlayedControls() const { return played_; }
  std::uint64_t PlayedFrame() const { return played_frame_; }

  // The level's map is loaded and its bodies found.
  bool Ready() const { return ready_; }
  const world::Grid& grid() const { return grid_; }
  const world::TileMap& map() const { return map_; }
  const std::vector<EnemyBody>& enemies() const { return enemies_; }
  // The player's rig, found once and kept while it lasts.
  std::optional<shooter::PlayerRig> Rig() const;
  // The player's eye on the floor plan, and where it looks.
  world::Vec2 PlayerPosition() const;
  float PlayerYaw() const;
  float PlayerPitch() const;
  bool PlayerDead() const;
  // The view to draw this frame.
  world::View View() const;
  // The same into `view`, reusing what it holds (the window's and the bot's every frame).
  void FillView(world::View& view) const;
  // Where the enemies still alive stand, on the floor plan (for the radar), into `positions`
  // (whatever it held goes; drawn every frame, so its room is reused).
  void LivingEnemyPositions(std::vector<world::Vec2>& positions) const;
  // Play runs (the clock is neither stopped nor held under an ad) and the player is alive: the
  // mouse belongs to the game. Paused, ended, dead or under an ad: it is the widgets'.
  bool WantsMouseCaptured() const;
  // An enemy that the crosshair rests on, with no spread: its index, or -1.
  int EnemyUnderCrosshair() const;
  // -1 when the player looks up by moving down (the invert setting), 1 otherwise.
  float VerticalLookSign() const;
  // The field of view the player chose, within the controls' range (degrees across 16:9).
  float FieldOfView() const;

  // --- counters since the level started
  std::int32_t shotsFired = 0;
  std::int32_t shotsHit = 0;
  std::int32_t headShots = 0;  // kills by a hit on the head
  std::int32_t kills = 0;      // kills by the player's bullets

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  struct Grenade {
    world::Vec2 at;
    double explodesAt = 0;
  };

  bool Bind();
  void BindEnemies(engine::GameObject& level);
  void MovePlayer(const world::PlayerControls& controls, float seconds);
  // Whether the player runs this frame: the sprint key held, or, with the sprint toggle on,
  // switched on by one press and off by the next.
  bool Sprinting(const world::PlayerControls& controls);
  void Look(const world::PlayerControls& controls, float seconds);
  // The bearing to the living enemy the crosshair is nearest to, within aimAssistAngle and in
  // sight; nothing when there is none.
  std::optional<float> AssistBearing() const;
  void HandleWeapons(const world::PlayerControls& controls);
  ShotRecord FireInHand();
  void ThrowGrenade();
  void ExplodeGrenades();
  void ThinkEnemies(float seconds);
  void HearNoise(const world::Vec2& at, float range);
  bool Dead(const EnemyBody& e) const;

  std::optional<world::PlayerControls> controls_;
  world::PlayerControls played_;
  std::uint64_t played_frame_ = 0;
  shooter::RigFinder rig_;
  bool ready_ = false;
  bool sprint_switched_on_ = false;
  bool bind_failed_ = false;
  world::TileMap map_;
  world::Grid grid_;
  world::FlowField towards_player_;
  std::vector<EnemyBody> enemies_;
  std::vector<Grenade> grenades_;
  shooter::FireTimer grenade_pace_;
  double flash_until_ = -1;
  double marker_until_ = -1;
  std::optional<world::Vec2> noise_;
  float noise_range_ = 0;

  // The living enemies a shot can strike, and their places in enemies_.
  void CollectTargets() const;
  // Lists rebuilt every frame, kept so that a frame allocates nothing.
  mutable std::vector<world::ShotTarget> targets_;
  mutable std::vector<std::size_t> target_enemy_;
  std::vector<std::int32_t> owned_;
  std::vector<int> alarms_;
};

// The scene's running LevelWorld, or nullptr. The one found is kept in `kept` and handed back
// while it runs; only then is the scene searched again (a walk over every behaviour), so a
// caller that asks every frame pays for the search once per level.
LevelWorld* RunningWorld(const engine::Engine& engine, engine::Ref<LevelWorld>& kept);

}  // namespace level
