/*
 * Starts the asked-for SDL subsystems and then SDL_ttf, stopping at the first failure with its
 * message kept, and on destruction undoes in reverse just what was started.
 */
#include "platform/render/sdl_libraries.h"

#include <SDL_ttf.h>

namespace render {

SdlLibraries::SdlLibraries(Uint32 subsystems) {
  if (subsystems != 0) {
    if (SDL_InitSubSystem(subsystems) != 0) {
      error_ = SDL_GetError();
      return;
    }
    subsystems_ = subsystems;
  }
  if (TTF_Init() != 0) {
    error_ = TTF_GetError();
    return;
  }
  ttf_ = true;
}

SdlLibraries::~SdlLibraries() {
  if (ttf_) TTF_Quit();
  if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

}  // namespace render
