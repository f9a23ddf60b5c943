/*
 * Turns calls in screen terms into scene JSON, runs it in an engine over a temporary content
 * folder, and paints the result into memory, where a test can read its pixels. Box, ImageOf and
 * TextOf give behaviours, Obj wraps them with children, and Load takes the finished objects.
 * Strings are pasted in without escaping, so a quote or backslash has to arrive already escaped.
 * Draw has to come before Pixel or canvas(), since it makes the canvas they dereference.
 */
#include "platform/render/ui_scene.h"

#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <stdexcept>

namespace render_test {
namespace {

// Joined by appending: GCC 12 misreads chains of operator+ on literals at -O3 (-Wrestrict).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

std::string ColorJson(engine::Color c) {
  return Join({"[", std::to_string(c.r), ",", std::to_string(c.g), ",", std::to_string(c.b), ",", std::to_string(c.a), "]"});
}

std::string Num(float v) { return std::to_string(v); }

}  // namespace

// Anchors and pivot are the top left corner and scene y grows upwards, so `top` is negated:
// Box(10, 20, 100, 50) gives position 10, -20 and size 100, 50.
std::string Box(float left, float top, float w, float h) {
  return Join({R"({"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [)", Num(left),
               ",", Num(-top), R"(], "size": [)", Num(w), ",", Num(h), "]}"});
}

std::string Obj(const std::string& name, const std::string& behaviours, const std::string& children, bool active) {
  return Join({R"({"name": ")", name, R"(", "active": )", active ? "true" : "false", R"(, "behaviours": [)", behaviours,
               R"(], "children": [)", children, "]}"});
}

std::string ImageOf(const std::string& sprite, engine::Color color, const std::string& fill_method,
                    float fill_amount) {
  return Join({R"({"type": "Image", "sprite": ")", sprite, R"(", "color": )", ColorJson(color), R"(, "fillMethod": ")",
               fill_method, R"(", "fillAmount": )", Num(fill_amount), "}"});
}

std::string TextOf(const std::string& text, int size, const std::string& alignment, engine::Color color) {
  return Join({R"({"type": "Text", "text": ")", text, R"(", "fontSize": )", std::to_string(size), R"(, "alignment": ")",
               alignment, R"(", "color": )", ColorJson(color), "}"});
}

UiScene::UiScene() {
  // Members are destroyed in reverse order: the canvas goes before the engine it was made from,
  // and the folder outlives both.
  engine::EngineConfig config;
  config.content = folder_.path();
  engine_ = std::make_unique<engine::Engine>(config);
}

void UiScene::WriteSprite(const std::string& name, int w, int h, engine::Color color) {
  std::filesystem::create_directories(folder_.path() / "sprites");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
  const std::string file = (folder_.path() / "sprites" / (name + ".png")).string();
  const int saved = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (saved != 0) throw std::runtime_error(IMG_GetError());
}

void UiScene::WriteFramedSprite(const std::string& name, int w, int h, int frame, engine::Color edge,
                                engine::Color middle) {
  WriteSprite(name, w, h, edge);
  const std::string file = (folder_.path() / "sprites" / (name + ".png")).string();
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) throw std::runtime_error(IMG_GetError());
  // The frame comes off both sides: 20 x 10 with a frame of 3 leaves a 14 x 4 middle at 3, 3.
  const SDL_Rect inner{frame, frame, w - 2 * frame, h - 2 * frame};
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, middle.r, middle.g, middle.b, middle.a));
  const int saved = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (saved != 0) throw std::runtime_error(IMG_GetError());
}

void UiScene::WritePictureLayouts(const std::string& json) {
  std::filesystem::create_directories(folder_.path() / "sprites");
  std::ofstream out(folder_.path() / "sprites" / "pictures.json", std::ios::binary);
  out << json;
}

void UiScene::Load(const std::string& objects) {
  // The counter gives a new name per call (Scene1, Scene2), so the check below cannot mistake an
  // earlier scene for this one.
  const std::string name = Join({"Scene", std::to_string(++scenes_)});
  engine_->AddSceneText(name, Join({R"({"objects": [)", objects, "]}"}));
  engine_->LoadScene(name);
  engine_->Step(1.0 / 60);
  if (engine_->ActiveSceneName() != name) throw std::runtime_error("the test scene did not load");
}

void UiScene::Draw(int width, int height, const render::PointerFeedback& pointer) {
  if (!canvas_ || width != width_ || height != height_) {
    // If Create fails, the canvas stays null and the old size is kept, so the next Draw tries
    // again whatever size it is given.
    canvas_.reset();
    std::string error;
    canvas_ = render::SurfaceCanvas::Create(*engine_, width, height, &error);
    if (!canvas_) throw std::runtime_error(error);
    width_ = width;
    height_ = height;
  }
  canvas_->Draw(pointer);
}

// Alpha is not compared, and the slack is inclusive: with 6, a channel of 249 passes for 255 and
// 248 does not.
bool Near(engine::Color got, engine::Color want, int slack) {
  return std::abs(got.r - want.r) <= slack && std::abs(got.g - want.g) <= slack && std::abs(got.b - want.b) <= slack;
}

std::string Describe(engine::Color c) {
  return Join({"(", std::to_string(c.r), ", ", std::to_string(c.g), ", ", std::to_string(c.b), ")"});
}

}  // namespace render_test
