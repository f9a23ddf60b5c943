// Every screen of the shipped content on the 1280x720 canvas: every object has its own rectangle,
// what shows is inside the canvas, text is big enough to read, buttons are big enough to tap and
// no two shown buttons cover each other. No picture is drawn larger than it is unless it is
// nine-sliced (a stretched picture is blurred), no decoration of a picture (corner marks, rules,
// chevrons, ribbon tails: content/sprites/pictures.json) lies under or over a text or a button,
// and a text that lies on a panel, a frame or a button lies wholly inside it.
// On the menu and in a level, nothing but a full-canvas backdrop goes under the ad banner while it
// is up, every text fits its rectangle at the size it is drawn (measured with the interface font),
// and the balances a header shows are the profile's.
// The menu and a level are checked running, screen by screen (HUD, pause, completion and failure
// screens, the pop-ups), so that filled lists, written texts and the buttons that share a spot
// (buy or equip, on or off) are seen as the player sees them; the other scenes are checked as
// authored, every object counted as shown.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/content_set.h"
#include "flow/png_header.h"
#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/ads/ad_mediation.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/picture_layout.h"
#include "platform/render/sdl_libraries.h"
#include "platform/render/text_cache.h"
#include "profile/static_key.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace {

namespace fs = std::filesystem;
using scenario::Cmd;

constexpr float kCanvasW = engine::UiRect::kCanvasWidth;
constexpr float kCanvasH = engine::UiRect::kCanvasHeight;
constexpr std::int32_t kSmallestFont = 18;
constexpr float kSmallestButton = 56;  // a thumb's width on a phone held sideways
constexpr float kSlack = 0.5f;         // rounding of authored halves

// A rectangle on the canvas, y up from the bottom left corner.
struct Box {
  float left = 0, bottom = 0, right = kCanvasW, top = kCanvasH;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};

// Along one axis, as the renderer places a UiRect inside its parent: the anchors pick a span
// of the parent, the size is added to it and the pivot is moved by the position.
void PlaceAxis(float start, float length, float anchor_min, float anchor_max, float pivot, float position, float size,
               float* out_start, float* out_end) {
  const float a0 = start + anchor_min * length;
  const float a1 = start + anchor_max * length;
  const float own = (a1 - a0) + size;
  const float pivot_at = a0 + (a1 - a0) * pivot + position;
  *out_start = pivot_at - pivot * own;
  *out_end = *out_start + own;
}

Box Place(const Box& parent, const engine::GameObject& object) {
  const auto* rect = object.Get<engine::UiRect>();
  if (!rect) return parent;  // drawn on its parent's rectangle
  Box out;
  PlaceAxis(parent.left, parent.width(), rect->anchorMin.x, rect->anchorMax.x, rect->pivot.x, rect->position.x,
            rect->size.x, &out.left, &out.right);
  PlaceAxis(parent.bottom, parent.height(), rect->anchorMin.y, rect->anchorMax.y, rect->pivot.y, rect->position.y,
            rect->size.y, &out.bottom, &out.top);
  return out;
}

bool Overlap(const Box& a, const Box& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kSlack &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > kSlack;
}

std::string DescribeBox(const Box& b) {
  std::ostringstream out;
  out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
  return out.str();
}

struct Placed {
  const engine::GameObject* object;
  Box box;
};

bool CoversCanvas(const Box& b) {
  return b.left <= kSlack && b.bottom <= kSlack && b.right >= kCanvasW - kSlack && b.top >= kCanvasH - kSlack;
}

// The strip the banner covers now, in the y-up canvas of Box; none while no banner is up.
std::optional<Box> BannerStrip(const engine::Engine& e) {
  const auto* ads = e.services().Get<ads::AdMediation>();
  if (!ads || !ads->BannerShown()) return std::nullopt;
  const render::CanvasRect r = render::BannerRect(*ads);  // y down
  return Box{r.x, kCanvasH - (r.y + r.h), r.x + r.w, kCanvasH - r.y};
}

// The size of a text as the renderer draws it on the reference canvas: wrapped at the width of
// its rectangle, in the interface font at its own pixel size.
class TextMeasure {
 public:
  TextMeasure() : font_path_(render::FindUiFont()) {}
  ~TextMeasure() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  bool ready() const { return libraries_.ok() && font_path_.has_value(); }

  // Width and height in pixels; nullopt when the text cannot be rendered.
  std::optional<std::pair<int, int>> Measure(const std::string& text, int pixel_size, int wrap_width) {
    TTF_Font* font = Font(pixel_size);
    if (!font) return std::nullopt;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_width));
    if (!surface) return std::nullopt;
    const std::pair<int, int> size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
  }

 private:
  TTF_Font* Font(int pixel_size) {
    if (!ready()) return nullptr;
    auto it = fonts_.find(pixel_size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(font_path_->string().c_str(), pixel_size);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // as the renderer draws
    return fonts_.emplace(pixel_size, font).first->second;
  }

  render::SdlLibraries libraries_;
  std::optional<std::filesystem::path> font_path_;
  std::map<int, TTF_Font*> fonts_;
};

// The shipped pictures' sizes (from their PNG headers) and layouts (pictures.json).
class PictureBook {
 public:
  PictureBook() {
    engine::ContentErrors errors;
    layouts_ = render::PictureLayouts::Read(scenario::ShippedContent(), &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  }
  // Width and height in pixels; nullopt for a picture that cannot be read.
  std::optional<std::pair<int, int>> Size(const std::string& name) {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
      std::optional<std::pair<int, int>> size;
      std::ifstream in(scenario::ShippedContent() / "sprites" / (name + ".png"), std::ios::binary);
      const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const flow::PngHeader header = flow::ReadPngHeader(bytes);
      if (header.error.empty()) size = std::pair<int, int>(static_cast<int>(header.width), static_cast<int>(header.height));
      it = sizes_.emplace(name, size).first;
    }
    return it->second;
  }
  const render::PictureLayout* Layout(const std::string& name) const { return layouts_.Find(name); }

 private:
  render::PictureLayouts layouts_;
  std::map<std::string, std::optional<std::pair<int, int>>> sizes_;
};

// Where the glyphs of a text lie inside its rectangle, as the renderer aligns them.
Box InkBox(const Box& box, const engine::Text& text, std::pair<int, int> size) {
  const float w = static_cast<float>(size.first), h = static_cast<float>(size.second);
  Box ink = box;
  switch (text.alignment) {
    case engine::TextAlignment::UpperLeft:
    case engine::TextAlignment::MiddleLeft:
    case engine::TextAlignment::LowerLeft: ink.right = box.left + w; break;
    case engine::TextAlignment::UpperRight:
    case engine::TextAlignment::MiddleRight:
    case engine::TextAlignment::LowerRight: ink.left = box.right - w; break;
    default: ink.left = box.left + (box.width() - w) / 2, ink.right = ink.left + w; break;
  }
  switch (text.alignment) {
    case engine::TextAlignment::UpperLeft:
    case engine::TextAlignment::UpperCenter:
    case engine::TextAlignment::UpperRight: ink.bottom = box.top - h; break;
    case engine::TextAlignment::LowerLeft:
    case engine::TextAlignment::LowerCenter:
    case engine::TextAlignment::LowerRight: ink.top = box.bottom + h; break;
    default: ink.bottom = box.bottom + (box.height() - h) / 2, ink.top = ink.bottom + h; break;
  }
  return ink;
}

bool Contains(const Box& outer, const Box& inner) {
  return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack && inner.bottom >= outer.bottom - kSlack &&
         inner.top <= outer.top + kSlack;
}

// A decoration box of a picture (pixels, y down) where it lands in a box it is drawn over, the
// picture nine-sliced by its border as the renderer draws it at the reference size.
Box DecorationOnCanvas(const Box& drawn, std::pair<int, int> picture, const render::SliceBorder& border,
                       const render::PixelBox& d) {
  const render::SliceAxis across = render::SliceAxis::Of(picture.first, drawn.width(), border.left, border.right, 1);
  const render::SliceAxis down = render::SliceAxis::Of(picture.second, drawn.height(), border.top, border.bottom, 1);
  return Box{drawn.left + across.Map(static_cast<float>(d.x)), drawn.top - down.Map(static_cast<float>(d.y + d.h)),
             drawn.left + across.Map(static_cast<float>(d.x + d.w)), drawn.top - down.Map(static_cast<float>(d.y))};
}

// The problems of one screen: `shown` says which objects count (the running menu's activity,
// or everything for a scene as authored).
class ScreenReview {
 public:
  explicit ScreenReview(std::function<bool(const engine::GameObject&)> shown) : shown_(std::move(shown)) {}

  // What shows may not go into `strip`, apart from a backdrop over the whole canvas.
  void KeepOutOf(const Box& strip) { off_limits_ = strip; }
  // Texts are measured: one that does not fit its rectangle at its size is a problem.
  void MeasureTextsWith(TextMeasure* measure) { measure_ = measure; }
  // Pictures are checked for their scale, their decorations and the texts on them.
  void LookAtPicturesWith(PictureBook* pictures) { pictures_ = pictures; }

  void Walk(const engine::GameObject& object, const Box& parent) {
    if (!shown_(object)) return;
    const Box box = Place(parent, object);
    const std::string path = engine::ObjectPathOf(&object);
    if (!object.Get<engine::UiRect>()) problems_.push_back(path + " has no UiRect of its own");
    const bool draws = object.Get<engine::Image>() || object.Get<engine::Text>() || object.Get<engine::Button>() ||
                       object.Get<engine::Slider>();
    if (draws && (box.left < -kSlack || box.bottom < -kSlack || box.right > kCanvasW + kSlack ||
                  box.top > kCanvasH + kSlack))
      problems_.push_back(path + " is off the canvas: " + DescribeBox(box));
    if (draws && off_limits_ && !CoversCanvas(box) && Overlap(box, *off_limits_))
      problems_.push_back(path + " is under the ad banner: " + DescribeBox(box));
    if (const auto* text = object.Get<engine::Text>()) {
      if (text->fontSize < kSmallestFont)
        problems_.push_back(path + " has a font of " + std::to_string(text->fontSize) + ", too small to read");
      if (box.height() + kSlack < static_cast<float>(text->fontSize))
        problems_.push_back(path + " is lower than its font: " + DescribeBox(box));
      Box ink = box;
      if (measure_ && !text->text.empty()) {
        const auto size = measure_->Measure(text->text, text->fontSize, static_cast<int>(box.width()));
        if (!size)
          problems_.push_back(path + " cannot be measured: \"" + text->text + "\"");
        else if (size->first > box.width() + kSlack || size->second > box.height() + kSlack)
          problems_.push_back(path + " \"" + text->text + "\" needs " + std::to_string(size->first) + "x" +
                              std::to_string(size->second) + " at size " + std::to_string(text->fontSize) +
                              ", more than its " + DescribeBox(box));
        else
          ink = InkBox(box, *text, *size);
      }
      if (!text->text.empty()) texts_.push_back({&object, ink, order_});
    }
    if (const auto* image = object.Get<engine::Image>(); image && !image->sprite.name.empty())
      images_.push_back({&object, box, order_});
    ++order_;
    if (object.Get<engine::Button>()) {
      if (box.width() < kSmallestButton || box.height() < kSmallestButton)
        problems_.push_back(path + " is too small to tap: " + DescribeBox(box));
      buttons_.push_back({&object, box});
    }
    for (const auto& child : object.children()) Walk(*child, box);
  }

  // Buttons that cover each other, apart from a button inside another.
  void CheckButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      for (std::size_t j = i + 1; j < buttons_.size(); ++j)
        if (!Inside(*buttons_[j].object, *buttons_[i].object) && Overlap(buttons_[i].box, buttons_[j].box))
          problems_.push_back(engine::ObjectPathOf(buttons_[i].object) + " " + DescribeBox(buttons_[i].box) + " covers " +
                              engine::ObjectPathOf(buttons_[j].object) + " " + DescribeBox(buttons_[j].box));
  }

  // A picture drawn larger than it is, on either side, is blurred, unless it is nine-sliced
  // (its corners keep their size; the middle of such a picture is plain).
  void CheckPictureScale() {
    if (!pictures_) return;
    for (const Drawn& image : images_) {
      const std::string& sprite = image.object->Get<engine::Image>()->sprite.name;
      const auto size = pictures_->Size(sprite);
      if (!size) continue;  // the content checker names missing pictures
      const render::PictureLayout* layout = pictures_->Layout(sprite);
      if (layout && layout->border.Any()) continue;
      if (image.box.width() > static_cast<float>(size->first) + 1 || image.box.height() > static_cast<float>(size->second) + 1)
        problems_.push_back(engine::ObjectPathOf(image.object) + " draws " + sprite + " (" + std::to_string(size->first) +
                            "x" + std::to_string(size->second) + ") stretched to " + DescribeBox(image.box) +
                            ": blurred; draw it at most at its size or give it a nine-slice border");
    }
  }

  // No decoration of a picture lies under or over a text or a button.
  void CheckDecorations() {
    if (!pictures_) return;
    for (const Drawn& image : images_) {
      const std::string& sprite = image.object->Get<engine::Image>()->sprite.name;
      const render::PictureLayout* layout = pictures_->Layout(sprite);
      const auto size = pictures_->Size(sprite);
      if (!layout || !size) continue;
      for (std::size_t k = 0; k < layout->decorations.size(); ++k) {
        const Box on_canvas = DecorationOnCanvas(image.box, *size, layout->border, layout->decorations[k]);
        const std::string what = engine::ObjectPathOf(image.object) + " (" + sprite + ") decoration " + std::to_string(k) +
                                 " " + DescribeBox(on_canvas);
        for (const Drawn& text : texts_)
          if (Overlap(on_canvas, text.box))
            problems_.push_back(what + " covers the text of " + engine::ObjectPathOf(text.object) + " \"" +
                                text.object->Get<engine::Text>()->text + "\" " + DescribeBox(text.box));
        for (const Placed& button : buttons_)
          if (button.object != image.object && Overlap(on_canvas, button.box))
            problems_.push_back(what + " covers the button " + engine::ObjectPathOf(button.object) + " " + DescribeBox(button.box));
      }
    }
  }

  // A text on a panel, frame or button drawn before it (a picture with a layout) lies inside it.
  void CheckTextsInsideTheirPanels() {
    if (!pictures_) return;
    for (const Drawn& text : texts_)
      for (const Drawn& image : images_) {
        if (image.order >= text.order || CoversCanvas(image.box)) continue;
        if (!pictures_->Layout(image.object->Get<engine::Image>()->sprite.name)) continue;
        if (Overlap(image.box, text.box) && !Contains(image.box, text.box))
          problems_.push_back(engine::ObjectPathOf(text.object) + " \"" + text.object->Get<engine::Text>()->text + "\" " +
                              DescribeBox(text.box) + " runs out of " + engine::ObjectPathOf(image.object) + " " +
                              DescribeBox(image.box));
      }
  }

  // A text's glyphs do not run onto a picture beside them (an icon, say); the pictures a text is
  // meant to lie on are its panels (above) and its own ancestors (a badge's count).
  void CheckTextsBesidePictures() {
    if (!pictures_) return;
    for (const Drawn& text : texts_)
      for (const Drawn& image : images_) {
        if (CoversCanvas(image.box) || Inside(*text.object, *image.object)) continue;
        if (pictures_->Layout(image.object->Get<engine::Image>()->sprite.name)) continue;
        if (Overlap(image.box, text.box))
          problems_.push_back(engine::ObjectPathOf(text.object) + " \"" + text.object->Get<engine::Text>()->text + "\" " +
                              DescribeBox(text.box) + " runs onto the picture " + engine::ObjectPathOf(image.object) + " " +
                              DescribeBox(image.box));
      }
  }

  // Every check of the pictures and the buttons, once the screen is walked.
  void CheckAll() {
    CheckButtons();
    CheckPictureScale();
    CheckDecorations();
    CheckTextsInsideTheirPanels();
    CheckTextsBesidePictures();
  }

  std::string Report() const {
    std::string out;
    for (const auto& p : problems_) out += p + "\n";
    return out;
  }

 private:
  static bool Inside(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
      if (o == &ancestor) return true;
    return false;
  }

  // A text (its glyphs' box once measured) or a picture, in drawing order.
  struct Drawn {
    const engine::GameObject* object;
    Box box;
    int order;
  };

  std::function<bool(const engine::GameObject&)> shown_;
  std::optional<Box> off_limits_;
  TextMeasure* measure_ = nullptr;
  PictureBook* pictures_ = nullptr;
  int order_ = 0;
  std::vector<Drawn> texts_;
  std::vector<Drawn> images_;
  std::vector<Placed> buttons_;
  std::vector<std::string> problems_;
};

// The rectangle an object's parent gives it, from the canvas down.
Box ParentBox(const engine::GameObject& object) {
  std::vector<const engine::GameObject*> chain;
  for (const engine::GameObject* o = object.parent(); o; o = o->parent()) chain.push_back(o);
  Box box;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) box = Place(box, **it);
  return box;
}

// The problems of a running screen as shown, every check made, its texts measured; nothing may
// go under `banner` but a backdrop.
std::string ReviewShown(const engine::GameObject& screen, const std::optional<Box>& banner) {
  ScreenReview review([](const engine::GameObject& o) { return o.activeInHierarchy(); });
  if (banner) review.KeepOutOf(*banner);
  TextMeasure measure;
  if (measure.ready())
    review.MeasureTextsWith(&measure);
  else
    ADD_FAILURE() << "the interface font cannot be opened: texts are not measured";
  PictureBook pictures;
  review.LookAtPicturesWith(&pictures);
  review.Walk(screen, ParentBox(screen));
  review.CheckAll();
  return review.Report();
}

// ---------------------------------------------------------------- the running menu

struct MenuVisit {
  const char* name;
  std::vector<std::string> clicks;  // from the main menu, a frame after each
  const char* screen;               // the screen then shown, below /Canvas
  // Lists that must then hold so many shown entries: container path and count.
  std::vector<std::pair<const char*, std::size_t>> lists;
};

void PrintTo(const MenuVisit& v, std::ostream* os) { *os << v.name; }

constexpr const char* kStories = "/Canvas/StoryAndLevelScreen/StoryContent";
constexpr const char* kLevels = "/Canvas/StoryAndLevelScreen/LevelContent";
constexpr const char* kStoreTabs = "/Canvas/InventoryScreen/StoreContent";
constexpr const char* kItems = "/Canvas/InventoryScreen/InventoryContent";
constexpr const char* kQuests = "/Canvas/MedalScreen/QuestContent";

const MenuVisit kMenuVisits[] = {
    {"MainMenu", {}, "MenuScreen", {}},
    {"FirstStoryLevels", {scenario::paths::kMenuPlay}, "StoryAndLevelScreen", {{kStories, 4}, {kLevels, 10}}},
    {"ShortStoryLevels", {scenario::paths::kMenuPlay, scenario::paths::StoryEntry(3)}, "StoryAndLevelScreen",
     {{kStories, 4}, {kLevels, 5}}},
    {"Weapons", {scenario::paths::kMenuInventory}, "InventoryScreen", {{kStoreTabs, 3}, {kItems, 7}}},
    // (The list stays the weapon list; a pack store fills the detail panel.)
    {"GrenadePacks", {scenario::paths::kMenuInventory, std::string(kStoreTabs) + "/1/#0"}, "InventoryScreen",
     {{kItems, 7}}},
    {"HealthPacks", {scenario::paths::kMenuInventory, std::string(kStoreTabs) + "/2/#0"}, "InventoryScreen",
     {{kItems, 7}}},
    {"WeaponNotYetBought", {scenario::paths::kMenuInventory, std::string(kItems) + "/1/#0"}, "InventoryScreen", {}},
    {"NotEnoughMedals",
     {scenario::paths::kMenuInventory, std::string(kItems) + "/3/#0", "/Canvas/InventoryScreen/Detail/GunBuyButton"},
     "PopUpFaildScreen", {}},
    {"Quests", {"/Canvas/MenuScreen/QuestButton"}, "MedalScreen", {{kQuests, 12}}},
    {"Store", {"/Canvas/MenuScreen/StoreButton"}, "StoreScreen", {}},
    {"Record", {scenario::paths::kMenuScore}, "ScoreScreen", {}},
    {"Settings", {"/Canvas/MenuScreen/SettingsButton"}, "SettingScreen", {}},
    {"Exit", {"/Canvas/MenuScreen/ExitButton"}, "ExitScreen", {}},
    {"PurchaseDone",
     {scenario::paths::kMenuInventory, std::string(kStoreTabs) + "/1/#0", "/Canvas/InventoryScreen/Detail/GunBuyButton"},
     "PopUpSuccessfulScreen", {}},
    {"HeadingOut", {scenario::paths::kMenuPlay, scenario::paths::kLevelPlay}, "LoadingScreen", {}},
};

// A fresh profile driven from the main menu to one visit's screen.
class MenuScreenLayout : public ::testing::TestWithParam<MenuVisit> {
 protected:
  void SetUp() override {
    scenario::ReachMenu(game);
    for (const std::string& path : GetParam().clicks) {
      game.Ok(Cmd("click", {{"path", path}}));
      game.Ok(Cmd("step"));
    }
  }

  test_support::TempFolder profile;
  scenario::GameSession game{{.profile = profile.path()}};
};

TEST_P(MenuScreenLayout, ShowsEverythingOnTheCanvasWithoutCoveredButtons) {
  const MenuVisit& visit = GetParam();
  engine::Engine& e = game.engine();
  engine::GameObject* canvas = e.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  engine::GameObject* screen = canvas->FindChild(visit.screen);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->activeInHierarchy()) << visit.screen << " is not shown";

  for (const auto& [path, count] : visit.lists) {
    const engine::GameObject* list = flow::ChildAt(*canvas, std::string(path).substr(std::string("/Canvas/").size()));
    ASSERT_NE(list, nullptr) << path;
    std::size_t shown = 0;
    for (const auto& entry : list->children()) shown += entry->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, count) << path;
  }

  const std::optional<Box> banner = BannerStrip(e);
  // The banner goes up with the menu and stays up on every menu screen.
  if (std::string(visit.screen) == "MenuScreen") {
    EXPECT_TRUE(banner.has_value()) << "no banner on the main menu";
  }
  EXPECT_EQ(ReviewShown(*screen, banner), "");
}

// A header number nobody fills keeps its authored 0; on a fresh profile (cash and medals above
// 0) that differs from the balance it stands for.
TEST_P(MenuScreenLayout, HeaderShowsOnlyTheProfilesBalances) {
  engine::Engine& e = game.engine();
  engine::GameObject* canvas = e.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  engine::GameObject* screen = canvas->FindChild(GetParam().screen);
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(e.Prefs().GetInt(StaticKey::Cash), 0);
  ASSERT_GT(e.Prefs().GetInt(StaticKey::Medal), 0);
  const engine::GameObject* header = screen->FindChild("Header");
  if (!header || !header->activeInHierarchy()) return;
  for (const auto& child : header->children()) {
    const auto* text = child->Get<engine::Text>();
    if (!text || !child->activeInHierarchy() || child->name() == "Title") continue;
    const auto balance = std::find_if(scenario::kHeaderBalances.begin(), scenario::kHeaderBalances.end(),
                                      [&](const scenario::HeaderBalance& b) { return child->name() == b.text; });
    if (balance == scenario::kHeaderBalances.end()) {
      ADD_FAILURE() << engine::ObjectPathOf(child.get()) << " shows \"" << text->text << "\", no balance";
      continue;
    }
    EXPECT_EQ(text->text, std::to_string(e.Prefs().GetInt(balance->key)) + balance->suffix)
        << engine::ObjectPathOf(child.get());
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedMenu, MenuScreenLayout, ::testing::ValuesIn(kMenuVisits),
                         [](const ::testing::TestParamInfo<MenuVisit>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a running level

struct LevelVisit {
  const char* name;
  std::function<void(scenario::Driver&)> reach;  // from the first level's first frame
  const char* screen;                             // shown then, below /GameUI
};

void PrintTo(const LevelVisit& v, std::ostream* os) { *os << v.name; }

// Closes the interstitial on show, if one is.
void CloseAd(scenario::Driver& game) {
  if (game.Ok(Cmd("state"))["ad"] == "interstitial") game.Ok(Cmd("ad_close"));
  game.Ok(Cmd("step"));
}

const LevelVisit kLevelVisits[] = {
    {"Hud", [](scenario::Driver& game) { game.Ok(Cmd("step", {{"frames", 30}})); }, "HUD"},
    {"HudHurt",
     [](scenario::Driver& game) {
       game.Ok(Cmd("kit", {{"action", "damage_player"}, {"amount", 170}}));
       game.Ok(Cmd("step", {{"frames", 2}}));
     },
     "HUD"},
    {"Paused",
     [](scenario::Driver& game) {
       scenario::Tap(game, scenario::paths::kPauseButton);
       CloseAd(game);
     },
     "PauseScreen"},
    {"Complete", [](scenario::Driver& game) { scenario::WinLevel(game, true); }, "CompleteScreen"},
    {"Failed", [](scenario::Driver& game) { scenario::LoseLevel(game); }, "FailScreen"},
};

// A fresh profile in the first level, then one visit's screen, as the player sees it.
class LevelScreenLayout : public ::testing::TestWithParam<LevelVisit> {
 protected:
  void SetUp() override {
    scenario::ReachMenu(game);
    scenario::PlayLevel(game, 0, 0);
    CloseAd(game);
    GetParam().reach(game);
  }

  test_support::TempFolder profile;
  scenario::GameSession game{{.profile = profile.path()}};
};

TEST_P(LevelScreenLayout, ShowsEverythingOnTheCanvasWithoutCoveredTextsOrButtons) {
  engine::Engine& e = game.engine();
  engine::GameObject* ui = e.Find("GameUI");
  ASSERT_NE(ui, nullptr);
  engine::GameObject* screen = ui->FindChild(GetParam().screen);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->activeInHierarchy()) << GetParam().screen << " is not shown";
  EXPECT_FALSE(BannerStrip(e).has_value()) << "the banner is up in a level";
  EXPECT_EQ(ReviewShown(*screen, std::nullopt), "");
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, LevelScreenLayout, ::testing::ValuesIn(kLevelVisits),
                         [](const ::testing::TestParamInfo<LevelVisit>& info) { return std::string(info.param.name); });

// The first level's hints lie over the view and nowhere else: clear of every other shown part of
// the HUD (its buttons, texts, pictures, the radar and the touch controls while a finger plays).
class TutorialLayout : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    scenario::ReachMenu(game);
    scenario::PlayLevel(game, 0, 0);
    CloseAd(game);
    if (GetParam()) {  // a finger, lifted at once: the touch controls come up and stay
      game.Ok(Cmd("touch", {{"phase", "down"}, {"x", 820}, {"y", 300}}));
      game.Ok(Cmd("touch", {{"phase", "up"}, {"x", 820}, {"y", 300}}));
    }
    game.Ok(Cmd("step"));
  }

  test_support::TempFolder profile;
  scenario::GameSession game{{.profile = profile.path()}};
};

TEST_P(TutorialLayout, TheHintsCoverNothingElseOfTheHud) {
  engine::Engine& e = game.engine();
  engine::GameObject* hud = e.Find("GameUI") ? e.Find("GameUI")->FindChild("HUD") : nullptr;
  ASSERT_NE(hud, nullptr);
  engine::GameObject* tutorial = hud->FindChild("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->activeInHierarchy()) << "a fresh profile is shown the hints";
  if (GetParam()) {
    ASSERT_TRUE(hud->FindChild("TouchControls")->FindChild("Layout")->activeInHierarchy());
  }
  const Box panel = Place(ParentBox(*tutorial), *tutorial);
  std::size_t looked_at = 0;
  std::function<void(const engine::GameObject&, const Box&)> walk = [&](const engine::GameObject& o, const Box& parent) {
    if (&o == tutorial || !o.activeInHierarchy()) return;
    const Box box = Place(parent, o);
    const bool draws = o.Get<engine::Image>() || o.Get<engine::Button>() ||
                       (o.Get<engine::Text>() && !o.Get<engine::Text>()->text.empty());
    if (draws && !CoversCanvas(box)) {
      ++looked_at;
      EXPECT_FALSE(Overlap(panel, box)) << "the hints " << DescribeBox(panel) << " cover " << engine::ObjectPathOf(&o)
                                        << " " << DescribeBox(box);
    }
    for (const auto& child : o.children()) walk(*child, box);
  };
  walk(*hud, ParentBox(*hud));
  EXPECT_GT(looked_at, 10u);
  EXPECT_EQ(ReviewShown(*tutorial, std::nullopt), "");
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, TutorialLayout, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "KeyboardAndMouse"; });

// ---------------------------------------------------------------- the other scenes as authored

TEST(SceneScreenLayout, EveryScreenOfTheOtherScenesFitsAndNoButtonsCoverEachOther) {
  flow::ContentReport report;
  const flow::ContentSet content(scenario::ShippedContent(), report);
  ASSERT_TRUE(report.errors().empty());
  std::size_t screens = 0;
  PictureBook pictures;
  for (const auto& scene : content.scenes()) {
    if (scene->name == "Menu") continue;  // checked running, above
    // A screen is a child of a canvas: an object with a rectangle whose parent has none.
    std::function<void(const engine::GameObject&)> find = [&](const engine::GameObject& object) {
      if (object.Get<engine::UiRect>()) {
        for (const auto& screen : object.children()) {
          ++screens;
          ScreenReview review([](const engine::GameObject&) { return true; });
          review.LookAtPicturesWith(&pictures);
          review.Walk(*screen, Place(Box{}, object));
          review.CheckAll();
          EXPECT_EQ(review.Report(), "") << scene->file;
        }
        return;
      }
      for (const auto& child : object.children()) find(*child);
    };
    for (const engine::GameObject* root : scene->Roots()) find(*root);
  }
  // The splash's picture and consent panel, the loading scene's, and five screens in each story.
  EXPECT_GE(screens, 4u + 4u * 5u);
}

}  // namespace
