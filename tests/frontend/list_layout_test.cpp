// The menu lists' layout: copies of a template placed in rows or a grid on their container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/list_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A screen with a list container and a template row, as the menu has them; the template sits
// off-centre with a corner anchor so a copy left unplaced is easy to tell.
std::string Scene(const std::string& layout, bool shown = true) {
  return R"({"objects": [{"name": "Screen", "active": )" + std::string(shown ? "true" : "false") + R"(, "children": [
    {"name": "List", "behaviours": [{"type": "UiRect", "size": [600, 400]}, )" + layout + R"(]},
    {"name": "Row", "active": false, "behaviours": [
        {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "position": [77, -33], "size": [200, 80]}]}]}]})";
}

class ListLayoutTest : public ::testing::Test {
 protected:
  void Load(const std::string& layout, bool shown = true) {
    e.AddSceneText("List", Scene(layout, shown));
    e.LoadScene("List");
    e.Step(kFrame);
  }
  engine::GameObject& List() const { return *e.Roots().front()->FindChild("List"); }
  // A shown copy of the template, as the menu's list code makes them.
  engine::GameObject& AddCopy(const std::string& name) {
    engine::GameObject& copy = e.Instantiate(*e.Roots().front()->FindChild("Row"), &List());
    copy.SetName(name);
    copy.SetActive(true);
    return copy;
  }
  static engine::Vec2 At(const engine::GameObject& o) { return o.Get<engine::UiRect>()->position; }
  std::vector<engine::Vec2> Positions() const {
    std::vector<engine::Vec2> out;
    for (const auto& child : List().children()) out.push_back(At(*child));
    return out;
  }

  engine::Engine e;
};

struct GridCase {
  const char* name;
  const char* layout;
  int copies;
  std::vector<engine::Vec2> expected;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class ListLayoutGrid : public ListLayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ListLayoutGrid, PlacesEveryCopyInReadingOrderFromTheOrigin) {
  const GridCase& c = GetParam();
  Load(c.layout);
  for (int i = 0; i < c.copies; ++i) AddCopy(std::to_string(i));
  e.Step(kFrame);
  EXPECT_EQ(Positions(), c.expected);
  for (const auto& child : List().children()) {
    const auto* rect = child->Get<engine::UiRect>();
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect->size, (engine::Vec2{200, 80}));  // only moved, never resized
  }
}

const GridCase kGridCases[] = {
    {"Column", R"({"type": "ListLayout", "origin": [0, 150], "spacing": [0, 100]})", 3,
     {{0, 150}, {0, 50}, {0, -50}}},
    {"TwoColumns", R"({"type": "ListLayout", "origin": [-105, 150], "spacing": [210, 90], "columns": 2})", 5,
     {{-105, 150}, {105, 150}, {-105, 60}, {105, 60}, {-105, -30}}},
    {"OneRow", R"({"type": "ListLayout", "origin": [-200, 0], "spacing": [200, 0], "columns": 3})", 3,
     {{-200, 0}, {0, 0}, {200, 0}}},
    {"ColumnsBelowOneAreAColumn", R"({"type": "ListLayout", "origin": [0, 0], "spacing": [50, 40], "columns": 0})", 3,
     {{0, 0}, {0, -40}, {0, -80}}},
    {"NegativeColumns", R"({"type": "ListLayout", "spacing": [50, 40], "columns": -3})", 2, {{0, 0}, {0, -40}}},
    {"Empty", R"({"type": "ListLayout", "columns": 2})", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(ListLayout, ListLayoutGrid, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(ListLayoutTest, ARefillInOneFrameStartsAgainAtTheFirstPlace) {
  Load(R"({"type": "ListLayout", "origin": [0, 150], "spacing": [0, 100]})");
  for (const char* name : {"0", "1", "2"}) AddCopy(name);
  e.Step(kFrame);
  // The level list's refill: the old rows are destroyed (gone at the end of the frame) and the
  // new ones appended behind them, all before the layout runs.
  for (const auto& child : List().children()) e.Destroy(*child);
  engine::GameObject& first = AddCopy("0");
  engine::GameObject& second = AddCopy("1");
  e.Step(kFrame);
  EXPECT_EQ(At(first), (engine::Vec2{0, 150}));
  EXPECT_EQ(At(second), (engine::Vec2{0, 50}));
  EXPECT_EQ(List().ChildCount(), 2u);
}

TEST_F(ListLayoutTest, AHiddenEntryTakesNoPlace) {
  Load(R"({"type": "ListLayout", "origin": [0, 0], "spacing": [0, 100]})");
  AddCopy("0");
  engine::GameObject& hidden = AddCopy("1");
  engine::GameObject& third = AddCopy("2");
  hidden.SetActive(false);
  e.Step(kFrame);
  EXPECT_EQ(At(third), (engine::Vec2{0, -100}));
  EXPECT_EQ(At(hidden), (engine::Vec2{77, -33}));  // left where it was
}

TEST_F(ListLayoutTest, AListFilledWhileItsScreenIsHiddenIsInPlaceWhenShown) {
  Load(R"({"type": "ListLayout", "origin": [0, 0], "spacing": [0, 100]})", false);
  AddCopy("0");
  engine::GameObject& second = AddCopy("1");
  EXPECT_EQ(At(second), (engine::Vec2{77, -33}));
  // Showing the screen places the list before anything is drawn, without waiting a frame.
  e.Roots().front()->SetActive(true);
  EXPECT_EQ(At(second), (engine::Vec2{0, -100}));
}

TEST_F(ListLayoutTest, AnEntryWithoutARectangleKeepsItsSlot) {
  Load(R"({"type": "ListLayout", "origin": [0, 0], "spacing": [0, 100]})");
  e.CreateObject("Plain", &List());
  engine::GameObject& row = AddCopy("1");
  e.Step(kFrame);
  EXPECT_EQ(At(row), (engine::Vec2{0, -100}));
}

}  // namespace
