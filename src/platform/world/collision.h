#pragma once
// Bodies on the floor plan: a square of half-width `radius` that cannot enter wall cells. A move
// into a wall keeps the part of it that runs along the wall, so a body slides instead of sticking.
#include "platform/world/grid.h"

namespace world {

// Where a body at `from` ends after trying to move by `delta`.
Vec2 SlideMove(const Grid& grid, const Vec2& from, const Vec2& delta, float radius);
// Whether a body of that radius at `at` overlaps a wall.
bool Overlaps(const Grid& grid, const Vec2& at, float radius);

}  // namespace world
