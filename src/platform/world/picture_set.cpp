/*
 * Lists the sprite names to fetch and files each decoded picture under its name; a new fixed name
 * has to go into both methods, or it is not fetched or is turned away.
 */
#include "platform/world/picture_set.h"

namespace world {

std::vector<std::string> PictureSet::SpriteNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kWallTextureCount; ++i) names.push_back("wall_" + std::to_string(i));
  for (const char* kind : kEnemyKinds) {
    names.push_back(std::string("enemy_") + kind);
    names.push_back(std::string("enemy_") + kind + "_dead");
  }
  for (const char* n : {"weapon_view_rifle", "weapon_view_pistol", "muzzle_flash", "hit_marker"}) names.push_back(n);
  return names;
}

bool PictureSet::Put(const std::string& name, Picture picture) {
  for (int i = 0; i < kWallTextureCount; ++i)
    if (name == "wall_" + std::to_string(i)) {
      walls[static_cast<std::size_t>(i)] = std::move(picture);
      return true;
    }
  // A wall number past the last texture has matched nothing above and ends in false, while a name
  // starting with enemy_ is taken without a check against kEnemyKinds.
  if (name == "weapon_view_rifle") rifleView = std::move(picture);
  else if (name == "weapon_view_pistol") pistolView = std::move(picture);
  else if (name == "muzzle_flash") muzzleFlash = std::move(picture);
  else if (name == "hit_marker") hitMarker = std::move(picture);
  else if (name.starts_with("enemy_")) sprites[name] = std::move(picture);
  else return false;
  return true;
}

}  // namespace world
