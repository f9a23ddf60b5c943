// Frames drawn in memory by the software renderer, probed pixel by pixel.
#include "platform/render/ui_renderer.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_scene.h"
#include "platform/replay/replay_digests.h"

namespace render_test {
namespace {

constexpr engine::Color kBlack{0, 0, 0, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kRed{255, 0, 0, 255};
constexpr engine::Color kGreen{0, 200, 0, 255};

// A macro rather than a function, so a failure is reported at the test's own line. It has no
// closing semicolon, which lets a test append its own message with <<.
#define EXPECT_PIXEL(scene, x, y, want) \
  EXPECT_TRUE(Near((scene).Pixel(x, y), want)) << "at " << (x) << "," << (y) << ": " << Describe((scene).Pixel(x, y))

class UiRendererTest : public ::testing::Test {
 protected:
  // These two sprites are there for every test; a test that needs others writes them itself.
  UiRendererTest() {
    scene.WriteSprite("white", 16, 16, kWhite);
    scene.WriteSprite("blue", 16, 16, {0, 0, 255, 255});
  }
  // Bright pixels inside a canvas rectangle.
  int BrightPixels(int left, int top, int w, int h) {
    // The coordinates are canvas units, which equal pixels when the frame is drawn at the default
    // size.
    int n = 0;
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) {
        const auto c = scene.Pixel(x, y);
        // All three channels must be bright, so the faint edges of smoothed letters and coloured
        // pixels are not counted. The comparison adds 1 or 0.
        n += c.r > 128 && c.g > 128 && c.b > 128;
      }
    return n;
  }
  UiScene scene;
};

TEST_F(UiRendererTest, AnImageDrawsItsSpriteOverItsRectAndNothingElse) {
  scene.Load(Obj("Panel", Box(100, 100, 200, 100) + "," + ImageOf("blue")));
  scene.Draw();
  EXPECT_PIXEL(scene, 150, 150, (engine::Color{0, 0, 255, 255}));
  // The last pixel inside the rect: 100 + 200 - 1 across and 100 + 100 - 1 down.
  EXPECT_PIXEL(scene, 299, 199, (engine::Color{0, 0, 255, 255}));
  EXPECT_PIXEL(scene, 50, 50, kBlack);
  EXPECT_PIXEL(scene, 301, 150, kBlack);
}

TEST_F(UiRendererTest, TintMultipliesTheSpritesColourAndAlphaBlendsOverWhatIsBelow) {
  scene.Load(Obj("Tinted", Box(0, 0, 100, 100) + "," + ImageOf("white", {255, 0, 0, 255})) + "," +
             Obj("Under", Box(200, 0, 100, 100) + "," + ImageOf("white")) + "," +
             Obj("HalfClear", Box(200, 0, 100, 100) + "," + ImageOf("white", {0, 0, 0, 128})));
  scene.Draw();
  EXPECT_PIXEL(scene, 50, 50, kRed);
  // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127.
  EXPECT_PIXEL(scene, 250, 50, (engine::Color{127, 127, 127, 255}));
}

// A picture with a border is nine-sliced: drawn four times its size, its 4-pixel frame stays 4
// pixels wide (times the canvas's scale in a larger window) while the middle fills the rest; a
// picture without one is stretched whole, its frame with it.
TEST_F(UiRendererTest, APictureWithABorderKeepsItsFrameAtItsSizeWhenDrawnLarger) {
  // The two pictures are identical and only \"framed\" is listed with a border, so any difference
  // in the frame comes from the layout.
  scene.WriteFramedSprite("framed", 32, 32, 4, kRed, kGreen);
  scene.WriteFramedSprite("stretched", 32, 32, 4, kRed, kGreen);
  scene.WritePictureLayouts(R"({"pictures": {"framed": {"border": [4, 4, 4, 4]}}})");
  scene.Load(Obj("Sliced", Box(100, 100, 128, 128) + "," + ImageOf("framed")) + "," +
             Obj("Whole", Box(400, 100, 128, 128) + "," + ImageOf("stretched")));
  scene.Draw();
  // The frame covers 100 to 103 on the left and 224 to 227 on the right, and these probes stay
  // within both.
  for (int at : {1, 3}) {
    EXPECT_PIXEL(scene, 100 + at, 164, kRed);
    EXPECT_PIXEL(scene, 164, 100 + at, kRed);
    EXPECT_PIXEL(scene, 227 - at + 1, 164, kRed);
  }
  // A frame stretched four times would be 16 pixels wide, and the probes at 6 and 10 would be red.
  for (int at : {6, 10, 60})
    EXPECT_PIXEL(scene, 100 + at, 164, kGreen) << "the frame grew";
  EXPECT_PIXEL(scene, 400 + 10, 164, kRed) << "a picture without a border is stretched whole";

  // At twice the canvas size the frame is drawn at twice its size, still not four times.
  scene.Draw(2560, 1440);
  // The rect now starts at 200 and its frame is 8 pixels wide, so 6 is inside it and 12 is past
  // it.
  EXPECT_PIXEL(scene, 200 + 6, 328, kRed);
  EXPECT_PIXEL(scene, 200 + 12, 328, kGreen);
}

TEST_F(UiRendererTest, AMissingOrUnsafeSpriteDrawsItsColour) {
  // Three names without a usable picture: no such file, a path that climbs out of the folder, and
  // an empty name. Each box has its own colour to tell them apart.
  scene.Load(Obj("Missing", Box(0, 0, 100, 100) + "," + ImageOf("no_such_picture", kGreen)) + "," +
             Obj("Escaping", Box(200, 0, 100, 100) + "," + ImageOf("../sprites/white", kRed)) + "," +
             Obj("Unset", Box(400, 0, 100, 100) + "," + ImageOf("", kWhite)));
  scene.Draw();
  EXPECT_PIXEL(scene, 50, 50, kGreen);
  EXPECT_PIXEL(scene, 250, 50, kRed);
  EXPECT_PIXEL(scene, 450, 50, kWhite);
  const auto& log = scene.engine().LogLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("no_such_picture") != std::string::npos; }),
            1);
  // The second frame meets the same missing name again, and the count of log lines must not grow.
  scene.Draw();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("no_such_picture") != std::string::npos; }),
            1)
      << "a missing picture is looked for once";
}

TEST_F(UiRendererTest, FillAmountCutsTheImage) {
  // A quarter of 200 is 50, so Across ends between the probes at 20 and 80. Half of Up's height of
  // 200 is filled from below, from y 100 down. Round has its centre at (600, 100), with one probe
  // in each quarter.
  scene.Load(Obj("Across", Box(0, 0, 200, 100) + "," + ImageOf("white", kWhite, "Horizontal", 0.25f)) + "," +
             Obj("Up", Box(300, 0, 100, 200) + "," + ImageOf("white", kWhite, "Vertical", 0.5f)) + "," +
             Obj("Round", Box(500, 0, 200, 200) + "," + ImageOf("white", kWhite, "Radial", 0.25f)) + "," +
             Obj("Empty", Box(800, 0, 100, 100) + "," + ImageOf("", kWhite, "Horizontal", 0)));
  scene.Draw();
  EXPECT_PIXEL(scene, 20, 50, kWhite);
  EXPECT_PIXEL(scene, 80, 50, kBlack) << "a quarter across";
  EXPECT_PIXEL(scene, 350, 150, kWhite);
  EXPECT_PIXEL(scene, 350, 50, kBlack) << "the bottom half";
  EXPECT_PIXEL(scene, 650, 50, kWhite) << "clockwise from twelve: the upper right quarter";
  EXPECT_PIXEL(scene, 550, 50, kBlack);
  EXPECT_PIXEL(scene, 650, 150, kBlack);
  EXPECT_PIXEL(scene, 550, 150, kBlack);
  EXPECT_PIXEL(scene, 850, 50, kBlack) << "nothing at zero";
}

// The level's view under the widgets, to the byte as SDL's own conversion and stretch drew it
// (the digests are of frames drawn so): at the window's size, stretched from a small view,
// squeezed and stretched unevenly, whatever the view's alpha bytes hold.
TEST_F(UiRendererTest, TheViewUnderTheWidgetsIsCopiedAsSdlConvertedIt) {
  struct Case {
    const char* what;
    int viewWidth, viewHeight, windowWidth, windowHeight;
    const char* digest;
  };
  const Case cases[] = {
      {"the window's size", 1280, 720, 1280, 720,
       "sha256:0c89c76fcc930687eb8f6fe17830c916c76f47a4cfe62c3445a680c359daa5c2"},
      {"a 160 by 120 view stretched", 160, 120, 1280, 720,
       "sha256:1708956b842d93adf8cd9e2158342c15e1a67dca5bf21ac1468544372ed76967"},
      {"uneven sizes", 333, 187, 640, 480,
       "sha256:ebee92807b190ac412639be1f57c31da80d673bb95a113c64211b145753f733e"},
      {"larger than the window", 700, 500, 320, 240,
       "sha256:792a0fcf2cd9a46f2d872836a4073e2dadfc4aa3427c621cb1afaab7bf976370"},
  };
  // The panel is partly clear, so the view below it takes part in the blending and affects the
  // digest.
  scene.Load(Obj("Panel", Box(100, 100, 200, 100) + "," + ImageOf("blue", {255, 255, 255, 160})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world::FrameBuffer view(c.viewWidth, c.viewHeight);
    // The seed is fixed and unsigned arithmetic wraps, so each run fills the view with the same
    // pixels. It restarts for each case, which keeps the digests independent of the order of
    // cases.
    std::uint32_t state = 12345;
    for (std::uint32_t& p : view.pixels) p = state = state * 1664525u + 1013904223u;  // alpha bytes of all kinds
    // The first call draws the scene at the window's size; the second draws it again with the view
    // underneath, and that frame is the one digested.
    scene.Draw(c.windowWidth, c.windowHeight);
    scene.canvas().Draw({}, &view);
    // One changed byte anywhere in the frame gives another digest, so this holds only for exact
    // output, with no tolerance as in EXPECT_PIXEL.
    EXPECT_EQ(replay::FrameDigest(*scene.canvas().surface()), c.digest);
  }
}

// A see-through picture over the whole screen, clear in its middle (the level's pain overlay),
// to the byte as it was drawn in one copy (the digests are of frames drawn so): whole, cut by
// its fill, tinted, and over a view whose alpha bytes are of every kind.
TEST_F(UiRendererTest, AScreenSizedPictureClearInItsMiddleDrawsAsInOneCopy) {
  // The scene reads sprites from its own content folder, so the real picture is copied there
  // before anything is drawn.
  std::filesystem::copy(std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content" / "sprites" / "pain_overlay.png",
                        scene.content() / "sprites" / "pain_overlay.png");
  struct Case {
    const char* what;
    std::string image;
    const char* digest;
  };
  // A fill of 0.63 over 1280 ends at 806.4, so the cut does not fall on a whole pixel.
  const Case cases[] = {
      {"whole", ImageOf("pain_overlay"),
       "sha256:62ee5122966a02f53591e6ebb7da25697bc5ffdca8f6796269fd1a8efcee8842"},
      {"cut by its fill", ImageOf("pain_overlay", {255, 255, 255, 255}, "Horizontal", 0.63f),
       "sha256:835c41b75e639a92c4ae8a771dce1428f0895f851557d0a8d6b7e7b402b75ee0"},
      {"tinted", ImageOf("pain_overlay", {255, 120, 90, 200}),
       "sha256:6e608db5fa63d7c986f258b43757c614b0b305f7c6975ba75165ab9764edbf25"},
  };
  world::FrameBuffer view(1280, 720);
  std::uint32_t state = 99;
  for (std::uint32_t& p : view.pixels) p = state = state * 1664525u + 1013904223u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The panel comes after the overlay and is drawn on top of it, so the digest also covers the
    // blending order.
    scene.Load(Obj("Pain", Box(0, 0, 1280, 720) + "," + c.image) + "," + Obj("Panel", Box(900, 40, 200, 100) + "," + ImageOf("blue")));
    scene.Draw();
    scene.canvas().Draw({}, &view);
    EXPECT_EQ(replay::FrameDigest(*scene.canvas().surface()), c.digest);
  }
}

TEST_F(UiRendererTest, AnInactiveScreenAndADisabledImageAreNotDrawn) {
  // Inner is active itself and is hidden only through its parent. It would cover (250, 50).
  scene.Load(Obj("Shown", Box(0, 0, 100, 100) + "," + ImageOf("white")) + "," +
             Obj("HiddenScreen", Box(200, 0, 300, 300), Obj("Inner", Box(0, 0, 100, 100) + "," + ImageOf("white")),
                 false));
  scene.Draw();
  EXPECT_PIXEL(scene, 50, 50, kWhite);
  EXPECT_PIXEL(scene, 250, 50, kBlack);
  // Only the image is switched off here; its object stays active.
  scene.engine().Find("Shown")->Get<engine::Image>()->SetEnabled(false);
  scene.Draw();
  EXPECT_PIXEL(scene, 50, 50, kBlack);
}

TEST_F(UiRendererTest, TextIsDrawnWhereItsAlignmentPutsIt) {
  scene.Load(Obj("Left", Box(0, 0, 600, 100) + "," + TextOf("MMMM", 40, "MiddleLeft", kWhite)) + "," +
             Obj("Right", Box(0, 200, 600, 100) + "," + TextOf("MMMM", 40, "LowerRight", kWhite)));
  scene.Draw();
  // The threshold is far looser than an exact count, so it does not depend on the details of the
  // glyphs. The empty areas below are checked for exactly zero.
  EXPECT_GT(BrightPixels(0, 0, 200, 100), 200);
  EXPECT_EQ(BrightPixels(300, 0, 300, 100), 0);
  EXPECT_GT(BrightPixels(400, 250, 200, 50), 200);
  EXPECT_EQ(BrightPixels(0, 200, 300, 100), 0);
  EXPECT_EQ(BrightPixels(400, 200, 200, 20), 0) << "lower: nothing at the top of its rect";
}

TEST_F(UiRendererTest, ATextIsRenderedAgainOnlyWhenItsStringSizeOrColourChanges) {
  scene.Load(Obj("Label", Box(0, 0, 400, 100) + "," + TextOf("Score", 30, "MiddleCenter", kWhite)));
  scene.Draw();
  const auto& texts = scene.canvas().ui().texts();
  // This is a copied number, while texts stays a reference to the live cache, so later counts can
  // be compared with it.
  const auto first = texts.RenderCount();
  EXPECT_EQ(first, 1u);
  scene.Draw();
  scene.engine().Find("Label")->Get<engine::UiRect>()->position.x += 50;  // moving is not changing
  scene.Draw();
  EXPECT_EQ(texts.RenderCount(), first);
  auto* text = scene.engine().Find("Label")->Get<engine::Text>();
  // Each change gets a frame of its own. Made together before one Draw, they would need one new
  // rendering and not three.
  text->text = "Score 10";
  scene.Draw();
  text->fontSize = 32;
  scene.Draw();
  text->color = kRed;
  scene.Draw();
  EXPECT_EQ(texts.RenderCount(), first + 3);
}

TEST_F(UiRendererTest, PicturesAndTextsArePreparedOnceAndLetGoWhenNoLongerDrawn) {
  scene.Load(Obj("Panel", Box(0, 0, 200, 100) + "," + ImageOf("blue")) + "," +
             Obj("Clock", Box(0, 200, 400, 100) + "," + TextOf("0", 30, "MiddleCenter", kWhite)));
  scene.Draw();
  const auto& sprites = scene.canvas().ui().sprites();
  const auto& texts = scene.canvas().ui().texts();
  // Taken after the first frame, since that one has to prepare the panel's sprite.
  const auto prepared = sprites.PrepareCount();
  scene.Draw();
  scene.Draw();
  EXPECT_EQ(sprites.PrepareCount(), prepared) << "a picture drawn again at the same size is not prepared again";

  // A clock that changes every frame, and a panel that grew: the old copies go.
  auto* clock = scene.engine().Find("Clock")->Get<engine::Text>();
  // The panel grows from 200 to 300 wide, which calls for a second prepared copy. The probe at x
  // 250 lies in the added part.
  scene.engine().Find("Panel")->Get<engine::UiRect>()->size.x += 100;
  // The loop runs for twice the time a text is kept, so that texts from the first half have time
  // to expire.
  for (std::uint64_t frame = 0; frame < render::TextCache::kKeptFrames * 2; ++frame) {
    clock->text = std::to_string(frame);
    scene.Draw();
  }
  // Each frame shows a different number, so if nothing were let go, the count would reach about
  // twice kKeptFrames.
  EXPECT_LE(texts.KeptCount(), render::TextCache::kKeptFrames + 60);
  EXPECT_EQ(sprites.PreparedCount(), 1u) << "only the copy at the new size is kept";
  EXPECT_PIXEL(scene, 250, 50, (engine::Color{0, 0, 255, 255}));
}

TEST_F(UiRendererTest, TheCanvasIsLetterboxedIntoAnyWindowShape) {
  // Anchors at both corners and a size of zero make the image cover the whole canvas, so black
  // pixels can only be bars.
  scene.Load(Obj("Full", R"({"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},)" +
                             ImageOf("white")));
  // The scale is the smaller of 640 / 1280 and 720 / 720, so 0.5. The canvas is 360 high and
  // leaves bars of 180, which contain y 100 and y 620.
  scene.Draw(640, 720);  // half scale, bars above and below
  EXPECT_PIXEL(scene, 320, 360, kWhite);
  EXPECT_PIXEL(scene, 320, 100, kBlack);
  EXPECT_PIXEL(scene, 320, 620, kBlack);
  // Here the height limits the scale to 1, and the spare 640 pixels make bars of 320 on each side.
  scene.Draw(1920, 720);  // full height, bars left and right
  EXPECT_PIXEL(scene, 960, 360, kWhite);
  EXPECT_PIXEL(scene, 100, 360, kBlack);
  EXPECT_PIXEL(scene, 1820, 360, kBlack);
}

TEST_F(UiRendererTest, ButtonsLookHoveredPressedAndDimmedWhenNotInteractable) {
  // Grey leaves room in both directions: white could not get lighter under the pointer and black
  // could not get darker.
  scene.WriteSprite("grey", 16, 16, {128, 128, 128, 255});
  const std::string button = R"({"type": "Button"})";
  scene.Load(Obj("Plain", Box(0, 0, 100, 100) + "," + ImageOf("grey") + "," + button) + "," +
             Obj("Off", Box(200, 0, 100, 100) + "," + ImageOf("grey") + R"(, {"type": "Button", "interactable": false})"));
  const auto handle = scene.engine().Find("Plain")->handle();
  scene.Draw();
  const auto plain = scene.Pixel(50, 50);
  const auto off = scene.Pixel(250, 50);
  EXPECT_LT(off.r, plain.r) << "dimmed";
  // The first handle is the hovered object and the second the pressed one. They are passed in
  // directly, so no pointer events are needed.
  scene.Draw(1280, 720, {handle, {}, {}, false});
  EXPECT_GT(scene.Pixel(50, 50).r, plain.r) << "hovered is lighter";
  // The button is hovered and pressed at once, and the pressed look wins.
  scene.Draw(1280, 720, {handle, handle, {}, false});
  EXPECT_LT(scene.Pixel(50, 50).r, plain.r) << "pressed is darker";
}

class AdOverlayTest : public UiRendererTest {
 protected:
  // The base constructor has already written the sprites. The white image fills the canvas, so a
  // dark pixel shows where an ad covers the game.
  AdOverlayTest() {
    scene.engine().services().Provide(&ads);
    ads.Initialize();
    scene.Load(Obj("Game", R"({"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},)" +
                               ImageOf("white")));
  }
  // Must stay above ads: members are built in order of declaration, and ads is built from *store.
  std::unique_ptr<prefs::PrefStore> store = prefs::PrefStore::InMemory();
  ads::AdMediation ads{*store, nullptr};
};

TEST_F(AdOverlayTest, AnInterstitialCoversTheGameAndItsCloseButtonComesAfterThreeSeconds) {
  scene.Draw();
  EXPECT_PIXEL(scene, 640, 600, kWhite);
  ads.ShowInterstitial([] {});
  scene.Draw();
  // The game is white, so a red value below 40 means the ad covers it almost completely.
  EXPECT_LT(scene.Pixel(640, 650).r, 40) << "the game is under the ad";
  const auto close = render::AdButtonRect(render::AdButton::CloseInterstitial);
  // A point 4 units inside the button's corner. At the default size a canvas position is also a
  // pixel position.
  const int cx = static_cast<int>(close.x + 4), cy = static_cast<int>(close.y + 4);
  const auto before = scene.Pixel(cx, cy);
  // Time moves only through Advance, so the test skips three seconds without waiting.
  ads.Advance(3.0);
  scene.Draw();
  // The pixel must differ by more than the tolerance of 10, so a small shift in colour does not
  // count as a button.
  EXPECT_FALSE(Near(scene.Pixel(cx, cy), before, 10)) << "the close button shows";
}

TEST_F(AdOverlayTest, ARewardedVideoShowsItsSkipButtonThenItsClose) {
  ads.ShowRewardedVideo([](bool) {});
  const auto skip = render::AdButtonRect(render::AdButton::SkipVideo);
  const auto close = render::AdButtonRect(render::AdButton::CloseVideo);
  // Both points are used before and after the time step, to show that one button replaces the
  // other.
  const engine::Vec2 at_skip{skip.x + 4, skip.y + 4}, at_close{close.x + 4, close.y + 4};
  EXPECT_EQ(render::AdButtonAt(ads, at_skip), render::AdButton::SkipVideo);
  EXPECT_EQ(render::AdButtonAt(ads, at_close), render::AdButton::None);
  // After five seconds the skip button no longer answers and the close button does. AdButtonAt
  // reads this from ads, so no frame has to be drawn in between.
  ads.Advance(5.0);
  EXPECT_EQ(render::AdButtonAt(ads, at_skip), render::AdButton::None);
  EXPECT_EQ(render::AdButtonAt(ads, at_close), render::AdButton::CloseVideo);
  scene.Draw();
  EXPECT_LT(scene.Pixel(640, 650).r, 40);
}

TEST_F(AdOverlayTest, TheBannerIsAStripAtTheBottom) {
  ads.ShowBanner(ads::BannerPosition::BOTTOM, ads::BannerType::SmartBanner);
  scene.Draw();
  // Close to the right edge and five rows above the bottom, so the strip has to reach across the
  // window.
  EXPECT_LT(scene.Pixel(1270, 715).r, 60);
  EXPECT_PIXEL(scene, 640, 600, kWhite);
  ads.HideBanner();
  scene.Draw();
  // The same pixel turns white again, so nothing of the banner remains in the next frame.
  EXPECT_PIXEL(scene, 1270, 715, kWhite);
}

}  // namespace
}  // namespace render_test
