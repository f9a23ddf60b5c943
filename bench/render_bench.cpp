// One frame of a busy menu-like screen (about the menu's count of widgets: 150 images, 90
// texts) drawn at 1280x720 by SDL's software renderer into memory, as screenshots are.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/surface_canvas.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Builds a synthetic screen and times redrawing it. ScratchContent writes gradient PNGs into a
// temporary folder; Rect, Image, Text and Object concatenate JSON fragments that BusyScreen
// assembles into one scene. The benchmark hands the folder and that text to an engine, steps it
// one frame, then draws through a SurfaceCanvas. Sprite names in the scene must match the PNGs
// written beforehand, and the folder has to outlive the engine reading from it.
class ScratchContent {
 public:
  // Members are constructed before this body runs, so path() is already usable. The subfolder has
  // to exist before Sprite saves into it.
  ScratchContent() { fs::create_directories(path() / "sprites"); }
  const fs::path& path() const { return folder_.path(); }

  // A picture with a gradient and, unless opaque, a see-through border as UI art has.
  void Sprite(const std::string& name, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The see-through border is four pixels wide: at width 128, columns 0 to 3 and 124 to 127
        // get alpha 0.
        const bool edge = !opaque && (x < 4 || y < 4 || x >= w - 4 || y >= h - 4);
        const Uint32 p = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 255 / w), static_cast<Uint8>(y * 255 / h), 120,
                                     edge ? 0 : 255);
        // The pitch counts bytes and may exceed w * 4, so the row offset is added to a byte
        // pointer before the cast to 32-bit pixels.
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = p;
      }
    IMG_SavePNG(s, (path() / "sprites" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
  }

 private:
  test_support::TempFolder folder_;
};

// Takes top-left coordinates with y growing downwards and negates y, because the anchor and pivot
// sit at the top-left with y pointing up. Rect(40, 120, 190, 120) gives position [40,-120].
std::string Rect(int x, int y, int w, int h) {
  std::string out = R"({"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [)";
  out += std::to_string(x) + "," + std::to_string(-y) + R"(], "size": [)" + std::to_string(w) + "," + std::to_string(h) + "]}";
  return out;
}

// The extra text lands directly after the sprite's closing quote, so it must be empty or start
// with a comma.
std::string Image(const std::string& sprite, const std::string& extra = "") {
  return R"({"type": "Image", "sprite": ")" + sprite + R"(")" + extra + "}";
}

// The text is pasted in without JSON escaping, so it must not contain quotes or backslashes.
std::string Text(const std::string& text, int size) {
  return R"({"type": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) + "}";
}

// Behaviours and children are comma-separated lists without their brackets; an empty string yields
// an empty array.
std::string Object(const std::string& name, const std::string& behaviours, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "behaviours": [)" + behaviours + R"(], "children": [)" + children + "]}";
}

// Background, header with balances, a grid of 24 item cards (panel, picture, icon, title,
// price, buy button with label), a row of 8 round menu buttons, a slider and a fill bar.
std::string BusyScreen() {
  std::string items;
  for (int i = 0; i < 24; ++i) {
    // Six columns and four rows: card 23 lands at x = 40 + 5 * 200 = 1040, y = 120 + 3 * 130 =
    // 510, ending at 1230 by 630, inside the 1280x720 screen.
    const int x = 40 + (i % 6) * 200, y = 120 + (i / 6) * 130;
    const std::string n = std::to_string(i);
    if (!items.empty()) items += ",";
    // Each card adds four images and three texts, so the grid alone brings 96 images and 72 texts.
    items += Object("Card" + n, Rect(x, y, 190, 120) + "," + Image("panel"),
                    Object("Picture", Rect(8, 8, 80, 60) + "," + Image("picture")) + "," +
                        Object("Icon", Rect(150, 8, 32, 32) + "," + Image("icon", R"(, "color": [255, 200, 64, 255])")) +
                        "," + Object("Title", Rect(92, 8, 96, 30) + "," + Text("Item " + n, 18)) + "," +
                        Object("Price", Rect(92, 40, 96, 30) + "," + Text(std::to_string(100 + i * 25) + " $", 16)) +
                        "," +
                        Object("Buy", Rect(8, 76, 174, 38) + "," + Image("button") + R"(, {"type": "Button"})",
                               Object("Label", Text("BUY", 20))));
  }
  std::string row;
  for (int i = 0; i < 8; ++i) {
    if (!row.empty()) row += ",";
    row += Object("Round" + std::to_string(i), Rect(40 + i * 150, 650, 60, 60) + "," + Image("round") + R"(, {"type": "Button"})",
                  Object("Glyph", Rect(14, 14, 32, 32) + "," + Image("icon")));
  }
  const std::string header =
      Object("Header", Rect(0, 0, 1280, 96) + "," + Image("header"),
             Object("Cash", Rect(40, 20, 200, 56) + "," + Text("12,450", 32)) + "," +
                 Object("Medals", Rect(300, 20, 200, 56) + "," + Text("87", 32)) + "," +
                 Object("Stars", Rect(560, 20, 200, 56) + "," + Text("31 / 120", 32)) + "," +
                 Object("Title", Rect(800, 20, 440, 56) + "," + Text("STORE", 44)));
  // The knob's raw string carries its own trailing comma, which separates its UiRect from the
  // Image that follows.
  const std::string slider = Object("Aim", Rect(900, 660, 300, 30) + "," + Image("track") + R"(, {"type": "Slider", "value": 0.4})",
                                    Object("Knob", R"({"type": "UiRect", "size": [40, 40]},)" + Image("round")));
  const std::string bar = Object("Bar", Rect(40, 640, 1200, 8) + "," + Image("track", R"(, "fillMethod": "Horizontal", "fillAmount": 0.6)"));
  return R"({"objects": [)" +
         Object("Canvas", "",
                Object("Background", Rect(0, 0, 1280, 720) + "," + Image("background")) + "," + header + "," + items +
                    "," + row + "," + slider + "," + bar) +
         "]}";
}

// The locals are destroyed in reverse order: canvas, then engine, then the content folder, so
// neither outlives what it was built from.
void BM_DrawBusyMenuSoftware(benchmark::State& state) {
  ScratchContent content;
  content.Sprite("background", 1280, 720, true);
  content.Sprite("header", 1280, 96, false);
  content.Sprite("panel", 128, 128, false);
  content.Sprite("picture", 256, 144, true);
  content.Sprite("icon", 128, 128, false);
  content.Sprite("button", 256, 96, false);
  content.Sprite("round", 128, 128, false);
  content.Sprite("track", 512, 32, false);
  engine::EngineConfig config;
  config.content = content.path();
  engine::Engine engine(config);
  engine.AddSceneText("Busy", BusyScreen());
  engine.LoadScene("Busy");
  // One step runs before the canvas exists and none inside the loop, so the timing covers drawing
  // without scene updates.
  engine.Step(1.0 / 60);
  std::string error;
  auto canvas = render::SurfaceCanvas::Create(engine, 1280, 720, &error);
  if (!canvas) {
    // Without a canvas there is nothing to draw, so the run is reported as an error and returns
    // before the dereference below.
    state.SkipWithError(error.c_str());
    return;
  }
  canvas->Draw();  // pictures read and texts rendered once, as in the first frame of a screen
  for (auto _ : state) {
    canvas->Draw();
    benchmark::DoNotOptimize(canvas->surface()->pixels);
  }
  // Read once after the loop, as a plain total that is not divided by the iterations; it includes
  // the untimed first draw.
  state.counters["texts_rendered"] = static_cast<double>(canvas->ui().texts().RenderCount());
}
BENCHMARK(BM_DrawBusyMenuSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
