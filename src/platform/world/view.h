#pragma once
// One frame as the player sees it: the eye, the bodies standing about, and what the hand holds.
// The level fills it; the renderer draws it.
#include <string>
#include <vector>

#include "platform/world/vec2.h"

namespace world {

enum class HeldWeapon { None, Rifle, Pistol };

struct SpriteView {
  Vec2 position;         // feet, on the floor plan
  float height = 1.8f;   // world units
  float halfWidth = 0.45f;
  std::string picture;   // sprite name, as content/sprites names them ("enemy_heavy")
};

struct View {
  Vec2 eye;
  float eyeHeight = 1;
  float yaw = 0;    // degrees
  float pitch = 0;  // degrees, positive looks down
  float fieldOfView = 66;  // degrees across a 16:9 view (see FocalLength)
  float wallHeight = 2;
  std::vector<SpriteView> sprites;
  HeldWeapon weapon = HeldWeapon::None;
  bool muzzleFlash = false;
  bool hitMarker = false;
  bool halfResolution = false;  // the low graphics setting
};

// How far the screen stands from the eye, in pixels of a view `height` pixels high: the field of
// view spans the width of a 16:9 view as high as this one, so a wider window sees more at the
// sides and a narrower one less, while what shows above and below stays the same.
float FocalLength(const View& view, int height);
// The angle the view spans across its `width`, in degrees.
float AngleAcross(const View& view, int width, int height);

}  // namespace world
