/*
 * Builds the JSON of a playable scene from a tile map, from the inside out: hit zones go into
 * enemies, enemies into a level object and weapons into a player rig, and PracticeSceneText joins
 * these and returns the text. Objects refer to one another by scene path, such as
 * /AllLevels/Level1/LevelEnemy/Enemy3, so an object's name and the paths that hold it must change
 * together. Map positions are flat: their y becomes the scene's z.
 */
#include "support/level_scene.h"

#include "level/level_world.h"

namespace level {
namespace {

using engine::Json;

// In this JSON library a braced list becomes an object when each element is a pair starting with a
// string, and an array otherwise. Json::array states outright that a list is meant, which matters
// most for lists of one.
Json Zone(const char* name, float factor, float height) {
  return {{"name", name},
          {"transform", {{"position", {0, height, 0}}}},
          {"behaviours", Json::array({{{"type", "EnemyHitZone"}, {"damageFactor", factor}}})}};
}

// The defaults describe an empty slot that is not owned, so PlayerRigObject names only what
// differs for a real weapon.
struct Gun {
  bool owned = false;
  int reserve = 0, magazine = 0, magazineSize = 30, reserveLimit = 300;
  float damage = 20, rate = 8, range = 100, spread = 1;
  bool fromReserve = false;
};

Json Weapon(int index, const Gun& g) {
  Json behaviours = Json::array({{{"type", "WeaponSlot"},
                                  {"owned", g.owned},
                                  {"reserveAmmo", g.reserve},
                                  {"magazineRounds", g.magazine},
                                  {"magazineSize", g.magazineSize},
                                  {"reserveLimit", g.reserveLimit},
                                  {"damage", g.damage},
                                  {"roundsPerSecond", g.rate},
                                  {"range", g.range},
                                  {"spread", g.spread},
                                  {"firesFromReserve", g.fromReserve}}});
  // The blast is a second behaviour on the same object with its own damage of 150; the slot's
  // damage stays whatever the Gun holds.
  if (g.fromReserve) behaviours.push_back({{"type", "Explosion"}, {"damage", 150}, {"radius", 6}});
  return {{"name", "Weapon" + std::to_string(index)}, {"behaviours", behaviours}};
}

}  // namespace

// An unknown kind gets the struct's defaults rather than an error. Neither named kind sets the
// zone factors, so the head stays at 4 and the body at 1 for them too.
EnemyKindStats StatsFor(const std::string& kind) {
  if (kind == "heavy") return {.health = 180, .damagePerShot = 8, .roundsPerSecond = 2.5f, .range = 26, .accuracy = 0.35f};
  if (kind == "officer") return {.health = 80, .damagePerShot = 10, .roundsPerSecond = 1, .range = 34, .accuracy = 0.55f};
  return {};
}

Json EnemyObject(const world::TileMap& map, std::size_t index, const std::string& levelPath) {
  // at() throws for an index outside the map.
  const world::MapEnemy& e = map.enemies.at(index);
  const EnemyKindStats s = StatsFor(e.kind);
  Json behaviours = Json::array({{{"type", "EnemyVitals"}, {"health", s.health}},
                                 {{"type", "EnemyWeapon"},
                                  {"damagePerShot", s.damagePerShot},
                                  {"roundsPerSecond", s.roundsPerSecond},
                                  {"range", s.range},
                                  {"accuracy", s.accuracy}}});
  // An enemy without a squad gets neither squad behaviour.
  if (!e.squad.empty()) {
    if (e.leader) {
      // The whole map is searched, so squad members need not be listed together. If enemies 0, 2
      // and 3 share a squad and 2 leads, the list holds the paths of Enemy0 and Enemy3. A leader
      // alone in its squad gets an empty list.
      Json followers = Json::array();
      for (std::size_t j = 0; j < map.enemies.size(); ++j)
        if (j != index && map.enemies[j].squad == e.squad)
          followers.push_back(levelPath + "/LevelEnemy/Enemy" + std::to_string(j));
      behaviours.push_back({{"type", "SquadLeader"}, {"followers", followers}});
    } else {
      behaviours.push_back({{"type", "SquadFollower"}});
    }
  }
  return {{"name", "Enemy" + std::to_string(index)},
          {"transform", {{"position", {e.position.x, 0, e.position.y}}, {"rotation", {0, e.facing, 0}}}},
          {"behaviours", behaviours},
          {"children", Json::array({Zone("NeckHead", s.headFactor, 1.6f), Zone("Body", s.bodyFactor, 1.0f)})}};
}

Json LevelObject(const world::TileMap& map, const std::string& mapPath, const std::string& name) {
  Json enemies = Json::array();
  // The path is fixed under /AllLevels, so the squad references only fit if the caller places this
  // object under a root of that name. The map index i also becomes the number in the enemy's name.
  for (std::size_t i = 0; i < map.enemies.size(); ++i) enemies.push_back(EnemyObject(map, i, "/AllLevels/" + name));
  return {{"name", name},
          {"behaviours", Json::array({{{"type", "LevelMap"}, {"map", mapPath}}})},
          {"children",
           Json::array({{{"name", "PlayerPosition"},
                         {"transform", {{"position", {map.spawn.x, 0, map.spawn.y}}, {"rotation", {0, map.spawnFacing, 0}}}}},
                        {{"name", "LevelEnemy"}, {"children", enemies}}})}};
}

Json PlayerRigObject(const world::Vec2& spawn, float facing, int grenades) {
  Json weapons = Json::array();
  Json order = Json::array();
  // All eleven slots, 0 to 10, get an object even when empty, so a slot's place in `order` equals
  // the number in its name.
  for (int i = 0; i <= 10; ++i) {
    Gun g;
    // Assigning a braced list replaces the whole Gun, and fields left out take their defaults:
    // this one keeps a magazine size of 30 and a reserve limit of 300.
    if (i == 2) g = {.owned = true, .reserve = 150, .magazine = 30, .damage = 34, .rate = 8, .range = 60, .spread = 1.2f};
    if (i == 4) g = {.owned = true, .reserve = 60, .magazine = 12, .magazineSize = 12, .damage = 30, .rate = 3, .range = 40, .spread = 0.8f};
    // There is no magazine here; the count goes straight into the reserve. With 0 grenades the
    // slot still exists but is not owned.
    if (i == 10) g = {.owned = grenades > 0, .reserve = grenades, .magazineSize = 0, .reserveLimit = 10, .rate = 1, .fromReserve = true};
    weapons.push_back(Weapon(i, g));
    order.push_back("/Player/FPS Weapons/Weapon" + std::to_string(i));
  }
  return {{"name", "Player"},
          {"transform", {{"position", {spawn.x, 0, spawn.y}}, {"rotation", {0, facing, 0}}}},
          {"children",
           Json::array({{{"name", "FPS Weapons"},
                         {"transform", {{"position", {0, 1.1f, 0}}}},
                         {"behaviours", Json::array({{{"type", "WeaponRack"}, {"slotOrder", order}, {"startSlot", 2}}})},
                         {"children", weapons}},
                        {{"name", "FPS Camera"},
                         {"transform", {{"position", {0, 1.1f, 0}}}},
                         {"behaviours", Json::array({{{"type", "LookControl"}, {"lookSensitivity", 5}}})}},
                        {{"name", "FPS Player"}, {"behaviours", Json::array({{{"type", "RigVitals"}}})}}})}};
}

std::string PracticeSceneText(const world::TileMap& map, const std::string& mapPath, const Json& extra) {
  // The inactive Level0 takes child index 0, which puts the real level at index 1, matching its
  // name.
  Json objects = Json::array(
      {{{"name", "AllLevels"},
        {"children", Json::array({{{"name", "Level0"}, {"active", false}}, LevelObject(map, mapPath, "Level1")})}},
       PlayerRigObject(map.spawn, map.spawnFacing),
       {{"name", LevelWorld::kObjectName}, {"behaviours", Json::array({{{"type", "LevelWorld"}}})}}});
  // `extra` must be an array: looping over a JSON object would add its values one by one instead
  // of the object itself.
  for (const Json& o : extra) objects.push_back(o);
  return Json{{"objects", objects}}.dump();
}

}  // namespace level
