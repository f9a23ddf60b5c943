#pragma once
// The player's pointer and back key on the loaded scenes' widgets. A click on a button is the
// engine's click (the button becomes the selected object, then its listeners run); a slider
// follows the pointer while it is held; the back key is the engine's. While an ad is on show
// only the ad's own buttons answer.
#include <optional>
#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_renderer.h"

namespace ads {
class AdMediation;
}
namespace engine {
class Engine;
}

namespace input {

// Presses a button of the ad on show, as the player's tap on it does: nothing, or the network's
// refusal (a line for the log).
std::optional<std::string> PressAdButton(ads::AdMediation& ads, render::AdButton button);

class UiInput {
 public:
  explicit UiInput(engine::Engine& engine) : engine_(engine) {}

  // Points are on the reference canvas (see render::Letterbox::ToCanvas).
  void Move(engine::Vec2 point);
  void Press(engine::Vec2 point);
  // A button clicks when the pointer goes up over the button it went down on.
  void Release(engine::Vec2 point);
  void Back();

  render::PointerFeedback Feedback() const {
    render::PointerFeedback feedback;
    feedback.hovered = hovered_;
    feedback.pressed = pressed_;
    return feedback;
  }

 private:
  void DragTo(engine::Vec2 point);

  engine::Engine& engine_;
  engine::ObjectHandle hovered_;   // button under the pointer
  engine::ObjectHandle pressed_;   // button the pointer went down on
  engine::ObjectHandle dragging_;  // slider held
  render::AdButton pressed_ad_ = render::AdButton::None;
};

}  // namespace input
