#pragma once
// Places the entries of a menu list on screen. The lists are filled with copies of a template,
// and every copy starts on the template's own rectangle; this behaviour, on the list's container,
// puts its active children in rows (or a grid) instead. Spacing, columns and the first entry's
// place come from the scene, so a screen's look stays content. It only moves rectangles.
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace frontend {

class ListLayout : public engine::Behaviour {
  REFLECTED_TYPE(ListLayout)
 public:
  // Centre of the first entry, from the container's centre (canvas pixels, y up).
  REFLECTED_FIELD(engine::Vec2, origin);
  // From an entry's centre to the next one's in its row (x), and to the row below's (y, downwards).
  REFLECTED_FIELD(engine::Vec2, spacing){0, 100};
  // Entries per row; 1 makes a column. Anything below 1 counts as 1.
  REFLECTED_FIELD(std::int32_t, columns) = 1;

  // Places every active child now, in child order. Copies flagged for destruction (a list being
  // refilled) take no place.
  REFLECTED_METHOD(void, Arrange, ());

 protected:
  // On showing, so a screen filled while hidden appears in order; every frame, so a list refilled
  // while shown is in order before it is drawn.
  void OnEnable() override { Arrange(); }
  void OnFrame() override { Arrange(); }
};

}  // namespace frontend
