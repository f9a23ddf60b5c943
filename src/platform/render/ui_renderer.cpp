#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/render/ad_overlay.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

engine::Color Scaled(engine::Color c, float rgb, float alpha = 1) {
  auto s = [](std::uint8_t v, float f) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
  return {s(c.r, rgb), s(c.g, rgb), s(c.b, rgb), s(c.a, alpha)};
}

TextAlign HorizontalOf(engine::TextAlignment a) {
  switch (a) {
    case engine::TextAlignment::UpperLeft:
    case engine::TextAlignment::MiddleLeft:
    case engine::TextAlignment::LowerLeft: return TextAlign::Left;
    case engine::TextAlignment::UpperRight:
    case engine::TextAlignment::MiddleRight:
    case engine::TextAlignment::LowerRight: return TextAlign::Right;
    default: return TextAlign::Center;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(engine::TextAlignment a) {
  switch (a) {
    case engine::TextAlignment::UpperLeft:
    case engine::TextAlignment::UpperCenter:
    case engine::TextAlignment::UpperRight: return 0;
    case engine::TextAlignment::LowerLeft:
    case engine::TextAlignment::LowerCenter:
    case engine::TextAlignment::LowerRight: return 2;
    default: return 1;
  }
}

SDL_Color ToSdl(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, engine::Engine& engine)
    : renderer_(renderer),
      engine_(engine),
      sprites_(renderer, engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }),
      texts_(renderer, FindUiFont(), [&engine](const std::string& line) { engine.Log(line); }) {}

void UiRenderer::Draw(const PointerFeedback& pointer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  letterbox_ = Letterbox::Fit(width, height);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect canvas = letterbox_.Viewport();
  SDL_RenderSetClipRect(renderer_, &canvas);

  for (const UiNode& node : LayoutScene(engine_)) {
    const engine::GameObject& object = *node.object;
    const engine::Button* button = Widget<engine::Button>(object);
    if (const auto* image = Widget<engine::Image>(object)) {
      ImageLook look{image->color, false};
      if (button) {
        const bool hovered = pointer.hovered == object.handle();
        if (!button->interactable)
          look.color = Scaled(look.color, 0.55f, 0.8f);
        else if (hovered && pointer.pressed == object.handle())
          look.color = Scaled(look.color, 0.72f);
        else if (hovered && pointer.pressed.IsNull())
          look.highlight = true;
      }
      DrawImage(node, *image, look);
    } else if (button) {
      DrawButtonLook(node, *button, pointer);
    }
    if (const auto* text = Widget<engine::Text>(object)) {
      const SDL_FRect dst = letterbox_.ToPixels(node.rect);
      TextLook look{text->text, static_cast<int>(std::lround(text->fontSize * letterbox_.scale())), text->color,
                    static_cast<int>(std::max(dst.w, 0.0f)), HorizontalOf(text->alignment)};
      DrawText(text, object.handle(), look, dst, text->alignment);
    }
  }

  if (const auto* ads = engine_.services().Get<ads::AdMediation>()) {
    DrawBanner(*this, *ads);
    DrawAdOverlay(*this, *ads);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (++frames_ % 120 == 0) texts_.DropGone();
}

void UiRenderer::DrawImage(const UiNode& node, const engine::Image& image, const ImageLook& look) {
  SDL_FRect dst = letterbox_.ToPixels(node.rect);
  if (dst.w <= 0 || dst.h <= 0) return;
  const Sprite* sprite = sprites_.Get(image.sprite.name);
  const float amount = image.fillMethod == engine::FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (image.fillMethod == engine::FillMethod::Radial && amount < 1) return DrawRadial(dst, sprite, look.color, amount);

  SDL_Rect src{0, 0, sprite ? sprite->width : 0, sprite ? sprite->height : 0};
  if (image.fillMethod == engine::FillMethod::Horizontal) {
    dst.w *= amount;
    src.w = std::max(1, static_cast<int>(std::lround(src.w * amount)));
  } else if (image.fillMethod == engine::FillMethod::Vertical) {
    // Fills from the bottom up.
    dst.y += dst.h * (1 - amount);
    dst.h *= amount;
    const int kept = std::max(1, static_cast<int>(std::lround(src.h * amount)));
    src.y = src.h - kept;
    src.h = kept;
  }

  if (!sprite) {
    FillPixels(dst, look.color);
    if (look.highlight) FillPixels(dst, {255, 255, 255, 40});
    return;
  }
  const bool tinted = look.color.r != 255 || look.color.g != 255 || look.color.b != 255;
  SDL_SetTextureBlendMode(sprite->texture,
                          sprite->opaque && look.color.a == 255 && !tinted ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(sprite->texture, look.color.r, look.color.g, look.color.b);
  SDL_SetTextureAlphaMod(sprite->texture, look.color.a);
  if (node.angle != 0)
    SDL_RenderCopyExF(renderer_, sprite->texture, &src, &dst, node.angle, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopyF(renderer_, sprite->texture, &src, &dst);
  if (look.highlight) {
    // The sprite's own shape, lightened.
    SDL_SetTextureBlendMode(sprite->texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(sprite->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite->texture, 56);
    SDL_RenderCopyF(renderer_, sprite->texture, &src, &dst);
  }
}

void UiRenderer::DrawRadial(const SDL_FRect& dst, const Sprite* sprite, engine::Color color, float amount) {
  // A fan from the centre, clockwise from twelve o'clock; its outer points lie on the rect's
  // edges, so the rect's corners are the only extra points it needs.
  const float hw = dst.w / 2, hh = dst.h / 2;
  const float cx = dst.x + hw, cy = dst.y + hh;
  const float end = amount * 360;
  const float corner = std::atan2(hw, hh) * 180 / kPi;
  std::vector<float> angles{0};
  for (float a : {corner, 180 - corner, 180 + corner, 360 - corner})
    if (a < end) angles.push_back(a);
  angles.push_back(end);

  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.push_back({{cx, cy}, c, {0.5f, 0.5f}});
  for (float a : angles) {
    const float rad = a * kPi / 180;
    const float dx = std::sin(rad), dy = -std::cos(rad);
    const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    const float px = dx * t, py = dy * t;
    vertices.push_back({{cx + px, cy + py}, c, {0.5f + px / dst.w, 0.5f + py / dst.h}});
  }
  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_Texture* texture = sprite ? sprite->texture : nullptr;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void UiRenderer::DrawText(const void* owner, engine::ObjectHandle object, const TextLook& look, const SDL_FRect& dst,
                          engine::TextAlignment alignment) {
  if (look.pixelSize <= 0) return;
  const RenderedText* rendered = texts_.Get(owner, object, look);
  if (!rendered) return;
  float x = dst.x, y = dst.y;
  switch (look.align) {
    case TextAlign::Left: break;
    case TextAlign::Center: x += (dst.w - rendered->width) / 2; break;
    case TextAlign::Right: x += dst.w - rendered->width; break;
  }
  switch (VerticalOf(alignment)) {
    case 0: break;
    case 1: y += (dst.h - rendered->height) / 2; break;
    default: y += dst.h - rendered->height; break;
  }
  const SDL_FRect at{std::round(x), std::round(y), static_cast<float>(rendered->width),
                     static_cast<float>(rendered->height)};
  SDL_RenderCopyF(renderer_, rendered->texture, nullptr, &at);
}

void UiRenderer::DrawButtonLook(const UiNode& node, const engine::Button& button, const PointerFeedback& pointer) {
  const engine::ObjectHandle self = node.object->handle();
  if (!button.interactable || !(pointer.hovered == self)) return;
  FillRect(node.rect, pointer.pressed == self ? engine::Color{0, 0, 0, 60} : engine::Color{255, 255, 255, 40});
}

void UiRenderer::FillRect(const CanvasRect& rect, engine::Color color) { FillPixels(letterbox_.ToPixels(rect), color); }

void UiRenderer::FillPixels(const SDL_FRect& dst, engine::Color color) {
  if (color.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &dst);
}

void UiRenderer::DrawLabel(const void* owner, const std::string& text, int font_size, engine::Color color,
                           const CanvasRect& rect, engine::TextAlignment alignment) {
  const SDL_FRect dst = letterbox_.ToPixels(rect);
  TextLook look{text, static_cast<int>(std::lround(font_size * letterbox_.scale())), color,
                static_cast<int>(std::max(dst.w, 0.0f)), HorizontalOf(alignment)};
  DrawText(owner, {}, look, dst, alignment);
}

}  // namespace render
