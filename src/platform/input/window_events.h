#pragma once
// SDL's mouse and keyboard events turned into the player's input: the left button on the
// widgets, Escape as the back key, F11 full screen, F12 a screenshot, closing the window quits.
// While a level is on, its keys go to the level's sampler as well, and Escape is the level's
// (it pauses) instead of the back key; while the level holds the mouse, the widgets do not see it.
#include <SDL.h>

#include "platform/input/device_sampler.h"
#include "platform/input/ui_input.h"
#include "platform/render/letterbox.h"

namespace input {

enum class WindowRequest { None, Quit, ToggleFullScreen, Screenshot };

// `pixels_per_point`: drawable pixels per window coordinate (above 1 on high-density screens).
// `level`: the sampler of the level on show, or nullptr outside a level.
WindowRequest HandleEvent(const SDL_Event& event, UiInput& ui, const render::Letterbox& letterbox,
                          float pixels_per_point = 1, DeviceSampler* level = nullptr);

}  // namespace input
