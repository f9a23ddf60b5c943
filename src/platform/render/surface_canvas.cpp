/*
 * Gives the interface renderer a block of memory to draw into instead of a window, and turns a
 * renderer's picture into a PNG. Create builds a surface, a software renderer over it and a
 * UiRenderer over that, in this order because each draws through the one before; the destructor
 * takes them down in reverse. After Draw the pixels lie in the surface, where PixelAt reads them.
 * SaveRendererPng has only a renderer to work with, so it copies the pixels into a temporary
 * surface and hands that to SavePng.
 */
#include "platform/render/surface_canvas.h"

#include <SDL_image.h>

namespace render {

std::unique_ptr<SurfaceCanvas> SurfaceCanvas::Create(engine::Engine& engine, int width, int height,
                                                     std::string* error) {
  // The constructor is private, which rules out std::make_unique. Returning early is enough on
  // failure: the destructor frees whatever was made so far.
  std::unique_ptr<SurfaceCanvas> canvas(new SurfaceCanvas());
  if (!canvas->libraries_.ok()) {
    *error = "SDL_ttf: " + canvas->libraries_.error();
    return nullptr;
  }
  canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas->surface_) canvas->renderer_ = SDL_CreateSoftwareRenderer(canvas->surface_);
  if (!canvas->renderer_) {
    *error = std::string("cannot draw into memory: ") + SDL_GetError();
    return nullptr;
  }
  canvas->ui_ = std::make_unique<UiRenderer>(canvas->renderer_, engine);
  return canvas;
}

SurfaceCanvas::~SurfaceCanvas() {
  ui_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SurfaceCanvas::Draw(const PointerFeedback& pointer, const world::FrameBuffer* under) {
  ui_->Draw(pointer, under);
  SDL_RenderPresent(renderer_);
}

engine::Color SurfaceCanvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 255};
  // Rows are pitch bytes apart, which may be more than four times the width, so the row is found
  // in bytes and only then indexed by pixel.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  engine::Color c;
  SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
    *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string* error) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    *error = SDL_GetError();
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    *error = SDL_GetError();
    return false;
  }
  bool saved = false;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
    *error = std::string("cannot read the window: ") + SDL_GetError();
  else
    saved = SavePng(shot, file, error);
  SDL_FreeSurface(shot);
  return saved;
}

}  // namespace render
