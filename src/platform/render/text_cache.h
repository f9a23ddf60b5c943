#pragma once
// Texts rendered by SDL_ttf into textures of one renderer, kept by what they look like (string,
// pixel size, colour, wrap width, alignment): a text is rendered once and then only copied, and
// labels that look alike share one texture. A look not drawn for a while is let go, so a clock
// or a counter that changes every second does not pile up textures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace render {

// The interface font, looked up where Debian's fonts-dejavu-core puts it; none when absent.
std::optional<std::filesystem::path> FindUiFont();

enum class TextAlign { Left, Center, Right };

struct TextLook {
  std::string text;
  int pixelSize = 24;
  engine::Color color;
  int wrapWidth = 0;  // pixels; 0 breaks only at newlines
  TextAlign align = TextAlign::Center;
  bool operator==(const TextLook&) const = default;
  bool operator<(const TextLook& other) const;
};

struct RenderedText {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class TextCache {
 public:
  // Frames a look stays kept after it was last drawn.
  static constexpr std::uint64_t kKeptFrames = 300;

  // Without a font nothing is drawn (one log line).
  TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> font,
            std::function<void(const std::string&)> log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for a text that looks like `look`; nullptr for an empty text, no font, or a
  // text SDL_ttf cannot render (that look is not tried again while it stays in use).
  const RenderedText* Get(const TextLook& look);
  // Closes a frame: lets go of the looks not drawn in the last kKeptFrames frames.
  void EndFrame();

  // How many times a text was rendered (a cached text is not).
  std::uint64_t RenderCount() const { return renders_; }
  std::size_t KeptCount() const { return entries_.size(); }

 private:
  struct Entry {
    RenderedText rendered;
    std::uint64_t lastFrame = 0;
  };
  TTF_Font* Font(int pixel_size);
  RenderedText Render(const TextLook& look);

  SDL_Renderer* renderer_;
  std::optional<std::filesystem::path> font_path_;
  std::function<void(const std::string&)> log_;
  std::map<int, TTF_Font*> fonts_;
  std::map<TextLook, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
  bool font_failed_ = false;
};

}  // namespace render
