#pragma once
// The player's pointer and back key on the loaded scenes' widgets. A click on a button is the
// engine's click (the button becomes the selected object, then its listeners run); a slider
// follows the pointer while it is held; the back key is the engine's. While an ad is on show
// only the ad's own buttons answer.
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_renderer.h"

namespace engine {
class Engine;
}

namespace input {

class UiInput {
 public:
  explicit UiInput(engine::Engine& engine) : engine_(engine) {}

  // Points are on the reference canvas (see render::Letterbox::ToCanvas).
  void Move(engine::Vec2 point);
  void Press(engine::Vec2 point);
  // A button clicks when the pointer goes up over the button it went down on.
  void Release(engine::Vec2 point);
  void Back();

  render::PointerFeedback Feedback() const { return {hovered_, pressed_}; }

 private:
  void DragTo(engine::Vec2 point);

  engine::Engine& engine_;
  engine::ObjectHandle hovered_;   // button under the pointer
  engine::ObjectHandle pressed_;   // button the pointer went down on
  engine::ObjectHandle dragging_;  // slider held
  render::AdButton pressed_ad_ = render::AdButton::None;
};

}  // namespace input
