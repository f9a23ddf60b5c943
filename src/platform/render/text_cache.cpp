/*
 * Turns a text's look into a texture on first request and hands out the kept one afterwards. Get
 * renders a look that is absent through Font and Render and stamps its entry with the current
 * frame number; EndFrame advances that number and sweeps out entries whose stamp is too old. Fonts
 * are opened once per pixel size and stay open until the destructor. A font that cannot be opened
 * sets a flag shared by all sizes, after which Get returns nullptr for every look.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <system_error>
#include <tuple>

namespace render {

std::optional<std::filesystem::path> FindUiFont() {
  const std::filesystem::path debian = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::error_code ec;
  if (std::filesystem::is_regular_file(debian, ec)) return debian;
  return std::nullopt;
}

bool TextLook::operator<(const TextLook& o) const {
  auto key = [](const TextLook& l) {
    return std::tie(l.text, l.pixelSize, l.color.r, l.color.g, l.color.b, l.color.a, l.wrapWidth, l.align);
  };
  return key(*this) < key(o);
}

TextCache::TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> font,
                     std::function<void(const std::string&)> log)
    : renderer_(renderer), font_path_(std::move(font)), log_(std::move(log)) {
  if (!font_path_) {
    font_failed_ = true;
    if (log_) log_("No interface font (install fonts-dejavu-core); texts are not drawn");
  }
}

TextCache::~TextCache() {
  for (auto& [look, entry] : entries_)
    if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// The returned pointer stays valid while other looks are added, since map nodes do not move; it
// ends when EndFrame drops the entry.
const RenderedText* TextCache::Get(const TextLook& look) {
  if (look.text.empty() || font_failed_) return nullptr;
  auto it = entries_.find(look);
  if (it == entries_.end()) it = entries_.emplace(look, Entry{Render(look), frame_}).first;
  it->second.lastFrame = frame_;
  return it->second.rendered.texture ? &it->second.rendered : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep a second is plenty
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A look last drawn in frame 10 is 290 frames old at the sweep of frame 300 and stays; at the
    // next sweep, frame 360, it is 350 old and goes.
    if (frame_ - it->second.lastFrame > kKeptFrames) {
      if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* TextCache::Font(int pixel_size) {
  auto it = fonts_.find(pixel_size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(font_path_->string().c_str(), pixel_size);
  if (!font) {
    font_failed_ = true;
    if (log_) log_("Font " + font_path_->string() + " cannot be opened (" + TTF_GetError() + "); texts are not drawn");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return fonts_.emplace(pixel_size, font).first->second;
}

RenderedText TextCache::Render(const TextLook& look) {
  TTF_Font* font = Font(std::clamp(look.pixelSize, 1, 512));
  if (!font) return {};
  ++renders_;
  // The alignment is a setting of the font, which all looks of this size share, so it is set again
  // before each render.
  TTF_SetFontWrappedAlign(font, look.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : look.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
  // Rendered opaque whatever the look's alpha is, because that alpha is applied exactly once
  // further down.
  const SDL_Color colour{look.color.r, look.color.g, look.color.b, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, look.text.c_str(), colour,
                                                        static_cast<Uint32>(std::max(look.wrapWidth, 0)));
  if (!surface) return {};
  // A see-through colour goes into the pixels: a texture alpha modulation would put every copy
  // of it on the software renderer's slow path.
  bool alpha_baked = look.color.a == 255;
  if (!alpha_baked && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(surface) == 0) {
    alpha_baked = true;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        // Scales the glyph's own coverage: an edge pixel of alpha 128 in a look of alpha 100
        // becomes 50.
        const Uint32 alpha = (row[x] >> 24) * look.color.a / 255;
        row[x] = (row[x] & 0x00FFFFFFu) | alpha << 24;
      }
    }
    SDL_UnlockSurface(surface);
  }
  RenderedText out;
  out.width = surface->w;
  out.height = surface->h;
  out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!out.texture) return {};
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  // Reached with a see-through look only when its surface had another format or could not be
  // locked.
  if (!alpha_baked) SDL_SetTextureAlphaMod(out.texture, look.color.a);
  return out;
}

}  // namespace render
