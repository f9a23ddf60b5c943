#pragma once
// Where the widgets of the loaded scenes sit on the 1280x720 reference canvas, in drawing order.
// Canvas rectangles here are y-down (top-left origin), as a screen is; scene data is y-up.
#include <optional>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace engine {
class Engine;
class UiRect;
}  // namespace engine

namespace render {

struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;  // left, top, width, height in canvas pixels
  bool Contains(engine::Vec2 point) const { return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h; }
};

inline constexpr CanvasRect kFullCanvas{0, 0, 1280, 720};

// The rectangle of `rect` inside its parent's: anchors and pivot are fractions of the parent
// (y up), position moves the pivot from its anchor point, size is added to the anchors' span.
CanvasRect PlaceRect(const CanvasRect& parent, const engine::UiRect& rect);

// The object's widget of type T while it is enabled (a disabled widget neither draws nor hits).
template <class T>
T* Widget(const engine::GameObject& object) {
  T* widget = object.Get<T>();
  return widget && widget->enabled() ? widget : nullptr;
}

// One object that draws or takes the pointer (it has an image, text, button or slider).
struct UiNode {
  engine::GameObject* object = nullptr;
  CanvasRect rect;
  float angle = 0;  // degrees clockwise on screen (the object's own z turn)
};

// Where one object sits on the canvas, through its parents (an object without a UiRect takes
// its parent's rectangle). A slider's handle is placed as an ordinary child here.
CanvasRect PlacedRect(const engine::GameObject& object);

// Every object active in the hierarchy that carries a widget, parents before children and
// children in order, scene roots before persistent ones. An object without a UiRect takes its
// parent's rectangle. The direct children of a slider with a point anchor across are its
// handle: their horizontal anchor follows the slider's value.
std::vector<UiNode> LayoutScene(const engine::Engine& engine);

// The topmost node under `point` that takes the pointer (an image, a button or a slider);
// texts do not, so a label never hides the button under it. nullptr when none.
const UiNode* HitTest(const std::vector<UiNode>& nodes, engine::Vec2 point);

// Where an object is drawn, for whoever taps it as a player would.
struct DrawnWidget {
  CanvasRect rect;
  bool reachable = false;  // a tap at its centre lands on it (or inside it): nothing drawn over it there
  engine::Vec2 Center() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};
// Nothing when the object is not drawn now (inactive in the hierarchy, or no widget of its own).
std::optional<DrawnWidget> FindDrawn(const std::vector<UiNode>& nodes, const engine::GameObject& object);

}  // namespace render
