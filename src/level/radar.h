#pragma once
// The HUD's radar, for finding the last enemies of a level. The object carrying it gives the
// place (its UiRect) and usually the rim picture; the window paints the radar itself into the
// level's 3D view under that spot before the HUD's widgets are drawn over it. It shows only while
// it runs, so with the HUD (hidden when paused or ended).
#include "platform/engine/behaviour.h"

namespace level {

class Radar : public engine::Behaviour {
  REFLECTED_TYPE(Radar)
 public:
  REFLECTED_FIELD(float, range) = 30;             // floor units from the middle to the rim
  REFLECTED_FIELD(float, innerFraction) = 0.86f;  // the disc's radius as a part of half the object's size (inside the rim)
};

}  // namespace level
