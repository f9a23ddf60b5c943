#pragma once
// SDL and SDL_ttf held for as long as this object lives (both count their users, so several
// holders may overlap). Pictures need no set-up: SDL_image loads them on demand.
#include <SDL.h>

#include <string>

namespace render {

class SdlLibraries {
 public:
  // `subsystems`: SDL_INIT_* flags (0 for drawing into memory only).
  explicit SdlLibraries(Uint32 subsystems = 0);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  Uint32 subsystems_ = 0;
  bool ttf_ = false;
  std::string error_;
};

}  // namespace render
