#pragma once
// Where a hit-scan shot lands: along the view ray (yaw and pitch), past standing bodies drawn as
// upright sprites that face the shooter, stopped by the first wall. The part of a sprite struck
// chooses the hit zone: its top band is the head.
#include <span>

#include "platform/world/grid.h"

namespace world {

// The share of an enemy sprite, from its top, that shows the head (the sprites keep the head in
// their top 20 %).
inline constexpr float kHeadBand = 0.2f;

enum class AimZone { Head, Body };

// The zone at `fromTop` (0 the top of the sprite, 1 its feet).
inline AimZone ZoneAtHeight(float fromTop) { return fromTop < kHeadBand ? AimZone::Head : AimZone::Body; }

struct ShotTarget {
  Vec2 position;        // feet, on the floor plan
  float halfWidth = 0;  // of the sprite
  float height = 0;     // of the sprite, from the floor
};

struct ShotTrace {
  int target = -1;         // index into the targets; -1 when the shot hits none
  float distance = 0;      // along the floor to the target or the wall; the range when neither
  float fromTop = 0;       // where on the target's sprite, 0 top .. 1 feet
  AimZone zone = AimZone::Body;
};

struct ShotRay {
  Vec2 origin;
  float eyeHeight = 1;
  float yaw = 0;    // degrees, as YawDirection
  float pitch = 0;  // degrees, positive looks down (as the look control turns)
  float range = 100;
};

ShotTrace TraceShot(const Grid& grid, const ShotRay& ray, std::span<const ShotTarget> targets);

// A shot's deviation inside the weapon's cone of half-angle `spread` degrees, from two uniform
// draws in [0, 1): yaw and pitch offsets in degrees, spread evenly over the cone's disc.
struct AimOffset {
  float yaw = 0, pitch = 0;
};
AimOffset SpreadOffset(float spread, float u, float v);

}  // namespace world
