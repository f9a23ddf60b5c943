// Story and level selection: buttons, locks, stars, the detail area, the Play button.
#include "menu_scene_fixture.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

// Tests the screen for choosing a story and a level, from the stored selection to the scene that
// Play loads. Progress stored in the profile decides the locks, the stars and whether Play is
// shown; a click on a story or level stores the choice and renders the rows again, so the helpers
// look objects up afresh on every call. Keys and object names count stories and levels from 0,
// while the titles and LevelToPlay count levels from 1. The parameterised fixture near the end
// reuses the helpers for stored selections that lie outside the catalogue.
class StoryAndLevelTest : public MenuSceneTest {
 protected:
  static constexpr const char* kScreen = "/Canvas/StoryAndLevelScreen";
  std::string Path(const std::string& rest) const { return std::string(kScreen) + "/" + rest; }
  // The rows of the last render (rows of earlier renders are gone once the frame ends).
  std::vector<engine::GameObject*> Rows() const {
    std::vector<engine::GameObject*> rows;
    for (const auto& row : At(Path("LevelContent"))->children())
      if (!row->IsDestroyed()) rows.push_back(row.get());
    return rows;
  }
  // The row and the button inside it both carry the level's index as their name. Don't keep the
  // pointer across a click, since the next render replaces the rows.
  engine::GameObject* RowButton(std::size_t level) const { return Rows().at(level)->FindChild(std::to_string(level)); }
  bool Locked(std::size_t level) const { return RowButton(level)->FindChild("LockIcon")->activeInHierarchy(); }
  bool StarsShown(std::size_t level) const { return RowButton(level)->FindChild("Stars")->activeInHierarchy(); }
  engine::Color Star(std::size_t level, std::size_t star) const {
    return RowButton(level)->FindChild("Stars")->Child(star)->Get<engine::Image>()->color;
  }
  std::string StorySprite(int story) const {
    return At(Path("StoryContent/" + std::to_string(story) + "/" + std::to_string(story)))->Get<engine::Image>()->sprite.name;
  }
  void ClickStory(int story) { Click(Path("StoryContent/" + std::to_string(story) + "/" + std::to_string(story))); }
  // Goes through RowButton instead of a path, because after a second render in the same frame the
  // old rows, with the same names, are still children of the list.
  void ClickLevel(int level) { RowButton(static_cast<std::size_t>(level))->Get<engine::Button>()->Click(); }
  bool PlayShown() const { return Shown(Path("Play")); }

  // An earned star takes the first colour; an unearned one keeps the second.
  static constexpr engine::Color kStar{255, 200, 0, 255};
  static constexpr engine::Color kTemplateStar{90, 90, 90, 255};
};

TEST_F(StoryAndLevelTest, StoryButtonsAreBuiltInCatalogueOrder) {
  Start();
  const engine::GameObject* content = At(Path("StoryContent"));
  ASSERT_EQ(content->ChildCount(), 2u);
  EXPECT_EQ(content->Child(0)->name(), "0");
  EXPECT_EQ(TextAt(Path("StoryContent/0/0/Text")), "Harbour");
  EXPECT_EQ(TextAt(Path("StoryContent/1/1/Text")), "Desert");
}

TEST_F(StoryAndLevelTest, AFreshProfileChoosesStoryZeroLevelZero) {
  Start(/*firstRun=*/true);
  menu().GoToStoryAndLevelScreen();
  EXPECT_EQ(StorySprite(0), "ui/selected");
  EXPECT_EQ(StorySprite(1), "ui/normal");
  EXPECT_EQ(At(Path("LevelImage"))->Get<engine::Image>()->sprite.name, "story/harbour");
  ASSERT_EQ(Rows().size(), 5u);
  EXPECT_FALSE(Locked(0));
  EXPECT_TRUE(StarsShown(0));
  // The open level shows its star row even with nothing earned, all three in the unearned colour;
  // locked levels hide the row altogether.
  for (std::size_t star = 0; star < 3; ++star) EXPECT_EQ(Star(0, star), kTemplateStar);
  for (std::size_t level = 1; level < 5; ++level) {
    EXPECT_TRUE(Locked(level)) << level;
    EXPECT_FALSE(StarsShown(level)) << level;
  }
  // The 10 is not the number of rows: this story has five and the other one two, and both read "/
  // 10".
  EXPECT_EQ(TextAt(Path("LevelName")), "Dock 1 / 10");
  EXPECT_EQ(TextAt(Path("LevelDescription")), "Desc 1");
  EXPECT_TRUE(PlayShown());
}

TEST_F(StoryAndLevelTest, RowsCarryTitlesDescriptionsAndTheIndexNames) {
  Start();
  menu().GoToStoryAndLevelScreen();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->name(), std::to_string(i));
    const engine::GameObject* button = RowButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->FindChild("LevelTitle")->Get<engine::Text>()->text, " Level - Dock " + std::to_string(i + 1));
    EXPECT_EQ(button->FindChild("LevelDescription")->Get<engine::Text>()->text, "Desc " + std::to_string(i + 1));
  }
}

TEST_F(StoryAndLevelTest, TheCompletedCountUnlocksLevelsUpToIt) {
  // A count of 3 means levels 0 to 2 are done and level 3 is next, so 0 to 3 are open and only
  // level 4 is locked.
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 3);
  Start();
  menu().GoToStoryAndLevelScreen();
  for (std::size_t level = 0; level < 5; ++level) EXPECT_EQ(Locked(level), level > 3) << level;
}

TEST_F(StoryAndLevelTest, EarnedStarsTakeTheStarColour) {
  // Opens levels 0 to 2. Level 3 stays locked, so the stars stored for it below must not appear.
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 2);
  prefs().SetInt(CompositeKey::StoryLevelStars(0, 0), 3);
  prefs().SetInt(CompositeKey::StoryLevelStars(0, 1), 2);
  prefs().SetInt(CompositeKey::StoryLevelStars(0, 2), 7);   // more than the row has: all three
  prefs().SetInt(CompositeKey::StoryLevelStars(0, 3), 2);   // locked: none shown
  Start();
  menu().GoToStoryAndLevelScreen();
  const std::vector<std::vector<engine::Color>> expected = {
      {kStar, kStar, kStar}, {kStar, kStar, kTemplateStar}, {kStar, kStar, kStar}};
  for (std::size_t level = 0; level < expected.size(); ++level)
    for (std::size_t star = 0; star < 3; ++star) EXPECT_EQ(Star(level, star), expected[level][star]) << level << "/" << star;
  EXPECT_FALSE(StarsShown(3));
}

TEST_F(StoryAndLevelTest, ChoosingALockedLevelShowsItAndHidesPlay) {
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 1);
  Start();
  menu().GoToStoryAndLevelScreen();
  ClickLevel(3);
  // A locked level can still be selected and is stored like an open one; the lock only takes Play
  // away.
  EXPECT_EQ(prefs().GetInt(CompositeKey::LastLevelIndex(0), -1), 3);
  EXPECT_EQ(TextAt(Path("LevelName")), "Dock 4 / 10");
  EXPECT_EQ(TextAt(Path("LevelDescription")), "Desc 4");
  EXPECT_FALSE(PlayShown());
  ClickLevel(1);
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(TextAt(Path("LevelName")), "Dock 2 / 10");
}

TEST_F(StoryAndLevelTest, EachStoryRemembersItsOwnLevel) {
  // Opens all five levels of story 0, so a lock found in story 1 shows that progress is kept per
  // story.
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 4);
  Start();
  menu().GoToStoryAndLevelScreen();
  ClickLevel(2);
  ClickStory(1);
  EXPECT_EQ(prefs().GetInt(StaticKey::LastStoryIndex, -1), 1);
  EXPECT_EQ(StorySprite(1), "ui/selected");
  EXPECT_EQ(StorySprite(0), "ui/normal");
  EXPECT_EQ(At(Path("LevelImage"))->Get<engine::Image>()->sprite.name, "story/desert");
  // Progress in story 0 does not open story 1.
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_FALSE(Locked(0));
  EXPECT_TRUE(Locked(1));
  EXPECT_EQ(TextAt(Path("LevelName")), "Dune 1 / 10");
  EXPECT_TRUE(PlayShown());
  // Level 1 of this story is locked, yet it is remembered under the story's own key and comes back
  // as "Dune 2" after the detour through story 0.
  ClickLevel(1);
  ClickStory(0);
  EXPECT_EQ(TextAt(Path("LevelName")), "Dock 3 / 10");
  ClickStory(1);
  EXPECT_EQ(TextAt(Path("LevelName")), "Dune 2 / 10");
  // Replaced rows stay in the list until the frame ends. The check below counts all children, not
  // just the live ones that Rows() returns, so it needs this step first.
  Step();
  EXPECT_EQ(At(Path("LevelContent"))->ChildCount(), 2u) << "old rows are gone after the frame";
}

TEST_F(StoryAndLevelTest, PlayStoresTheLevelNumberAndLoadsTheStoryScene) {
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 4);
  prefs().SetInt(CompositeKey::LastLevelIndex(0), 4);
  Start();
  menu().GoToStoryAndLevelScreen();
  Click(Path("Play"));
  // The selection holds index 4, and the value stored for the level scene is that index plus one.
  EXPECT_EQ(prefs().GetInt(StaticKey::LevelToPlay, -1), 5);
  EXPECT_EQ(VisibleScreens(), std::vector<std::string>{"LoadingScreen"});
  EXPECT_EQ(TextAt("/Canvas/LoadingScreen/Percent"), "0 %");
  Step();  // the engine reports 0.18 of 0.9
  // 0.18 / 0.9 is about 0.2, which the bar shows. The label reads 19 rather than 20, as a quotient
  // a hair below 0.2 does when its fraction is dropped.
  EXPECT_EQ(TextAt("/Canvas/LoadingScreen/Percent"), "19 %");
  EXPECT_FLOAT_EQ(At("/Canvas/LoadingScreen/Bar")->Get<engine::Image>()->fillAmount, 0.2f);
  // At most ten frames, so a load that never finishes fails the check below instead of hanging the
  // test.
  for (int i = 0; i < 10 && e.ActiveSceneName() != "Story1"; ++i) Step();
  EXPECT_EQ(e.ActiveSceneName(), "Story1");
}

TEST_F(StoryAndLevelTest, ABadListNameIsIgnored) {
  Start();
  menu().GoToStoryAndLevelScreen();
  // The click handlers take no argument and go by the name of the selected object, which has to be
  // an index.
  e.SetSelectedObject(At(Path("LevelName")));  // "LevelName" is no index
  stories().LevelButtonClicked();
  stories().StoryButtonClicked();
  EXPECT_EQ(prefs().GetInt(StaticKey::LastStoryIndex, -1), -1);
  EXPECT_EQ(prefs().GetInt(CompositeKey::LastLevelIndex(0), -1), -1);
  EXPECT_EQ(CountLogContaining("Ignored a click in the level list"), 1u);
  EXPECT_EQ(CountLogContaining("Ignored a click in the story list"), 1u);
}

struct StoredSelection {
  int story;
  int level;
};

class StoredSelectionTest : public StoryAndLevelTest, public ::testing::WithParamInterface<StoredSelection> {};

TEST_P(StoredSelectionTest, OutsideTheCatalogueShowsStoryZeroLevelZeroUntilAClick) {
  const StoredSelection c = GetParam();
  // The bounds are those of the two stories in the test catalogue. For {7, 0} the story is
  // replaced by 0; for {1, 9} story 1 is kept and only its level falls back.
  const bool storyKept = c.story >= 0 && c.story < 2;
  const int shownStory = storyKept ? c.story : 0;
  prefs().SetInt(StaticKey::LastStoryIndex, c.story);
  // For a story outside the catalogue no level is stored, since the fallback goes to level 0 of
  // story 0 anyway.
  if (storyKept) prefs().SetInt(CompositeKey::LastLevelIndex(c.story), c.level);
  Start();
  menu().GoToStoryAndLevelScreen();
  EXPECT_EQ(StorySprite(shownStory), "ui/selected");
  EXPECT_EQ(TextAt(Path("LevelName")), std::string(shownStory == 0 ? "Dock 1" : "Dune 1") + " / 10");
  EXPECT_TRUE(PlayShown());
  EXPECT_GE(CountLogContaining("is not in the catalogue"), 1u);
  EXPECT_EQ(prefs().GetInt(StaticKey::LastStoryIndex, -99), c.story) << "nothing written before a click";

  // Play acts on what is shown: index 0 becomes level number 1, and the fallback replaces the bad
  // selection, so for {1, 9} the stored level 9 turns into 0.
  Click(Path("Play"));
  EXPECT_EQ(prefs().GetInt(StaticKey::LevelToPlay, -1), 1);
  EXPECT_EQ(prefs().GetInt(StaticKey::LastStoryIndex, -1), shownStory) << "the click stores what was shown";
  EXPECT_EQ(prefs().GetInt(CompositeKey::LastLevelIndex(shownStory), -1), 0);
}

// A story above the range and one below it, then a level above the range and one below it in a
// valid story.
INSTANTIATE_TEST_SUITE_P(Profiles, StoredSelectionTest,
                         ::testing::Values(StoredSelection{7, 0}, StoredSelection{-1, 0}, StoredSelection{1, 9},
                                           StoredSelection{0, -3}));

TEST_F(StoryAndLevelTest, ALevelClickAfterAFallbackStoresTheShownStoryToo) {
  prefs().SetInt(StaticKey::LastStoryIndex, 5);
  Start();
  menu().GoToStoryAndLevelScreen();
  // Storing the level alone would not be enough: the redraw would read story 5 again, fall back to
  // level 0 and show "Dock 1" instead of "Dock 3".
  ClickLevel(2);
  EXPECT_EQ(prefs().GetInt(StaticKey::LastStoryIndex, -1), 0);
  EXPECT_EQ(prefs().GetInt(CompositeKey::LastLevelIndex(0), -1), 2);
  EXPECT_EQ(TextAt(Path("LevelName")), "Dock 3 / 10");
}

}  // namespace
}  // namespace frontend_test
