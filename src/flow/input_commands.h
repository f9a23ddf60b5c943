#pragma once
// The driver commands that play as a player's hands do, through the same input path as the
// window (input::PlayerInput), headless, on the canvas as it is drawn:
//   tap        {x, y} | {path} | {ad}      the left button down and up there
//   key_down   {key, [x, y]}               a key or mouse button goes down ("W", "Mouse Left")
//   key_up     {key, [x, y]}               and up
//   mouse_move {dx, dy} | {x, y}           the mouse moves (counts, or to a canvas point)
//   wheel      {notches}                   the wheel turns (forward positive)
//   locate     {path} | {ad}               where a widget or an ad's button is drawn
// Canvas points are on the 1280x720 canvas, y down from the top left, as a screenshot's pixels.
namespace automation {
class AutomationDriver;
}
namespace input {
class PlayerInput;
}

namespace flow {

void AddInputCommands(automation::AutomationDriver& driver, input::PlayerInput& input);

}  // namespace flow
