/*
 * Checks the table of picture borders and decoration boxes read from JSON, and the arithmetic that
 * maps a picture's coordinates to the drawn size. Parse collects errors in the caller's list and
 * still returns a table, so the tests look at both. SliceAxis handles one axis at a time and is
 * tested without any table.
 */
#include "platform/render/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using render::PictureLayouts;
using render::SliceAxis;

TEST(PictureLayouts, ReadsBordersAndDecorationBoxes) {
  engine::ContentErrors errors;
  // A border is given as left, top, right, bottom and a decoration box as x, y, width, height. The
  // four border numbers differ so that a swapped side is noticed.
  const PictureLayouts table = PictureLayouts::Parse(
      R"({"pictures": {"panel": {"border": [32, 30, 28, 26], "decorations": [[7, 7, 18, 18], [0, 90, 1280, 6]]},
                       "banner": {"decorations": [[1, 2, 3, 4]]}}})",
      "pictures.json", &errors);
  EXPECT_TRUE(errors.empty());
  const render::PictureLayout* panel = table.Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->border.left, 32);
  EXPECT_EQ(panel->border.top, 30);
  EXPECT_EQ(panel->border.right, 28);
  EXPECT_EQ(panel->border.bottom, 26);
  ASSERT_EQ(panel->decorations.size(), 2u);
  EXPECT_EQ(panel->decorations[1].w, 1280);
  ASSERT_NE(table.Find("banner"), nullptr);
  // A picture listed without a border is still found; its border just counts as none.
  EXPECT_FALSE(table.Find("banner")->border.Any());
  EXPECT_EQ(table.Find("other"), nullptr);
}

// Each broken entry is named by file, picture and field, and left out; the sound ones are kept.
TEST(PictureLayouts, ABrokenEntryIsReportedAndLeftOut) {
  struct Case {
    const char* what;
    const char* text;
    const char* path;
    const char* field;
  };
  // The path leads to the picture and the field names the part, with an index for a box. When the
  // fault is in the document as a whole, the path is empty.
  const Case cases[] = {
      {"not JSON", "{", "", ""},
      {"no pictures", R"({"pictures": []})", "", "pictures"},
      {"entry not an object", R"({"pictures": {"a": 3}})", "pictures/a", ""},
      {"border of three", R"({"pictures": {"a": {"border": [1, 2, 3]}}})", "pictures/a", "border"},
      {"negative border", R"({"pictures": {"a": {"border": [1, 2, -3, 4]}}})", "pictures/a", "border"},
      {"fractional border", R"({"pictures": {"a": {"border": [1, 2.5, 3, 4]}}})", "pictures/a", "border"},
      {"empty box", R"({"pictures": {"a": {"decorations": [[1, 2, 0, 4]]}}})", "pictures/a", "decorations[0]"},
      {"box of text", R"({"pictures": {"a": {"decorations": [[1, 2, 3, 4], "box"]}}})", "pictures/a", "decorations[1]"},
      {"huge box", R"({"pictures": {"a": {"decorations": [[1, 2, 99999, 4]]}}})", "pictures/a", "decorations[0]"},
      {"unknown field", R"({"pictures": {"a": {"borders": [1, 2, 3, 4]}}})", "pictures/a", "borders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ContentErrors errors;
    const PictureLayouts table = PictureLayouts::Parse(c.text, "sprites/pictures.json", &errors);
    // One fault gives exactly one error, and the lines below need errors[0] to exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "sprites/pictures.json");
    EXPECT_EQ(errors[0].object_path, c.path);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_FALSE(errors[0].message.empty());
    // The picture is dropped as a whole: in the \"box of text\" case the first box is good, yet
    // nothing of \"a\" is kept.
    EXPECT_EQ(table.Find("a"), nullptr);
  }
  engine::ContentErrors errors;
  const PictureLayouts mixed =
      PictureLayouts::Parse(R"({"pictures": {"bad": {"border": 4}, "good": {"border": [4, 4, 4, 4]}}})", "f", &errors);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(mixed.Find("bad"), nullptr);
  EXPECT_NE(mixed.Find("good"), nullptr);
}

TEST(PictureLayouts, AMissingFileIsAnEmptyTable) {
  engine::ContentErrors errors;
  // Having no file is a normal state and adds no error, unlike a file with broken JSON.
  EXPECT_TRUE(PictureLayouts::Read("/nonexistent/content", &errors).all().empty());
  EXPECT_TRUE(errors.empty());
}

// Where a picture's coordinates land along one axis as drawn.
TEST(SliceAxis, BordersKeepTheirSizeTheMiddleStretchesAndBothShrinkWhenTheyDoNotFit) {
  struct Case {
    const char* what;
    int picture;
    float drawn;
    int lead, trail;
    float scale;
    std::vector<std::pair<float, float>> points;  // picture coordinate -> drawn coordinate
  };
  // In \"sliced larger\" the borders keep 32 each, so the middle 64 stretch over 448, a factor of
  // 7, and point 64 lands at 32 + 32 * 7 = 256. When only 32 are drawn, both borders shrink to 16
  // and the middle has no width, so 32, 64 and 96 all land at 16. With no middle in the picture,
  // the borders stretch to fill the space.
  const Case cases[] = {
      {"plain stretch", 128, 512, 0, 0, 1, {{0, 0}, {32, 128}, {128, 512}}},
      {"sliced larger", 128, 512, 32, 32, 1, {{0, 0}, {16, 16}, {32, 32}, {64, 256}, {96, 480}, {112, 496}, {128, 512}}},
      {"sliced, canvas twice as large", 128, 1024, 32, 32, 2, {{16, 32}, {32, 64}, {96, 960}, {128, 1024}}},
      {"uneven borders", 100, 300, 10, 30, 1, {{10, 10}, {70, 270}, {85, 285}}},
      {"drawn smaller than both borders", 128, 32, 32, 32, 1, {{32, 16}, {64, 16}, {96, 16}, {128, 32}}},
      {"borders as large as the picture", 64, 256, 32, 32, 1, {{32, 128}, {64, 256}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SliceAxis axis = SliceAxis::Of(c.picture, c.drawn, c.lead, c.trail, c.scale);
    // The small tolerance allows for float rounding.
    for (const auto& [at, want] : c.points) EXPECT_NEAR(axis.Map(at), want, 0.01) << "at " << at;
  }
}

}  // namespace
