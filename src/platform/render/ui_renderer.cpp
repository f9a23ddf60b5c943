/*
 * Draws one frame of the interface: the scene is laid out into a flat list of nodes, the letterbox
 * turns their canvas rectangles into output pixels, and each node's image, button look and text
 * are drawn in list order, later ones on top. Draw sets letterbox_ before anything else is drawn,
 * and the helpers rely on it. Pictures come from the sprite cache and texts from the text cache,
 * whose frames Draw closes at the end. The focus ring, advertisements and notices are drawn after
 * the nodes.
 */
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/notice_board.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

engine::Color Scaled(engine::Color c, float rgb, float alpha = 1) {
  // Clamped before the cast, since converting a float outside a byte's range is undefined; the
  // fraction is cut off, so 255 times 0.55 gives 140.
  auto s = [](std::uint8_t v, float f) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
  return {s(c.r, rgb), s(c.g, rgb), s(c.b, rgb), s(c.a, alpha)};
}

// The result serves twice: it aligns wrapped lines within the text's texture, and it places that
// texture in its rectangle.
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

// The view's pixels are bytes R, G, B, A in memory; the renderer's are 0xAARRGGBB words.
std::uint32_t ToArgb(std::uint32_t rgba) { return (rgba & 0xFF00FF00u) | (rgba >> 16 & 0xFFu) | (rgba & 0xFFu) << 16; }

SDL_Color ToSdl(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// Whole pixels, edges rounded, so that a prepared sprite of that size copies one to one.
SDL_Rect Snap(const SDL_FRect& r) {
  // Rectangles that share an edge round it to the same pixel, so no gap opens between them. With x
  // 10.4 and width 20.4 the edges become 10 and 31, a width of 21, where rounding the width alone
  // would give 20.
  const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
  return {left, top, static_cast<int>(std::lround(r.x + r.w)) - left, static_cast<int>(std::lround(r.y + r.h)) - top};
}

}  // namespace

// Both caches log through a reference to the engine and make textures of the renderer, so the
// engine and the renderer must outlive this object.
UiRenderer::UiRenderer(SDL_Renderer* renderer, engine::Engine& engine)
    : renderer_(renderer),
      engine_(engine),
      sprites_(renderer, engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }),
      texts_(renderer, FindUiFont(), [&engine](const std::string& line) { engine.Log(line); }) {}

UiRenderer::~UiRenderer() {
  if (under_) SDL_DestroyTexture(under_);
}

void UiRenderer::Draw(const PointerFeedback& pointer, const world::FrameBuffer* under) {
  int width = 0, height = 0;
  // Asked every frame, so a resized output is picked up at once. A failure leaves before the
  // caches' EndFrame, and such a frame ages nothing.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  letterbox_ = Letterbox::Fit(width, height);
  const SDL_Rect canvas = letterbox_.Viewport();
  const std::vector<UiNode> nodes = LayoutScene(engine_);
  // Nothing drawn before an opaque picture over the whole canvas can be seen (a screen's own
  // backdrop over the scene's background, say), so drawing starts at the last such picture.
  std::size_t first = nodes.size();
  while (first > 0 && !CoversCanvas(nodes[first - 1])) --first;
  // The scan stops one past the topmost covering node: with a cover at index 2 it ends at 3, and
  // drawing starts at 2. Without a cover it ends at 0 and every node is drawn.
  const bool covered = first > 0;
  if (covered) --first;
  // A covering picture would hide the one under the interface, so that one is then not copied at
  // all and the bars are black.
  if (under && under->width > 0 && under->height > 0 && !covered)
    DrawUnder(*under, width, height);
  else
    Clear(width, height, covered);
  // Set only after the background, because the bars lie outside the canvas and would be clipped
  // away.
  SDL_RenderSetClipRect(renderer_, &canvas);

  for (std::size_t i = first; i < nodes.size(); ++i) {
    const UiNode& node = nodes[i];
    const engine::GameObject& object = *node.object;
    const engine::Button* button = Widget<engine::Button>(object);
    if (const auto* image = Widget<engine::Image>(object)) {
      ImageLook look{image->color, false};
      if (button) {
        // Being disabled wins over the pointer. The pressed look needs the pointer still over the
        // pressed button, and the highlight needs no button held, so dragging from one button onto
        // another leaves both plain.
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
      // Scaling the font size, not the finished texture, keeps glyphs sharp: size 24 at scale 1.5
      // asks for 36 pixels. A rectangle without width gives wrap width 0, which breaks only at
      // newlines.
      TextLook look{text->text, static_cast<int>(std::lround(text->fontSize * letterbox_.scale())), text->color,
                    static_cast<int>(std::max(dst.w, 0.0f)), HorizontalOf(text->alignment)};
      DrawText(look, dst, text->alignment);
    }
  }

  // The focus goes over everything of its screen, so a widget's own children never hide it.
  if (!pointer.focused.IsNull())
    if (const auto drawn = FindDrawn(nodes, *pointer.focused.get())) DrawFocusRing(drawn->rect);
  const auto* ads = engine_.services().Get<ads::AdMediation>();
  if (ads) {
    DrawBanner(*this, *ads);
    DrawAdOverlay(*this, *ads);
    if (pointer.adFocused && ShownAdButton(*ads) != AdButton::None) DrawFocusRing(AdButtonRect(ShownAdButton(*ads)));
  }
  if (const auto* notices = engine_.services().Get<NoticeBoard>()) DrawNotices(*this, *notices, ads ? BannerRect(*ads) : CanvasRect{}, under != nullptr);
  // The clip belongs to the renderer and would outlast this call, cutting the bars out of the next
  // frame's background.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The caches close their frame last, when everything drawn in it has been stamped as used.
  texts_.EndFrame();
  sprites_.EndFrame();
}

// Says yes only when every canvas pixel is sure to be overwritten. A needless no costs some hidden
// drawing, while a wrong yes would leave stale pixels showing.
bool UiRenderer::CoversCanvas(const UiNode& node) {
  const auto* image = Widget<engine::Image>(*node.object);
  // A turned picture no longer fills its rectangle, and a button's state may make it see-through,
  // as the disabled look does.
  if (!image || node.angle != 0 || image->color.a != 255 || Widget<engine::Button>(*node.object)) return false;
  // DrawImage clamps the amount to 1, so 1 or more shows the whole picture.
  if (image->fillMethod != engine::FillMethod::None && image->fillAmount < 1) return false;
  const Sprite* sprite = sprites_.Get(image->sprite.name);
  if (!sprite || !sprite->opaque) return false;
  // The same rounding as in DrawImage, so the test is about the very pixels that will be written.
  const SDL_Rect covered = Snap(letterbox_.ToPixels(node.rect));
  const SDL_Rect canvas = letterbox_.Viewport();
  return covered.x <= canvas.x && covered.y <= canvas.y && covered.x + covered.w >= canvas.x + canvas.w &&
         covered.y + covered.h >= canvas.y + canvas.h;
}

void UiRenderer::Clear(int width, int height, bool canvas_covered) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!canvas_covered) {
    SDL_RenderClear(renderer_);
    return;
  }
  // An opaque picture over the whole canvas is drawn first: only the bars need clearing, which
  // spares the software renderer one write of every pixel.
  const SDL_Rect c = letterbox_.Viewport();
  // The side bars span only the canvas's height, so no corner is filled twice. For an 800 x 600
  // canvas centred in 1000 x 600, the top and bottom bars are empty and the sides are 100 wide, at
  // x 0 and 900.
  const SDL_Rect bars[] = {{0, 0, width, c.y}, {0, c.y + c.h, width, height - c.y - c.h},
                           {0, c.y, c.x, c.h}, {c.x + c.w, c.y, width - c.x - c.w, c.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
}

void UiRenderer::DrawUnder(const world::FrameBuffer& picture, int width, int height) {
  // The copy loop trusts width and height for its reads, so a buffer of any other length is not
  // drawn.
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) return;
  // The texture is reused while the picture keeps its size. If making it fails, under_ stays null
  // and the next call tries again.
  if (!under_ || under_width_ != picture.width || under_height_ != picture.height) {
    if (under_) SDL_DestroyTexture(under_);
    // In the renderer's own pixel order, so that SDL copies it without converting every pixel
    // through its general blitter (the software renderer's slowest part of a level frame).
    under_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    under_width_ = picture.width;
    under_height_ = picture.height;
    if (!under_) return;
    SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
  }
  if (!under_) return;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(under_, nullptr, &locked, &pitch) != 0) return;
  const std::size_t w = static_cast<std::size_t>(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* from = picture.pixels.data() + static_cast<std::size_t>(y) * w;
    // Texture rows are pitch bytes apart and may be padded, while the picture's rows are packed.
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked) + static_cast<std::ptrdiff_t>(y) * pitch);
    // Red and blue change places: 0xFF332211 becomes 0xFF112233.
    for (std::size_t x = 0; x < w; ++x) to[x] = ToArgb(from[x]);
  }
  SDL_UnlockTexture(under_);
  // Stretched over the whole output, bars included, not just the canvas.
  const SDL_Rect whole{0, 0, width, height};
  SDL_RenderCopy(renderer_, under_, nullptr, &whole);
}

// Finds the part of the picture that the fill leaves, then draws it in the first way that applies:
// a radial fan, a plain colour when there is no sprite, a prepared copy, or the picture scaled by
// SDL. The copy is prepared for the whole size and cut by `src`, so a bar whose fill changes keeps
// using one copy instead of preparing one per amount.
void UiRenderer::DrawImage(const UiNode& node, const engine::Image& image, const ImageLook& look) {
  const SDL_FRect exact = letterbox_.ToPixels(node.rect);
  if (exact.w <= 0 || exact.h <= 0) return;
  const Sprite* sprite = sprites_.Get(image.sprite.name);
  const float amount = image.fillMethod == engine::FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // A full radial image goes on to the ordinary path and can use a prepared copy.
  if (image.fillMethod == engine::FillMethod::Radial && amount < 1) return DrawRadial(exact, sprite, look.color, amount);

  // `whole` is the image at full fill; `src` (in whole's pixels) and `dst` are the part shown.
  const SDL_Rect whole = Snap(exact);
  if (whole.w <= 0 || whole.h <= 0) return;
  SDL_Rect src{0, 0, whole.w, whole.h};
  if (image.fillMethod == engine::FillMethod::Horizontal) {
    src.w = static_cast<int>(std::lround(whole.w * amount));
  } else if (image.fillMethod == engine::FillMethod::Vertical) {
    // Fills from the bottom up.
    src.h = static_cast<int>(std::lround(whole.h * amount));
    // A height of 200 at amount 0.25 shows 50 rows starting at row 150, the lowest quarter.
    src.y = whole.h - src.h;
  }
  // A small amount can round to no pixels at all: 0.01 of 40 is 0.4, which becomes 0.
  if (src.w <= 0 || src.h <= 0) return;
  const SDL_Rect dst{whole.x + src.x, whole.y + src.y, src.w, src.h};

  if (!sprite) {
    const SDL_FRect area{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                         static_cast<float>(dst.h)};
    FillPixels(area, look.color);
    if (look.highlight) FillPixels(area, {255, 255, 255, 40});
    return;
  }
  if (look.color.a == 0) return;
  const PreparedSprite prepared = sprites_.Prepared(*sprite, whole.w, whole.h, look.color, letterbox_.scale());
  if (prepared.texture) {
    // The parts are used only for an upright picture, since each turned copy would spin about its
    // own centre instead of the picture's.
    if (prepared.parts && node.angle == 0) {
      for (const SDL_Rect& part : *prepared.parts) {
        SDL_Rect cut;
        if (!SDL_IntersectRect(&part, &src, &cut)) continue;
        // `cut` is in the copy's pixels, so taking off src's corner gives the offset within `dst`.
        // With `src` starting at row 150 and a part covering rows 100 to 199, `cut` starts at 150
        // and lands on the first row of `dst`.
        const SDL_Rect to{dst.x + cut.x - src.x, dst.y + cut.y - src.y, cut.w, cut.h};
        SDL_RenderCopy(renderer_, prepared.texture, &cut, &to);
      }
    } else if (node.angle != 0)
      SDL_RenderCopyEx(renderer_, prepared.texture, &src, &dst, node.angle, nullptr, SDL_FLIP_NONE);
    else
      SDL_RenderCopy(renderer_, prepared.texture, &src, &dst);
  } else {
    // Too large to prepare: SDL scales and tints it itself.
    const bool tinted = look.color.r != 255 || look.color.g != 255 || look.color.b != 255;
    // The blend mode and modulation stay on the sprite's shared texture after a draw, so all of
    // them are set anew each time.
    SDL_SetTextureBlendMode(sprite->texture,
                            sprite->opaque && look.color.a == 255 && !tinted ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(sprite->texture, look.color.r, look.color.g, look.color.b);
    SDL_SetTextureAlphaMod(sprite->texture, look.color.a);
    // Converts from output pixels to the picture's own: for a picture 100 wide drawn 5000 wide,
    // 2500 becomes 50. A strip of 20 would come to 0, hence the minimum of one pixel.
    const SDL_Rect from{src.x * sprite->width / whole.w, src.y * sprite->height / whole.h,
                        std::max(1, src.w * sprite->width / whole.w), std::max(1, src.h * sprite->height / whole.h)};
    SDL_RenderCopyEx(renderer_, sprite->texture, &from, &dst, node.angle, nullptr, SDL_FLIP_NONE);
  }
  if (look.highlight) {
    // The sprite's own shape, lightened. Only the one button under the pointer takes this path.
    const PreparedSprite plain = sprites_.Prepared(*sprite, whole.w, whole.h, {255, 255, 255, 255}, letterbox_.scale());
    if (!plain.texture) return;
    // Adding at 56 of 255 lightens in proportion to the picture's own colour and alpha, so its
    // clear pixels leave the background as it is.
    SDL_SetTextureBlendMode(plain.texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureAlphaMod(plain.texture, 56);
    SDL_RenderCopyEx(renderer_, plain.texture, &src, &dst, node.angle, nullptr, SDL_FLIP_NONE);
    // This copy is kept in the cache and may be the very one used for the untinted picture, so its
    // settings are put back for the next draw.
    SDL_SetTextureAlphaMod(plain.texture, 255);
    SDL_SetTextureBlendMode(plain.texture, plain.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
}

void UiRenderer::DrawRadial(const SDL_FRect& dst, const Sprite* sprite, engine::Color color, float amount) {
  // A fan from the centre, clockwise from twelve o'clock; its outer points lie on the rect's
  // edges, so the rect's corners are the only extra points it needs.
  const float hw = dst.w / 2, hh = dst.h / 2;
  const float cx = dst.x + hw, cy = dst.y + hh;
  const float end = amount * 360;
  // The angle from twelve o'clock to the upper right corner: 45 degrees for a square, about 63 for
  // a rectangle twice as wide as high. The other three corners mirror it.
  const float corner = std::atan2(hw, hh) * 180 / kPi;
  std::vector<float> angles{0};
  for (float a : {corner, 180 - corner, 180 + corner, 360 - corner})
    if (a < end) angles.push_back(a);
  // A half-filled square thus gets the angles 0, 45, 135 and 180: four outer points and three
  // triangles.
  angles.push_back(end);

  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.push_back({{cx, cy}, c, {0.5f, 0.5f}});
  for (float a : angles) {
    const float rad = a * kPi / 180;
    const float dx = std::sin(rad), dy = -std::cos(rad);
    // The distance along the ray to the nearer of the two edges it heads for. Straight up, dx is
    // about 0, so its side counts as endlessly far and the half height decides, without a division
    // by zero.
    const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    const float px = dx * t, py = dy * t;
    // Texture coordinates follow the position in the rectangle, so a growing fan uncovers the
    // picture and does not stretch it.
    vertices.push_back({{cx + px, cy + py}, c, {0.5f + px / dst.w, 0.5f + py / dst.h}});
  }
  std::vector<int> indices;
  // Every triangle starts at vertex 0, the centre, and joins two neighbouring outer points.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_Texture* texture = sprite ? sprite->texture : nullptr;
  if (texture) {
    // The tint is carried by the vertex colours, so any modulation left on the texture by
    // DrawImage must be neutral or it would be multiplied in as well.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void UiRenderer::DrawText(const TextLook& look, const SDL_FRect& dst, engine::TextAlignment alignment) {
  // The text cache would raise a size of 0 to 1, so a text scaled down to nothing is dropped here.
  if (look.pixelSize <= 0 || look.color.a == 0) return;
  const RenderedText* rendered = texts_.Get(look);
  if (!rendered) return;
  float x = dst.x, y = dst.y;
  switch (look.align) {
    case TextAlign::Left: break;
    // A text wider than its rectangle gets a negative offset and sticks out equally on both sides.
    case TextAlign::Center: x += (dst.w - rendered->width) / 2; break;
    case TextAlign::Right: x += dst.w - rendered->width; break;
  }
  switch (VerticalOf(alignment)) {
    case 0: break;
    case 1: y += (dst.h - rendered->height) / 2; break;
    default: y += dst.h - rendered->height; break;
  }
  // Only the position is rounded; the size is the texture's own, so the glyphs are copied
  // unscaled.
  const SDL_Rect at{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), rendered->width, rendered->height};
  SDL_RenderCopy(renderer_, rendered->texture, nullptr, &at);
}

// For a button without an image there is no picture to tint, so a see-through wash over its
// rectangle shows the state: dark when pressed, light when hovered. An idle or disabled button
// gets nothing.
void UiRenderer::DrawButtonLook(const UiNode& node, const engine::Button& button, const PointerFeedback& pointer) {
  const engine::ObjectHandle self = node.object->handle();
  if (!button.interactable || !(pointer.hovered == self)) return;
  FillRect(node.rect, pointer.pressed == self ? engine::Color{0, 0, 0, 60} : engine::Color{255, 255, 255, 40});
}

void UiRenderer::DrawFocusRing(const CanvasRect& rect) {
  // Amber outside, a dark line inside it: it reads on light and dark buttons alike.
  constexpr float kOuter = 4, kInner = 2, kGap = 3;
  constexpr engine::Color kRing{255, 196, 64, 255}, kEdge{18, 24, 30, 220};
  const CanvasRect outer{rect.x - kGap - kOuter, rect.y - kGap - kOuter, rect.w + 2 * (kGap + kOuter), rect.h + 2 * (kGap + kOuter)};
  const auto frame = [this](const CanvasRect& r, float width, engine::Color color) {
    FillRect({r.x, r.y, r.w, width}, color);
    FillRect({r.x, r.y + r.h - width, r.w, width}, color);
    // The sides leave out the rows of the top and bottom strips; overlapping corners would show
    // darker in the see-through inner line.
    FillRect({r.x, r.y + width, width, r.h - 2 * width}, color);
    FillRect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, color);
  };
  frame(outer, kOuter, kRing);
  frame({outer.x + kOuter, outer.y + kOuter, outer.w - 2 * kOuter, outer.h - 2 * kOuter}, kInner, kEdge);
}

void UiRenderer::FillRect(const CanvasRect& rect, engine::Color color) { FillPixels(letterbox_.ToPixels(rect), color); }

void UiRenderer::FillPixels(const SDL_FRect& dst, engine::Color color) {
  if (color.a == 0) return;
  if (color.a != 255) {
    // A see-through fill copied from a prepared texture of its size takes SDL's fast blending
    // blit; its own blended rectangle fill goes pixel by pixel.
    const SDL_Rect area = Snap(dst);
    const PreparedSprite fill = sprites_.PreparedFill(area.w, area.h, color);
    if (fill.texture) {
      SDL_RenderCopy(renderer_, fill.texture, nullptr, &area);
      return;
    }
  }
  // Reached by opaque colours, and by see-through ones for which no prepared fill could be had.
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &dst);
}

// Takes the same route as the scene's texts, with the font size and rectangle in canvas units, so
// a label and a scene text that look alike share one texture.
void UiRenderer::DrawLabel(const std::string& text, int font_size, engine::Color color,
                           const CanvasRect& rect, engine::TextAlignment alignment) {
  const SDL_FRect dst = letterbox_.ToPixels(rect);
  TextLook look{text, static_cast<int>(std::lround(font_size * letterbox_.scale())), color,
                static_cast<int>(std::max(dst.w, 0.0f)), HorizontalOf(alignment)};
  DrawText(look, dst, alignment);
}

}  // namespace render
