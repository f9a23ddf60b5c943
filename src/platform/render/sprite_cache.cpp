/*
 * Loads sprites by name and keeps copies of them already sized and tinted, so that drawing one is
 * a plain copy of a texture. Get loads a picture once and holds both its texture and its pixels;
 * Prepared and PreparedFill go through Kept, which looks up a copy by sprite, size, colour and
 * border scale and builds it when absent. Each use stamps the copy with the current frame, and
 * EndFrame, called once a frame, drops those left unused. The cache owns all the textures and
 * surfaces, so callers must not free them.
 */
#include "platform/render/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace render {
namespace {

// Reads four bytes a pixel when there is an alpha channel, so such a surface must be 32-bit; Load
// converts to ARGB8888 first.
bool AllOpaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  // Unreadable pixels count as not opaque, the answer that keeps blending on.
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

// `from` into the whole of `to`, nine-sliced by `border` (see SliceAxis): each of the nine parts
// copied one to one where its size is kept, stretched otherwise. 0 on success, as SDL's calls.
int StretchSliced(SDL_Surface* from, SDL_Surface* to, const SliceBorder& border, float scale) {
  const SliceAxis across = SliceAxis::Of(from->w, static_cast<float>(to->w), border.left, border.right, scale);
  const SliceAxis down = SliceAxis::Of(from->h, static_cast<float>(to->h), border.top, border.bottom, scale);
  // Four cut positions bound three columns. A picture 100 wide with borders of 20 is cut at 0, 20,
  // 80 and 100.
  const float src_x[] = {0, across.lead, across.picture - across.trail, across.picture};
  const float src_y[] = {0, down.lead, down.picture - down.trail, down.picture};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const int sx0 = static_cast<int>(src_x[column]), sx1 = static_cast<int>(src_x[column + 1]);
      const int sy0 = static_cast<int>(src_y[row]), sy1 = static_cast<int>(src_y[row + 1]);
      // Each edge is mapped and rounded by itself, not as a position plus a width, so neighbouring
      // parts share the same rounded edge and leave no gap or overlap.
      const int dx0 = static_cast<int>(std::lround(across.Map(src_x[column])));
      const int dx1 = static_cast<int>(std::lround(across.Map(src_x[column + 1])));
      const int dy0 = static_cast<int>(std::lround(down.Map(src_y[row])));
      const int dy1 = static_cast<int>(std::lround(down.Map(src_y[row + 1])));
      SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
      SDL_Rect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
      // A border of 0 makes an empty row or column, and a small target can squeeze the middle to
      // nothing; neither has anything to copy.
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      const int done = src.w == dst.w && src.h == dst.h ? SDL_BlitSurface(from, &src, to, &dst)
                                                         : SDL_SoftStretchLinear(from, &src, to, &dst);
      if (done != 0) return done;
    }
  return 0;
}

// Rows are looked at this many at a time; clear columns between showing ones are skipped only
// from this many on, as each part costs SDL a copy of its own.
constexpr int kPartRows = 16;
// A clear gap of 10 columns stays inside a part, while one of 32 or more splits it in two.
constexpr int kLeastSkipped = 32;

// The parts of a locked ARGB surface where some pixel is not wholly clear, band by band (a band
// like the one above it is joined to it); none when that would skip nothing or the surface is
// small enough for one copy.
std::vector<SDL_Rect> ShowingParts(const SDL_Surface& surface) {
  std::vector<SDL_Rect> parts;
  // An empty list means "draw it whole", so small surfaces leave here at no cost. A wholly clear
  // surface ends with an empty list too.
  if (surface.w < 128 || surface.h < 128) return parts;
  std::vector<unsigned char> showing(static_cast<std::size_t>(surface.w));
  long long shown = 0;
  std::size_t above_first = 0, above_count = 0;  // the parts of the last band kept apart
  for (int top = 0; top < surface.h; top += kPartRows) {
    const int rows = std::min(kPartRows, surface.h - top);
    std::fill(showing.begin(), showing.end(), 0);
    for (int y = top; y < top + rows; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch);
      // The top byte of an ARGB pixel is its alpha. A column counts as showing when any row of the
      // band has some alpha there.
      for (int x = 0; x < surface.w; ++x) showing[static_cast<std::size_t>(x)] |= (row[x] >> 24) != 0;
    }
    const std::size_t band_first = parts.size();
    int x = 0;
    while (x < surface.w) {
      while (x < surface.w && !showing[static_cast<std::size_t>(x)]) ++x;
      if (x == surface.w) break;
      // Start of a part. The loop below moves over showing columns and short gaps, and `to` trails
      // at the last showing column, so clear columns at the end are not included.
      const int from = x;
      int to = x;  // one past the last showing column of the part
      while (x < surface.w) {
        if (showing[static_cast<std::size_t>(x)]) {
          to = ++x;
          continue;
        }
        int gap = x;
        while (gap < surface.w && !showing[static_cast<std::size_t>(gap)]) ++gap;
        // Either the rest of the row is clear or the gap is wide enough to skip; the part ends at
        // `to` and the outer loop looks for the next one.
        if (gap == surface.w || gap - x >= kLeastSkipped) break;
        x = gap;
      }
      x = std::max(x, to);
      parts.push_back({from, top, to - from, rows});
      shown += static_cast<long long>(to - from) * rows;
    }
    // A band cut as the band above it continues its parts.
    const std::size_t count = parts.size() - band_first;
    // The count must match as well as each part's place and width. An empty band never matches, so
    // parts below it start afresh.
    bool same = count > 0 && count == above_count;
    for (std::size_t i = 0; i < count && same; ++i) {
      const SDL_Rect& above = parts[above_first + i];
      const SDL_Rect& here = parts[band_first + i];
      same = above.x == here.x && above.w == here.w && above.y + above.h == here.y;
    }
    // Two bands of 16 rows cut alike become parts 32 high. above_first stays put, so a third band
    // is compared with the joined parts, whose bottom edge has moved down to meet it.
    if (same) {
      for (std::size_t i = 0; i < count; ++i) parts[above_first + i].h += rows;
      parts.resize(band_first);
    } else {
      above_first = band_first;
      above_count = count;
    }
  }
  // Parts that cover every pixel save nothing over a single copy.
  if (shown == static_cast<long long>(surface.w) * surface.h) parts.clear();
  return parts;
}

}  // namespace

// Letters, digits, underscore and hyphen only. Refusing dots and slashes keeps a name from leading
// out of the sprites folder once Load appends it to the path.
bool IsPlainStem(std::string_view name) {
  if (name.empty()) return false;
  // Unsigned, because std::isalnum is undefined for negative values, which a plain char can hold.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path content,
                         std::function<void(const std::string&)> log)
    : renderer_(renderer), folder_(content / "sprites"), log_(std::move(log)) {
  engine::ContentErrors problems;
  layouts_ = PictureLayouts::Read(content, &problems);
  for (const engine::ContentError& problem : problems)
    if (log_) log_(problem.ToString() + "; that picture is drawn whole");
}

// SDL frees a renderer's textures along with the renderer, so this cache has to be destroyed
// before the renderer it was given.
SpriteCache::~SpriteCache() {
  for (auto& [key, entry] : prepared_)
    if (entry.sprite.texture) SDL_DestroyTexture(entry.sprite.texture);
  for (auto& [name, sprite] : sprites_) {
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    if (sprite.pixels) SDL_FreeSurface(sprite.pixels);
  }
}

const Sprite* SpriteCache::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(name);
  // A failed load is stored too, as a sprite without a texture. The name is then tried and logged
  // once, and later calls return nullptr straight away.
  if (it == sprites_.end()) it = sprites_.emplace(std::string(name), Load(std::string(name))).first;
  return it->second.texture ? &it->second : nullptr;
}

// Every failure returns an empty Sprite, which Get turns into nullptr. The surfaces made on the
// way are freed on each path out.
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
  if (const PictureLayout* layout = layouts_.Find(name)) sprite.border = layout->border;
  sprite.texture = SDL_CreateTextureFromSurface(renderer_, argb);
  if (!sprite.texture) {
    if (log_) log_("Sprite " + file.string() + " cannot be made a texture (" + SDL_GetError() + ")");
    SDL_FreeSurface(argb);
    return {};
  }
  // The kept pixels are only ever copied whole into prepared copies, never blended.
  SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
  // The sprite owns the surface from here on, and the destructor frees it. Prepare reads these
  // pixels, as the texture cannot be read back cheaply.
  sprite.pixels = argb;
  SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
  return sprite;
}

PreparedSprite SpriteCache::Prepared(const Sprite& sprite, int width, int height, engine::Color tint, float border_scale) {
  if (!sprite.pixels) return {};
  // Without borders the scale changes nothing, so it is fixed at 1 and all scales share one copy.
  return Kept(&sprite, width, height, tint, sprite.border.Any() ? border_scale : 1);
}

PreparedSprite SpriteCache::PreparedFill(int width, int height, engine::Color color) {
  return Kept(nullptr, width, height, color, 1);
}

// A null `sprite` means a plain fill. Sizes outside 1 to kLargestPrepared give an empty result and
// are not stored, so the caller must cope with a missing texture.
PreparedSprite SpriteCache::Kept(const Sprite* sprite, int width, int height, engine::Color tint, float border_scale) {
  if (width <= 0 || height <= 0 || width > kLargestPrepared || height > kLargestPrepared) return {};
  const std::uint32_t rgba = static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
                             static_cast<std::uint32_t>(tint.b) << 8 | tint.a;
  // The sprite's address is part of the key, so sprites must stay in place while copies exist. The
  // scale is rounded to thousandths: 1.5 and 1.5001 both give 1500 and share a copy.
  const PreparedKey key{sprite, width, height, rgba, static_cast<int>(std::lround(border_scale * 1000))};
  auto it = prepared_.find(key);
  if (it == prepared_.end()) {
    // The entry goes in before it is filled, so its parts are written at their final address. A
    // failed preparation stays as an entry without a texture and is not retried until it is swept.
    it = prepared_.emplace(key, PreparedEntry{}).first;
    PreparedEntry& entry = it->second;
    entry.sprite = Prepare(sprite, width, height, tint, border_scale, &entry.parts);
    if (!entry.parts.empty()) entry.sprite.parts = &entry.parts;  // the map's entries stay where they are
  }
  // Stamped on hits as well as on new entries; without it a copy in steady use would be swept.
  it->second.lastFrame = frame_;
  return it->second.sprite;
}

// Makes the copy in three steps: size the pixels, multiply the tint into them, then look at the
// result to choose between blending and plain copying. On failure the returned texture is null.
PreparedSprite SpriteCache::Prepare(const Sprite* sprite, int width, int height, engine::Color tint, float border_scale,
                                    std::vector<SDL_Rect>* parts) {
  ++prepares_;
  if (!sprite) return PrepareFill(width, height, tint);
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sized) return {};
  int copied = 0;
  if (width == sprite->width && height == sprite->height)
    copied = SDL_BlitSurface(sprite->pixels, nullptr, sized, nullptr);
  else if (sprite->border.Any())
    copied = StretchSliced(sprite->pixels, sized, sprite->border, border_scale);
  else
    copied = SDL_SoftStretchLinear(sprite->pixels, nullptr, sized, nullptr);
  PreparedSprite out;
  if (copied == 0 && SDL_LockSurface(sized) == 0) {
    // White at full alpha leaves the pixels alone, so the multiplication is skipped, but the
    // opacity check still runs.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sized->pixels) + static_cast<std::ptrdiff_t>(y) * sized->pitch);
      for (int x = 0; x < width; ++x) {
        Uint32 p = row[x];
        if (tinted) {
          // Each channel is scaled by tint / 255 and rounded down: alpha 128 under a tint alpha of
          // 128 gives 16384 / 255 = 64.
          const Uint32 a = (p >> 24) * tint.a / 255, r = (p >> 16 & 0xFF) * tint.r / 255;
          const Uint32 g = (p >> 8 & 0xFF) * tint.g / 255, b = (p & 0xFF) * tint.b / 255;
          p = row[x] = a << 24 | r << 16 | g << 8 | b;
        }
        // Judged after tinting, so an opaque picture drawn with a half-clear tint is blended.
        opaque = opaque && (p >> 24) == 0xFF;
      }
    }
    out.blend = !opaque;
    // Has to come before the unlock, as ShowingParts reads the pixels directly. Opaque copies have
    // nothing to skip.
    if (out.blend) *parts = ShowingParts(*sized);
    SDL_UnlockSurface(sized);
    out.texture = SDL_CreateTextureFromSurface(renderer_, sized);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, out.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  SDL_FreeSurface(sized);
  return out;
}

PreparedSprite SpriteCache::PrepareFill(int width, int height, engine::Color color) {
  // No alpha channel and one alpha for the whole texture: SDL's software renderer blends that
  // with its constant-alpha blitter, several times faster than per-pixel alpha.
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!plain) return {};
  PreparedSprite out;
  // The colour goes in without its alpha, which is set on the texture below.
  if (SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, color.r, color.g, color.b)) == 0)
    out.texture = SDL_CreateTextureFromSurface(renderer_, plain);
  SDL_FreeSurface(plain);
  if (!out.texture) return {};
  out.blend = color.a != 255;
  SDL_SetTextureBlendMode(out.texture, out.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(out.texture, color.a);
  return out;
}

// Ends the frame for the age count. Since this may destroy textures, a PreparedSprite, and the
// parts it points to, should be asked for again each frame and not held.
void SpriteCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep a second is plenty
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    // A copy goes at the first sweep after more than kKeptFrames frames without use, so it can
    // outlive that limit by up to 59 frames.
    if (frame_ - it->second.lastFrame > kKeptFrames) {
      if (it->second.sprite.texture) SDL_DestroyTexture(it->second.sprite.texture);
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
