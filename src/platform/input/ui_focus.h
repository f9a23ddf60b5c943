#pragma once
// The focus a player moves over the widgets with the arrow keys, a D-pad or a stick, and presses
// as a tap would: every interactable button or slider that a tap at its centre would reach (so a
// pop-up's buttons, not those it covers) can take it. A move goes to the nearest such widget in
// that direction; on a focused slider, left and right move its value instead. While an ad is on
// show the focus is on the ad's own close or skip button. The focus shows once it is used and
// hides again when the pointer is.
#include <optional>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/canvas_layout.h"

namespace engine {
class Engine;
}

namespace input {

enum class Direction { Up, Down, Left, Right };

class UiFocus {
 public:
  explicit UiFocus(engine::Engine& engine) : engine_(engine) {}

  void Move(Direction direction);
  // The focused button clicks (the engine's click, after the button sound's owner decides); on
  // an ad, its shown button is pressed.
  void Confirm();
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }

  // The widget the focus is on now (it may have gone since: then nothing), while it shows.
  engine::ObjectHandle Focused() const;
  // The ad's button is focused (an ad is on show and the focus shows).
  bool OnAd() const;

  // Every widget the focus can go to now, in drawing order.
  std::vector<engine::ObjectHandle> Reachable() const;
  // Puts the focus on a widget the focus can go to; false when it cannot go there.
  bool FocusOn(engine::ObjectHandle widget);

 private:
  struct Candidate {
    engine::ObjectHandle object;
    render::CanvasRect rect;
  };
  std::vector<Candidate> Candidates() const;
  // The focused candidate, settled again when its widget went (to the one nearest where it was).
  std::optional<Candidate> Current(const std::vector<Candidate>& candidates);
  bool StepSlider(const Candidate& at, Direction direction);

  engine::Engine& engine_;
  engine::ObjectHandle focused_;
  std::optional<render::CanvasRect> last_rect_;
  bool shown_ = false;
};

}  // namespace input
