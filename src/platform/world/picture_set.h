#pragma once
// The pictures the 3D view draws with, decoded by whoever loads them (the window, from
// content/sprites). A missing picture is drawn as a flat shape instead.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/world/picture.h"
#include "platform/world/tile_map.h"

namespace world {

struct PictureSet {
  std::array<Picture, kWallTextureCount> walls;  // wall_0 .. wall_5
  std::unordered_map<std::string, Picture> sprites;  // by sprite name: enemy_rifleman, enemy_rifleman_dead, ...
  Picture rifleView;    // weapon_view_rifle
  Picture pistolView;   // weapon_view_pistol
  Picture muzzleFlash;  // muzzle_flash
  Picture hitMarker;    // hit_marker

  // Every sprite name the set can use, for a loader to fetch: the walls, each enemy kind
  // standing and dead, the weapon views, the flash and the marker.
  static std::vector<std::string> SpriteNames();
  // Puts a decoded picture where its sprite name belongs; false for a name not used here.
  bool Put(const std::string& name, Picture picture);
};

}  // namespace world
