#pragma once
// What is drawn over the 3D view at the front of the eye, row by row into the finished frame:
// the weapon in hand, its muzzle flash and the hit marker, from pictures made for a 1280 x 720
// screen and scaled with the frame's height.
#include "platform/world/picture.h"
#include "platform/world/picture_set.h"
#include "platform/world/view.h"

namespace world {

void DrawHand(const View& view, const PictureSet& pictures, FrameBuffer& fb);

}  // namespace world
