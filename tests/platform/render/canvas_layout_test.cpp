// Where widgets land on the canvas, in what order, and which one the pointer finds.
#include "platform/render/canvas_layout.h"

#include <gtest/gtest.h>

#include "platform/engine/widgets.h"
#include "platform/render/ui_scene.h"

namespace render_test {
namespace {

// The five vectors are the UiRect's inputs, in fractions of the parent or in canvas units with y
// pointing up; want is the result with y pointing down.
struct PlaceCase {
  const char* what;
  engine::Vec2 anchor_min, anchor_max, pivot, position, size;
  render::CanvasRect want;
};

class PlaceRectTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceRectTest, ParentFractionsYUpBecomeScreenRects) {
  const PlaceCase& c = GetParam();
  engine::UiRect rect;
  rect.anchorMin = c.anchor_min;
  rect.anchorMax = c.anchor_max;
  rect.pivot = c.pivot;
  rect.position = c.position;
  rect.size = c.size;
  // The parent is off the origin and not square, so a forgotten offset or swapped axes change the
  // result.
  const render::CanvasRect parent{100, 50, 400, 200};
  const render::CanvasRect got = render::PlaceRect(parent, rect);
  EXPECT_FLOAT_EQ(got.x, c.want.x) << c.what;
  EXPECT_FLOAT_EQ(got.y, c.want.y) << c.what;
  EXPECT_FLOAT_EQ(got.w, c.want.w) << c.what;
  EXPECT_FLOAT_EQ(got.h, c.want.h) << c.what;
}

// In the second case the anchor is the parent's centre, (300, 150). Moving 20 right and 30 up
// gives (320, 120), and taking off half the size gives (270, 100). Size is added to the span
// between the anchors, so -20 on a stretched width of 400 leaves 380.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceRectTest,
    ::testing::Values(
        PlaceCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        PlaceCase{"centred, moved up and right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 30}, {100, 40},
                  {270, 100, 100, 40}},
        PlaceCase{"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        PlaceCase{"stretched, inset by 10 each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
                  {110, 60, 380, 180}},
        PlaceCase{"bottom-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20},
                  {110, 225, 50, 20}},
        PlaceCase{"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}, {450, 50, 50, 20}},
        PlaceCase{"a strip along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {100, 220, 400, 30}}));

TEST(LayoutScene, ParentsBeforeChildrenInOrderOnlyActiveAndWithoutRectTakesTheParents) {
  UiScene scene;
  scene.Load(Obj("Canvas", "",
                 Obj("Screen", Box(100, 100, 400, 300) + "," + ImageOf(""),
                     Obj("First", Box(10, 10, 50, 50) + "," + ImageOf("")) + "," +
                         Obj("Label", TextOf("hi", 20, "MiddleCenter", {})) + "," +
                         Obj("Hidden", ImageOf(""), Obj("UnderHidden", ImageOf("")), false)) +
                     "," + Obj("Other", Box(0, 0, 10, 10) + "," + ImageOf(""))));
  const auto nodes = render::LayoutScene(scene.engine());
  std::vector<std::string> names;
  for (const auto& n : nodes) names.push_back(n.object->name());
  // The root Canvas is not listed itself. UnderHidden is active but goes with its inactive parent.
  EXPECT_EQ(names, (std::vector<std::string>{"Screen", "First", "Label", "Other"}));
  // This must stop the test on a wrong count, since the lines below index the nodes.
  ASSERT_EQ(nodes.size(), 4u);
  // Screen starts at 100 and First lies 10 inside it.
  EXPECT_FLOAT_EQ(nodes[1].rect.x, 110);
  EXPECT_FLOAT_EQ(nodes[1].rect.y, 110);
  EXPECT_FLOAT_EQ(nodes[2].rect.w, 400) << "an object without a UiRect covers its parent";
}

TEST(LayoutScene, ASlidersHandleFollowsItsValue) {
  UiScene scene;
  scene.Load(Obj("Slider",
                 Box(100, 100, 200, 20) + R"(, {"type": "Slider", "value": 5, "minValue": 0, "maxValue": 20})",
                 Obj("Knob", R"({"type": "UiRect", "size": [10, 10]},)" + ImageOf(""))));
  // Each call lays the scene out again, so it sees the slider's current value. It returns the
  // knob's centre, or -1 when there is no knob, which fails both checks.
  auto knob_x = [&] {
    for (const auto& n : render::LayoutScene(scene.engine()))
      if (n.object->name() == "Knob") return n.rect.x + n.rect.w / 2;
    return -1.0f;
  };
  // Value 5 of 0 to 20 is a quarter, and a quarter of the 200 wide slider from x 100 is 150. The
  // full value puts the centre on the right end, 300.
  EXPECT_FLOAT_EQ(knob_x(), 150);
  scene.engine().Find("Slider")->Get<engine::Slider>()->SetValue(20);
  EXPECT_FLOAT_EQ(knob_x(), 300);
}

TEST(HitTest, TheTopmostImageOrButtonUnderThePointTextsLetThePointerThrough) {
  UiScene scene;
  // Caption comes last and covers everything, so it would win both hits if texts counted. Front
  // lies over Back only between 100 and 200.
  scene.Load(Obj("Back", Box(0, 0, 400, 400) + "," + ImageOf("")) + "," +
             Obj("Front", Box(100, 100, 100, 100) + "," + ImageOf("")) + "," +
             Obj("Caption", Box(0, 0, 400, 400) + "," + TextOf("over all", 20, "MiddleCenter", {})));
  // HitTest returns a pointer to a node, so the list is kept for the whole test.
  const auto nodes = render::LayoutScene(scene.engine());
  const render::UiNode* front = render::HitTest(nodes, {150, 150});
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->object->name(), "Front");
  const render::UiNode* back = render::HitTest(nodes, {50, 50});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->object->name(), "Back");
  EXPECT_EQ(render::HitTest(nodes, {500, 500}), nullptr);
}

}  // namespace
}  // namespace render_test
