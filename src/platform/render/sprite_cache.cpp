#include "platform/render/sprite_cache.h"

#include <SDL_image.h>

#include <cctype>

namespace render {
namespace {

bool AllOpaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  if (SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & surface->format->Amask) != surface->format->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

bool IsPlainStem(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path content,
                         std::function<void(const std::string&)> log)
    : renderer_(renderer), folder_(std::move(content) / "sprites"), log_(std::move(log)) {}

SpriteCache::~SpriteCache() {
  for (auto& [name, sprite] : sprites_)
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
}

const Sprite* SpriteCache::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(name);
  if (it == sprites_.end()) it = sprites_.emplace(std::string(name), Load(std::string(name))).first;
  return it->second.texture ? &it->second : nullptr;
}

Sprite SpriteCache::Load(const std::string& name) {
  if (!IsPlainStem(name)) {
    if (log_) log_("Sprite name \"" + name + "\" is not a plain file name; drawn as its colour");
    return {};
  }
  const std::filesystem::path file = folder_ / (name + ".png");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    if (log_) log_("Sprite " + file.string() + " cannot be read (" + IMG_GetError() + "); drawn as its colour");
    return {};
  }
  // One pixel format for every sprite keeps the software renderer on its fast blits.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return {};
  Sprite sprite;
  sprite.width = argb->w;
  sprite.height = argb->h;
  sprite.opaque = AllOpaque(argb);
  sprite.texture = SDL_CreateTextureFromSurface(renderer_, argb);
  SDL_FreeSurface(argb);
  if (!sprite.texture) {
    if (log_) log_("Sprite " + file.string() + " cannot be made a texture (" + SDL_GetError() + ")");
    return {};
  }
  SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
  return sprite;
}

}  // namespace render
