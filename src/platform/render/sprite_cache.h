#pragma once
// The content's pictures as textures of one renderer: NAME is read from
// <content>/sprites/NAME.png the first time it is drawn and kept. A missing or unreadable
// picture is remembered as missing (one log line) and never read again.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace render {

struct Sprite {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;  // every pixel fully opaque: drawn without blending when untinted
};

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path content, std::function<void(const std::string&)> log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // nullptr for an empty name, a name that is not a plain file stem, or a missing picture.
  const Sprite* Get(std::string_view name);

 private:
  Sprite Load(const std::string& name);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::function<void(const std::string&)> log_;
  std::map<std::string, Sprite, std::less<>> sprites_;  // texture nullptr: missing
};

// Letters, digits, '_' and '-' only, so a name from content can never leave the sprite folder.
bool IsPlainStem(std::string_view name);

}  // namespace render
