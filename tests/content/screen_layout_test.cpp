// Every screen of the shipped content on the 1280x720 canvas: every object has its own rectangle,
// what shows is inside the canvas, text is big enough to read, buttons are big enough to tap and no two shown buttons cover each other.
// On the menu, nothing but a full-canvas backdrop goes under the ad banner while it is up, every
// text fits its rectangle at the size it is drawn (measured with the interface font), and the
// balances a header shows are the profile's.
// The menu is checked running, screen by screen, so that its filled lists and the buttons that
// share a spot (buy or equip, on or off) are seen as the player sees them; the other scenes are
// checked as authored, every object counted as shown.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/content_set.h"
#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/ads/ad_mediation.h"
#include "platform/render/ad_overlay.h"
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

std::string Describe(const Box& b) {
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

// The problems of one screen: `shown` says which objects count (the running menu's activity,
// or everything for a scene as authored).
class ScreenReview {
 public:
  explicit ScreenReview(std::function<bool(const engine::GameObject&)> shown) : shown_(std::move(shown)) {}

  // What shows may not go into `strip`, apart from a backdrop over the whole canvas.
  void KeepOutOf(const Box& strip) { off_limits_ = strip; }
  // Texts are measured: one that does not fit its rectangle at its size is a problem.
  void MeasureTextsWith(TextMeasure* measure) { measure_ = measure; }

  void Walk(const engine::GameObject& object, const Box& parent) {
    if (!shown_(object)) return;
    const Box box = Place(parent, object);
    const std::string path = engine::ObjectPathOf(&object);
    if (!object.Get<engine::UiRect>()) problems_.push_back(path + " has no UiRect of its own");
    const bool draws = object.Get<engine::Image>() || object.Get<engine::Text>() || object.Get<engine::Button>() ||
                       object.Get<engine::Slider>();
    if (draws && (box.left < -kSlack || box.bottom < -kSlack || box.right > kCanvasW + kSlack ||
                  box.top > kCanvasH + kSlack))
      problems_.push_back(path + " is off the canvas: " + Describe(box));
    if (draws && off_limits_ && !CoversCanvas(box) && Overlap(box, *off_limits_))
      problems_.push_back(path + " is under the ad banner: " + Describe(box));
    if (const auto* text = object.Get<engine::Text>()) {
      if (text->fontSize < kSmallestFont)
        problems_.push_back(path + " has a font of " + std::to_string(text->fontSize) + ", too small to read");
      if (box.height() + kSlack < static_cast<float>(text->fontSize))
        problems_.push_back(path + " is lower than its font: " + Describe(box));
      if (measure_ && !text->text.empty()) {
        const auto size = measure_->Measure(text->text, text->fontSize, static_cast<int>(box.width()));
        if (!size)
          problems_.push_back(path + " cannot be measured: \"" + text->text + "\"");
        else if (size->first > box.width() + kSlack || size->second > box.height() + kSlack)
          problems_.push_back(path + " \"" + text->text + "\" needs " + std::to_string(size->first) + "x" +
                              std::to_string(size->second) + " at size " + std::to_string(text->fontSize) +
                              ", more than its " + Describe(box));
      }
    }
    if (object.Get<engine::Button>()) {
      if (box.width() < kSmallestButton || box.height() < kSmallestButton)
        problems_.push_back(path + " is too small to tap: " + Describe(box));
      buttons_.push_back({&object, box});
    }
    for (const auto& child : object.children()) Walk(*child, box);
  }

  // Buttons that cover each other, apart from a button inside another.
  void CheckButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      for (std::size_t j = i + 1; j < buttons_.size(); ++j)
        if (!Inside(*buttons_[j].object, *buttons_[i].object) && Overlap(buttons_[i].box, buttons_[j].box))
          problems_.push_back(engine::ObjectPathOf(buttons_[i].object) + " " + Describe(buttons_[i].box) + " covers " +
                              engine::ObjectPathOf(buttons_[j].object) + " " + Describe(buttons_[j].box));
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

  std::function<bool(const engine::GameObject&)> shown_;
  std::optional<Box> off_limits_;
  TextMeasure* measure_ = nullptr;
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

  ScreenReview review([](const engine::GameObject& o) { return o.activeInHierarchy(); });
  const std::optional<Box> banner = BannerStrip(e);
  // The banner goes up with the menu and stays up on every menu screen.
  if (std::string(visit.screen) == "MenuScreen") {
    EXPECT_TRUE(banner.has_value()) << "no banner on the main menu";
  }
  if (banner) review.KeepOutOf(*banner);
  TextMeasure measure;
  if (measure.ready())
    review.MeasureTextsWith(&measure);
  else
    ADD_FAILURE() << "the interface font cannot be opened: texts are not measured";
  review.Walk(*screen, ParentBox(*screen));
  review.CheckButtons();
  EXPECT_EQ(review.Report(), "");
}

// The balances a header may show, each the text of one profile number that a renderer writes.
struct HeaderBalance {
  const char* text;  // the text object's name in a header
  std::string_view key;
  const char* suffix;
};
const HeaderBalance kHeaderBalances[] = {
    {"MedalText", StaticKey::Medal, ""},      {"CashText", StaticKey::Cash, ""},
    {"StarsText", StaticKey::Star, "/105 "},  {"GrenadeText", StaticKey::Grenade, ""},
    {"HealthText", StaticKey::Health, ""},    {"ArmorText", StaticKey::Armor, ""},
};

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
    const auto* balance = std::find_if(std::begin(kHeaderBalances), std::end(kHeaderBalances),
                                       [&](const HeaderBalance& b) { return child->name() == b.text; });
    if (balance == std::end(kHeaderBalances)) {
      ADD_FAILURE() << engine::ObjectPathOf(child.get()) << " shows \"" << text->text << "\", no balance";
      continue;
    }
    EXPECT_EQ(text->text, std::to_string(e.Prefs().GetInt(balance->key)) + balance->suffix)
        << engine::ObjectPathOf(child.get());
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedMenu, MenuScreenLayout, ::testing::ValuesIn(kMenuVisits),
                         [](const ::testing::TestParamInfo<MenuVisit>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the other scenes as authored

TEST(SceneScreenLayout, EveryScreenOfTheOtherScenesFitsAndNoButtonsCoverEachOther) {
  flow::ContentReport report;
  const flow::ContentSet content(scenario::ShippedContent(), report);
  ASSERT_TRUE(report.errors().empty());
  std::size_t screens = 0;
  for (const auto& scene : content.scenes()) {
    if (scene->name == "Menu") continue;  // checked running, above
    // A screen is a child of a canvas: an object with a rectangle whose parent has none.
    std::function<void(const engine::GameObject&)> find = [&](const engine::GameObject& object) {
      if (object.Get<engine::UiRect>()) {
        for (const auto& screen : object.children()) {
          ++screens;
          ScreenReview review([](const engine::GameObject&) { return true; });
          review.Walk(*screen, Place(Box{}, object));
          review.CheckButtons();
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
