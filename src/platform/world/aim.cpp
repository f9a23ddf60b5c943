/*
 * Traces a shot on the floor plan first and in height second: the wall cast sets the farthest
 * reach, then the targets in front are tested against the ray and the nearest one struck wins.
 */
#include "platform/world/aim.h"

#include <cmath>

namespace world {

ShotTrace TraceShot(const Grid& grid, const ShotRay& ray, std::span<const ShotTarget> targets) {
  ShotTrace out;
  const Vec2 dir = YawDirection(ray.yaw);
  const RayHit wall = grid.CastRay(ray.origin, dir, ray.range);
  const float reach = wall.hit ? wall.distance : ray.range;
  out.distance = reach;
  // Fall per unit of floor distance: at a pitch of 45 degrees the ray drops 1 for each unit
  // travelled.
  const float drop = std::tan(ray.pitch * kDegrees);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ShotTarget& t = targets[i];
    // A sprite stands across the line of sight at the body's centre.
    const Vec2 to = t.position - ray.origin;
    const float along = Dot(to, dir);
    // out.distance shrinks with every hit, so targets may come in any order.
    if (!(along > 0) || along >= out.distance || along > reach) continue;
    const float aside = std::abs(to.x * dir.y - to.y * dir.x);
    if (aside > t.halfWidth) continue;
    const float height = ray.eyeHeight - drop * along;
    if (!(t.height > 0) || height < 0 || height > t.height) continue;
    out.target = static_cast<int>(i);
    out.distance = along;
    out.fromTop = (t.height - height) / t.height;
    out.zone = ZoneAtHeight(out.fromTop);
  }
  return out;
}

AimOffset SpreadOffset(float spread, float u, float v) {
  if (!(spread > 0)) return {};
  // The square root evens out the area: u = 0.25 gives half the radius, whose disc is a quarter of
  // the whole.
  const float radius = spread * std::sqrt(u);
  const float angle = v * 2 * 3.14159265358979f;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace world
