// Every screen of the shipped content on the 1280x720 canvas: every object has its own rectangle,
// what shows is inside the canvas, text is big enough to read, buttons are big enough to tap and no two shown buttons cover each other.
// The menu is checked running, screen by screen, so that its filled lists and the buttons that
// share a spot (buy or equip, on or off) are seen as the player sees them; the other scenes are
// checked as authored, every object counted as shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/content_set.h"
#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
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

// The problems of one screen: `shown` says which objects count (the running menu's activity,
// or everything for a scene as authored).
class ScreenReview {
 public:
  explicit ScreenReview(std::function<bool(const engine::GameObject&)> shown) : shown_(std::move(shown)) {}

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
    if (const auto* text = object.Get<engine::Text>()) {
      if (text->fontSize < kSmallestFont)
        problems_.push_back(path + " has a font of " + std::to_string(text->fontSize) + ", too small to read");
      if (box.height() + kSlack < static_cast<float>(text->fontSize))
        problems_.push_back(path + " is lower than its font: " + Describe(box));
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

class MenuScreenLayout : public ::testing::TestWithParam<MenuVisit> {};

TEST_P(MenuScreenLayout, ShowsEverythingOnTheCanvasWithoutCoveredButtons) {
  const MenuVisit& visit = GetParam();
  test_support::TempFolder profile;
  scenario::GameSession game({.profile = profile.path()});
  scenario::ReachMenu(game);
  for (const std::string& path : visit.clicks) {
    game.Ok(Cmd("click", {{"path", path}}));
    game.Ok(Cmd("step"));
  }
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
  review.Walk(*screen, ParentBox(*screen));
  review.CheckButtons();
  EXPECT_EQ(review.Report(), "");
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
