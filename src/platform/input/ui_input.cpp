/*
 * Turns pointer positions into hovers, clicks and slider values. The scene is laid out afresh for
 * each hit test, and what must outlast one event is kept as object handles, not pointers. A press
 * arms a button, a slider or an ad button; Move carries a held slider along, and Release disarms
 * all three before it decides whether anything was clicked. Each of these steps asks about a
 * showing ad before it touches the scene.
 */
#include "platform/input/ui_input.h"

#include <algorithm>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/render/canvas_layout.h"

namespace input {
namespace {

struct Target {
  engine::GameObject* object = nullptr;
  engine::Button* button = nullptr;
  engine::Slider* slider = nullptr;
};

// The button or slider the topmost widget under the point belongs to: its own or its
// nearest ancestor's.
Target TargetAt(const std::vector<render::UiNode>& nodes, engine::Vec2 point) {
  // A miss leaves the loop unentered and gives an empty Target. The walk stops at the first button
  // or slider even if it is not interactable, so a disabled one still shields whatever lies above
  // it in the hierarchy.
  const render::UiNode* hit = render::HitTest(nodes, point);
  for (engine::GameObject* o = hit ? hit->object : nullptr; o; o = o->parent()) {
    if (auto* button = render::Widget<engine::Button>(*o)) return {o, button, nullptr};
    if (auto* slider = render::Widget<engine::Slider>(*o)) return {o, nullptr, slider};
  }
  return {};
}

const ads::AdMediation* ShowingAd(const engine::Engine& engine) {
  const auto* ads = engine.services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None ? ads : nullptr;
}

}  // namespace

std::optional<std::string> PressAdButton(ads::AdMediation& ads, render::AdButton button) {
  // The button was found shown just now, so the network accepts the end it asks for.
  switch (button) {
    case render::AdButton::CloseInterstitial: return ads.Close();
    case render::AdButton::SkipVideo: return ads.Finish(false);
    case render::AdButton::CloseVideo: return ads.Finish(true);
    case render::AdButton::None: return std::nullopt;
  }
  return std::nullopt;
}

void UiInput::Move(engine::Vec2 point) {
  if (ShowingAd(engine_)) {
    hovered_ = {};
    return;
  }
  // A held slider takes the move before any hit test, so it keeps following a pointer that has
  // left it and hovered_ stays as it was.
  if (dragging_) return DragTo(point);
  const Target target = TargetAt(render::LayoutScene(engine_), point);
  hovered_ = target.button ? target.object->handle() : engine::ObjectHandle();
}

void UiInput::Press(engine::Vec2 point) {
  if (const auto* ads = ShowingAd(engine_)) {
    pressed_ad_ = render::AdButtonAt(*ads, point);
    return;
  }
  const Target target = TargetAt(render::LayoutScene(engine_), point);
  if (target.button && target.button->interactable) {
    pressed_ = hovered_ = target.object->handle();
  } else if (target.slider && target.slider->interactable) {
    dragging_ = target.object->handle();
    DragTo(point);
  }
}

void UiInput::Release(engine::Vec2 point) {
  // All three are cleared before any return, so a press cut short by an ad cannot click a button
  // at some later release.
  const engine::ObjectHandle pressed = std::exchange(pressed_, {});
  dragging_ = {};
  const render::AdButton pressed_ad = std::exchange(pressed_ad_, render::AdButton::None);
  if (auto* ads = engine_.services().Get<ads::AdMediation>(); ads && ads->OnShow() != ads::AdOnShow::None) {
    // A press made before the ad appeared left None here, so its release does nothing to the ad.
    if (pressed_ad == render::AdButton::None || render::AdButtonAt(*ads, point) != pressed_ad) return;
    if (const auto refused = PressAdButton(*ads, pressed_ad)) engine_.Log(*refused);
    return;
  }
  if (pressed.IsNull()) return;
  const Target target = TargetAt(render::LayoutScene(engine_), point);
  // Checked again because the button may have been disabled, or covered by another widget, since
  // the press.
  if (target.button && target.button->interactable && target.object->handle() == pressed) target.button->Click();
}

void UiInput::Back() {
  if (!ShowingAd(engine_)) engine_.PressBackKey();
}

void UiInput::DragTo(engine::Vec2 point) {
  engine::GameObject* object = dragging_.get();
  auto* slider = object ? render::Widget<engine::Slider>(*object) : nullptr;
  // The slider can vanish, be disabled or be hidden while held; any of these ends the drag.
  if (!slider || !slider->interactable || !object->activeInHierarchy()) {
    dragging_ = {};
    return;
  }
  for (const render::UiNode& node : render::LayoutScene(engine_)) {
    if (node.object != object) continue;
    // Guards the division below.
    if (node.rect.w <= 0) return;
    // With x 100 and w 200, a pointer at 150 gives 0.25, which on a range of 0 to 10 sets 2.5;
    // past either edge the value stays at that end.
    const float fraction = std::clamp((point.x - node.rect.x) / node.rect.w, 0.0f, 1.0f);
    slider->SetValue(slider->minValue + fraction * (slider->maxValue - slider->minValue));
    return;
  }
}

}  // namespace input
