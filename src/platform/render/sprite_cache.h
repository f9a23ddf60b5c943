#pragma once
// The content's pictures as textures of one renderer: NAME is read from
// <content>/sprites/NAME.png the first time it is drawn and kept. A missing or unreadable
// picture is remembered as missing (one log line) and never read again.
//
// Besides the picture itself it keeps prepared copies: scaled to the exact pixel size they are
// drawn at, with their tint already in the pixels. Copying those is a plain one-to-one blend,
// the only fast case of SDL's software renderer (scaling, colour and alpha modulation each take
// a per-pixel slow path there, and scaled blending a temporary surface per copy). A prepared copy
// not drawn for a while is let go, so resizing the window does not pile them up.
//
// A picture with a border in pictures.json is nine-sliced when prepared at another size: its
// corners keep their size (times the canvas's scale), its edges and middle stretch.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/picture_layout.h"

namespace render {

struct Sprite {
  SDL_Texture* texture = nullptr;  // the picture at its own size, untinted
  SDL_Surface* pixels = nullptr;   // the same, ARGB8888, for preparing copies
  int width = 0, height = 0;
  bool opaque = false;  // every pixel fully opaque: drawn without blending when untinted
  SliceBorder border;   // kept at its size when drawn at another (none: stretched whole)
};

// A copy of a sprite ready to draw at its own size with no modulation.
struct PreparedSprite {
  SDL_Texture* texture = nullptr;
  bool blend = true;  // false: every pixel opaque, copied without blending
  // A large see-through copy wholly clear in places (a vignette over the screen, say): the
  // rectangles of its pixels outside which nothing shows, so that the blend skips the rest.
  // nullptr: copy it whole.
  const std::vector<SDL_Rect>* parts = nullptr;
};

class SpriteCache {
 public:
  // Frames a prepared copy stays kept after it was last drawn.
  static constexpr std::uint64_t kKeptFrames = 300;
  // Larger copies are not prepared (the picture is drawn with SDL's own scaling instead).
  static constexpr int kLargestPrepared = 4096;

  SpriteCache(SDL_Renderer* renderer, std::filesystem::path content, std::function<void(const std::string&)> log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // nullptr for an empty name, a name that is not a plain file stem, or a missing picture.
  const Sprite* Get(std::string_view name);
  // `sprite` scaled to `width` x `height` pixels and multiplied by `tint`, its border (if any)
  // drawn `border_scale` times its size; an empty texture when the size is out of range or SDL
  // cannot make it.
  PreparedSprite Prepared(const Sprite& sprite, int width, int height, engine::Color tint, float border_scale = 1);
  // A plain rectangle of `color` at `width` x `height`, kept the same way.
  PreparedSprite PreparedFill(int width, int height, engine::Color color);
  // Closes a frame: lets go of the prepared copies not drawn in the last kKeptFrames frames.
  void EndFrame();

  std::size_t PreparedCount() const { return prepared_.size(); }
  // How many prepared copies were made (a kept one is not made again).
  std::uint64_t PrepareCount() const { return prepares_; }

 private:
  // No sprite: a plain fill. The last number is the border's scale in thousandths.
  using PreparedKey = std::tuple<const Sprite*, int, int, std::uint32_t, int>;
  PreparedSprite Kept(const Sprite* sprite, int width, int height, engine::Color tint, float border_scale);
  struct PreparedEntry {
    PreparedSprite sprite;
    std::uint64_t lastFrame = 0;
    std::vector<SDL_Rect> parts;  // what sprite.parts points at
  };
  Sprite Load(const std::string& name);
  PreparedSprite Prepare(const Sprite* sprite, int width, int height, engine::Color tint, float border_scale,
                         std::vector<SDL_Rect>* parts);
  PreparedSprite PrepareFill(int width, int height, engine::Color color);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::function<void(const std::string&)> log_;
  PictureLayouts layouts_;
  std::map<std::string, Sprite, std::less<>> sprites_;  // texture nullptr: missing
  std::map<PreparedKey, PreparedEntry> prepared_;
  std::uint64_t frame_ = 0;
  std::uint64_t prepares_ = 0;
};

// Letters, digits, '_' and '-' only, so a name from content can never leave the sprite folder.
bool IsPlainStem(std::string_view name);

}  // namespace render
