#pragma once
// Texts rendered by SDL_ttf into textures of one renderer. Each text keeps its texture until
// its string, pixel size, colour, wrap width or alignment changes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/handle.h"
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
};

struct RenderedText {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class TextCache {
 public:
  // Without a font nothing is drawn (one log line).
  TextCache(SDL_Renderer* renderer, std::optional<std::filesystem::path> font,
            std::function<void(const std::string&)> log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for the text shown by `owner` (a widget, or any stable address for the
  // window's own texts, with a null handle). nullptr for an empty text or no font.
  const RenderedText* Get(const void* owner, engine::ObjectHandle object, const TextLook& look);
  // Lets go of the textures of destroyed objects.
  void DropGone();

  // How many times a text was rendered (a cached text is not).
  std::uint64_t RenderCount() const { return renders_; }

 private:
  struct Entry {
    engine::ObjectHandle object;
    TextLook look;
    RenderedText rendered;
  };
  TTF_Font* Font(int pixel_size);
  RenderedText Render(const TextLook& look);

  SDL_Renderer* renderer_;
  std::optional<std::filesystem::path> font_path_;
  std::function<void(const std::string&)> log_;
  std::map<int, TTF_Font*> fonts_;
  std::map<const void*, Entry> entries_;
  std::uint64_t renders_ = 0;
  bool font_failed_ = false;
};

}  // namespace render
