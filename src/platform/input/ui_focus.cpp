/*
 * Keeps a focus over widgets whose layout is worked out afresh for each use. Move and Confirm
 * gather the candidates, let Current settle which one has the focus, then step a slider, pick the
 * best neighbour or click. Between calls only a handle, its last rectangle and the shown flag
 * remain, so a widget that vanished is replaced at the next such call. While an ad is on show both
 * leave the widgets alone.
 */
#include "platform/input/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/input/ui_input.h"
#include "platform/render/ui_renderer.h"

namespace input {
namespace {

// A focused slider moves by this share of its range a press.
constexpr float kSliderSteps = 20;

engine::Vec2 RectCenter(const render::CanvasRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool Takes(const engine::GameObject& object) {
  if (const auto* button = render::Widget<engine::Button>(object)) return button->interactable;
  if (const auto* slider = render::Widget<engine::Slider>(object)) return slider->interactable;
  return false;
}

ads::AdMediation* AdOnShow(const engine::Engine& engine) {
  auto* ads = engine.services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None ? ads : nullptr;
}

// How far `to` lies from `from` going that way; nothing when it is not that way at all. Those in
// line with the focus (overlapping it across the move) come before those off to the side, then
// the nearest edge, then the least off-line.
std::optional<std::tuple<int, float, float>> Distance(const render::CanvasRect& from, const render::CanvasRect& to,
                                                      Direction direction) {
  const engine::Vec2 a = RectCenter(from), b = RectCenter(to);
  const bool across = direction == Direction::Left || direction == Direction::Right;
  const float ahead = across ? (direction == Direction::Right ? b.x - a.x : a.x - b.x)
                             : (direction == Direction::Down ? b.y - a.y : a.y - b.y);
  // The other centre must lie at least one canvas unit ahead, which rules out widgets level with
  // the focus or behind it.
  if (ahead < 1) return std::nullopt;
  const float gap = across ? (direction == Direction::Right ? to.x - (from.x + from.w) : from.x - (to.x + to.w))
                           : (direction == Direction::Down ? to.y - (from.y + from.h) : from.y - (to.y + to.h));
  const float aside = across ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
  const bool in_line = across ? to.y < from.y + from.h && from.y < to.y + to.h : to.x < from.x + from.w && from.x < to.x + to.w;
  const float reach = std::max(gap, 0.0f);
  // Tuples compare left to right, so being in line beats being near. Going right from (0, 0, 100,
  // 40), a widget at (150, 10, 100, 40) scores (0, 50, 10); one at (110, 60, 100, 40) has the
  // nearer edge but is off-line and scores (1, 10 + 2 * 60, 60), so the first wins.
  return std::make_tuple(in_line ? 0 : 1, in_line ? reach : reach + 2 * aside, aside);
}

}  // namespace

std::vector<UiFocus::Candidate> UiFocus::Candidates() const {
  std::vector<Candidate> out;
  const std::vector<render::UiNode> nodes = render::LayoutScene(engine_);
  for (const render::UiNode& node : nodes) {
    if (!Takes(*node.object) || node.rect.w <= 0 || node.rect.h <= 0) continue;
    // The widget counts if the hit at its centre is itself or something inside it, such as its
    // label. A pop-up drawn over that centre rules it out.
    const render::UiNode* top = render::HitTest(nodes, RectCenter(node.rect));
    bool reachable = false;
    for (const engine::GameObject* o = top ? top->object : nullptr; o && !reachable; o = o->parent())
      reachable = o == node.object;
    if (reachable) out.push_back({node.object->handle(), node.rect});
  }
  return out;
}

// Settling writes focused_ and last_rect_ even while the focus is hidden. With no candidates both
// are kept, so the focus can return to its place once widgets are back.
std::optional<UiFocus::Candidate> UiFocus::Current(const std::vector<Candidate>& candidates) {
  if (candidates.empty()) return std::nullopt;
  // The rectangle is stored again on each match, so it follows a widget that moves.
  for (const Candidate& c : candidates)
    if (c.object == focused_) return last_rect_ = c.rect, c;
  // The focused widget went (its screen changed, a toggle showed its other half): the nearest to
  // where it was, else the largest, which is a screen's main button.
  const Candidate* best = &candidates.front();
  if (last_rect_) {
    const engine::Vec2 was = RectCenter(*last_rect_);
    float nearest = std::numeric_limits<float>::infinity();
    for (const Candidate& c : candidates) {
      const engine::Vec2 at = RectCenter(c.rect);
      const float d = std::hypot(at.x - was.x, at.y - was.y);
      if (d < nearest) nearest = d, best = &c;
    }
  } else {
    for (const Candidate& c : candidates)
      if (c.rect.w * c.rect.h > best->rect.w * best->rect.h) best = &c;
  }
  focused_ = best->object;
  last_rect_ = best->rect;
  return *best;
}

bool UiFocus::StepSlider(const Candidate& at, Direction direction) {
  if (direction != Direction::Left && direction != Direction::Right) return false;
  engine::GameObject* object = at.object.get();
  auto* slider = object ? render::Widget<engine::Slider>(*object) : nullptr;
  if (!slider) return false;
  const float step = (slider->maxValue - slider->minValue) / kSliderSteps;
  // A range of 0 to 100 moves by 5 a press. Left and right count as used whatever the value, so
  // only up and down can take the focus off a slider.
  slider->SetValue(slider->value + (direction == Direction::Right ? step : -step));
  return true;
}

void UiFocus::Move(Direction direction) {
  if (AdOnShow(engine_)) {
    shown_ = true;
    return;
  }
  const std::vector<Candidate> candidates = Candidates();
  // Settled before the shown_ test, so that the first press already has a widget to show.
  const std::optional<Candidate> at = Current(candidates);
  // The first press shows where the focus is rather than moving it somewhere unseen.
  if (!std::exchange(shown_, true) || !at) return;
  if (StepSlider(*at, direction)) return;
  const Candidate* best = nullptr;
  std::tuple<int, float, float> best_distance;
  for (const Candidate& c : candidates) {
    if (c.object == at->object) continue;
    const auto d = Distance(at->rect, c.rect, direction);
    if (d && (!best || *d < best_distance)) best = &c, best_distance = *d;
  }
  // With nothing that way the focus stays where it is; it does not wrap round.
  if (!best) return;
  focused_ = best->object;
  last_rect_ = best->rect;
}

void UiFocus::Confirm() {
  if (ads::AdMediation* ads = AdOnShow(engine_)) {
    shown_ = true;
    // Unlike a widget, the ad's button is pressed by the first confirm, even if the focus was
    // hidden until then.
    if (const auto refused = PressAdButton(*ads, render::ShownAdButton(*ads))) engine_.Log(*refused);
    return;
  }
  const std::optional<Candidate> at = Current(Candidates());
  if (!std::exchange(shown_, true) || !at) return;
  engine::GameObject* object = at->object.get();
  if (auto* button = object ? render::Widget<engine::Button>(*object) : nullptr) button->Click();
}

engine::ObjectHandle UiFocus::Focused() const {
  if (!shown_ || AdOnShow(engine_)) return {};
  engine::GameObject* object = focused_.get();
  // The widget may have gone or been hidden since it was settled. The caller then gets an empty
  // handle, while focused_ itself waits for Current to replace it.
  return object && object->activeInHierarchy() ? focused_ : engine::ObjectHandle();
}

bool UiFocus::OnAd() const {
  const ads::AdMediation* ads = AdOnShow(engine_);
  return shown_ && ads && render::ShownAdButton(*ads) != render::AdButton::None;
}

std::vector<engine::ObjectHandle> UiFocus::Reachable() const {
  std::vector<engine::ObjectHandle> out;
  for (const Candidate& c : Candidates()) out.push_back(c.object);
  return out;
}

// Goes by the same candidates as a move, so a disabled or covered widget is refused and the focus
// stays as it was. Success also makes the focus show.
bool UiFocus::FocusOn(engine::ObjectHandle widget) {
  for (const Candidate& c : Candidates())
    if (c.object == widget) {
      focused_ = c.object;
      last_rect_ = c.rect;
      shown_ = true;
      return true;
    }
  return false;
}

}  // namespace input
