/*
 * Turns the scene tree into a flat list of rectangles in drawing order, then answers questions
 * from that list. LayoutScene walks down from each root, and every object is placed inside the
 * rectangle its parent just got, so a parent has to be placed before its children. HitTest reads
 * the list backwards to find what lies on top, and FindDrawn uses HitTest to tell whether a tap
 * would reach an object. Nothing is kept between calls, so a list is only as fresh as the scene it
 * was made from.
 */
#include "platform/render/canvas_layout.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"

namespace render {
namespace {

// Along one axis: the parent's start and length, the rect's anchors, pivot, position and size.
// Returns the rect's start and length, in the same direction as the parent's.
void PlaceAxis(float start, float length, float anchor_min, float anchor_max, float pivot, float position, float size,
               float* out_start, float* out_length) {
  // With a parent of 1280, both anchors and the pivot at 0.5, position 0 and size 200, the pivot
  // lands at 640 and the rect runs from 540 for 200.
  const float a0 = start + anchor_min * length;
  const float a1 = start + anchor_max * length;
  const float own = (a1 - a0) + size;
  const float pivot_at = a0 + (a1 - a0) * pivot + position;
  *out_start = pivot_at - pivot * own;
  *out_length = own;
}

float SliderFraction(const engine::Slider& slider) {
  const float span = slider.maxValue - slider.minValue;
  // Written as a negation so that a NaN span also gives 0, as equal or reversed limits do; the
  // division below then has a positive divisor.
  if (!(span > 0)) return 0;
  return std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f);
}

bool CarriesWidget(const engine::GameObject& object) {
  return Widget<engine::Image>(object) || Widget<engine::Text>(object) || Widget<engine::Button>(object) ||
         Widget<engine::Slider>(object);
}

void Walk(const engine::GameObject& object, const CanvasRect& parent_rect, const engine::Slider* parent_slider,
          std::vector<UiNode>& out) {
  // Leaving here drops the whole subtree, not just this object.
  if (!object.activeInHierarchy()) return;
  CanvasRect rect = parent_rect;
  if (const auto* ui = object.Get<engine::UiRect>()) {
    // Children stretched across (different x anchors) keep their own anchors and are placed as
    // usual.
    if (parent_slider && ui->anchorMin.x == ui->anchorMax.x) {
      // A copy takes the new anchor, so laying out leaves the scene's data as it was.
      engine::UiRect handle = *ui;
      handle.anchorMin.x = handle.anchorMax.x = SliderFraction(*parent_slider);
      rect = PlaceRect(parent_rect, handle);
    } else {
      rect = PlaceRect(parent_rect, *ui);
    }
  }
  if (CarriesWidget(object))
    out.push_back({const_cast<engine::GameObject*>(&object), rect, -object.transform().rotation.z});
  // Handed to direct children only: a grandchild gets its own parent's slider, or null. A disabled
  // slider also gives null, so its handle stays at its authored anchor.
  const engine::Slider* slider = Widget<engine::Slider>(object);
  for (const auto& child : object.children()) Walk(*child, rect, slider, out);
}

}  // namespace

CanvasRect PlaceRect(const CanvasRect& parent, const engine::UiRect& rect) {
  CanvasRect out;
  PlaceAxis(parent.x, parent.w, rect.anchorMin.x, rect.anchorMax.x, rect.pivot.x, rect.position.x, rect.size.x, &out.x,
            &out.w);
  // y up inside the parent: measured from its bottom edge, then turned to y down.
  float bottom = 0, height = 0;
  PlaceAxis(0, parent.h, rect.anchorMin.y, rect.anchorMax.y, rect.pivot.y, rect.position.y, rect.size.y, &bottom,
            &height);
  out.h = height;
  // In a parent at y 0 and 720 high, a rect 50 high whose bottom is 10 up gets y = 720 - 60 = 660.
  out.y = parent.y + parent.h - (bottom + height);
  return out;
}

CanvasRect PlacedRect(const engine::GameObject& object) {
  // Recurses up to the root, without asking whether the objects are active or carry a widget.
  const CanvasRect parent = object.parent() ? PlacedRect(*object.parent()) : kFullCanvas;
  const auto* ui = object.Get<engine::UiRect>();
  return ui ? PlaceRect(parent, *ui) : parent;
}

std::vector<UiNode> LayoutScene(const engine::Engine& engine) {
  std::vector<UiNode> nodes;
  for (const engine::GameObject* root : engine.Roots())
    if (root) Walk(*root, kFullCanvas, nullptr, nodes);
  return nodes;
}

const UiNode* HitTest(const std::vector<UiNode>& nodes, engine::Vec2 point) {
  // Later nodes are drawn over earlier ones, so the first match from the end is the topmost.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const engine::GameObject& object = *it->object;
    const bool takes_pointer =
        Widget<engine::Image>(object) || Widget<engine::Button>(object) || Widget<engine::Slider>(object);
    if (takes_pointer && it->rect.Contains(point)) return &*it;
  }
  return nullptr;
}

std::optional<DrawnWidget> FindDrawn(const std::vector<UiNode>& nodes, const engine::GameObject& object) {
  for (const UiNode& node : nodes) {
    if (node.object != &object) continue;
    DrawnWidget drawn{node.rect};
    const UiNode* top = HitTest(nodes, drawn.Center());
    // Climbs from the node that was hit towards the root. An image inside a button still counts as
    // reaching the button, while an unrelated panel over it climbs past without a match.
    for (const engine::GameObject* o = top ? top->object : nullptr; o && !drawn.reachable; o = o->parent())
      drawn.reachable = o == &object;
    return drawn;
  }
  return std::nullopt;
}

}  // namespace render
