#pragma once
// The bot's hands: what it decides goes into the game as a player's input events, through the
// same path as the window's and the driver's (input::PlayerInput). Each control is the first key
// bound to it, held and let go as the decisions change; the look is mouse motion; the steering,
// which the bot gives between full and none, is a stick's two axes. Taps land where a button or
// an ad's close button is drawn.
#include <string_view>

#include "platform/engine/math.h"
#include "platform/input/player_input.h"
#include "platform/world/player_controls.h"

namespace engine {
class Button;
class Engine;
}

namespace flow {

class BotHands {
 public:
  BotHands(engine::Engine& engine, input::PlayerInput& input) : engine_(engine), input_(input) {}

  // This frame's controls, given before the frame runs. The mouse's part (look, fire) is given
  // only while the level holds the mouse: a free pointer's button would press the widgets.
  void Give(const world::PlayerControls& controls);
  // Lets go of everything held.
  void LetGo();
  // The key bound to `action` pressed and let go; false when nothing is bound to it.
  bool Press(std::string_view action);
  // A tap on the canvas.
  void Tap(engine::Vec2 at);
  // A tap at the centre of the button where it is drawn; false when it is not drawn or something
  // drawn over it would take the tap.
  bool Tap(const engine::Button& button);
  // The shown ad's close button tapped, if it shows; false when there is none to tap.
  bool CloseAd();

 private:
  void Hold(std::string_view action, bool held, bool& now);
  input::KeyCode FirstKey(std::string_view action) const;

  engine::Engine& engine_;
  input::PlayerInput& input_;
  world::PlayerControls given_;  // what is held now
  bool sprinting_ = false, firing_ = false;
};

}  // namespace flow
