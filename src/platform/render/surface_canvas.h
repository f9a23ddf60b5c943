#pragma once
// Frames drawn by SDL's software renderer onto a surface in memory: screenshots, tests and
// benchmarks need no display.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/sdl_libraries.h"
#include "platform/render/ui_renderer.h"

namespace engine {
class Engine;
}

namespace render {

class SurfaceCanvas {
 public:
  // nullptr, with `*error` set, when SDL cannot make the surface or its renderer.
  static std::unique_ptr<SurfaceCanvas> Create(engine::Engine& engine, int width, int height, std::string* error);
  ~SurfaceCanvas();
  SurfaceCanvas(const SurfaceCanvas&) = delete;
  SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

  // Draws the engine's current frame into the surface, over `under` when given.
  void Draw(const PointerFeedback& pointer = {}, const world::FrameBuffer* under = nullptr);
  SDL_Surface* surface() const { return surface_; }
  // The colour at a pixel of the last frame; black outside the surface.
  engine::Color PixelAt(int x, int y) const;
  const UiRenderer& ui() const { return *ui_; }

 private:
  SurfaceCanvas() = default;
  SdlLibraries libraries_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<UiRenderer> ui_;
};

// Writes a PNG; false with `*error` set when it cannot.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);
// What a renderer's target shows now, as a PNG.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string* error);

}  // namespace render
