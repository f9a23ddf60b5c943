#pragma once
// Draws a View of the grid into a frame buffer, the classic way: one ray per screen column for
// the walls (textured, darker across y and with distance), shaded floor and ceiling rows,
// bodies as upright sprites clipped by a per-column depth buffer, then the weapon in hand, its
// muzzle flash and the hit marker. The window shows the buffer and draws the HUD over it.
// Looking up or down shears the picture (the horizon moves), so the centre of the screen is
// always where a shot goes.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/world/grid.h"
#include "platform/world/picture.h"
#include "platform/world/view.h"

namespace world {

// The pictures the renderer draws with, decoded by whoever loads them (the window, from
// content/sprites). A missing picture is drawn as a flat shape instead.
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

class RaycastRenderer {
 public:
  // Draws into `target` at its size (half of it in each direction when the view asks for the
  // low setting, then doubled up).
  void Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target);

 private:
  void DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb);
  void DrawSprites(const View& view, const PictureSet& pictures, FrameBuffer& fb, float focal, float horizon);
  void DrawHand(const View& view, const PictureSet& pictures, FrameBuffer& fb);

  std::vector<float> depth_;
  std::vector<std::uint32_t> rows_;
  std::vector<std::pair<float, std::size_t>> order_;
  FrameBuffer half_;
};

}  // namespace world
