// Quests: progress, completion when the quest screen draws, claims, the pending badge.
#include "menu_scene_fixture.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

class QuestsTest : public MenuSceneTest {
 protected:
  static std::string Row(int i) { return "/Canvas/MedalScreen/Content/" + std::to_string(i); }
  // The button carries the quest's index as its own name, just as the row does. Claiming depends
  // on this, because QuestCompleted works out the quest from the name of the selected object.
  static std::string ClaimButton(int i) { return Row(i) + "/BG/" + std::to_string(i); }
  std::string ClaimText(int i) const { return TextAt(ClaimButton(i) + "/ClaimBtnText"); }
  bool Interactable(int i) const { return At(ClaimButton(i))->Get<engine::Button>()->interactable; }
  bool Completed(int i) const { return prefs().GetInt(CompositeKey::QuestCompleted(i), 0) != 0; }
};

TEST_F(QuestsTest, RowsAreBuiltInQuestOrderWithDescriptionAndReward) {
  Start();
  const engine::GameObject* content = At("/Canvas/MedalScreen/Content");
  ASSERT_EQ(content->ChildCount(), 4u);
  EXPECT_EQ(TextAt(Row(0) + "/BG/QuestDescription"), "Kill 10 enemies");
  EXPECT_EQ(TextAt(Row(2) + "/MedalReward"), "7");
  EXPECT_EQ(ClaimText(1), "0.00 %");
  EXPECT_FALSE(Interactable(1));
}

TEST_F(QuestsTest, ProgressIsMeasuredFromTheProfileCounters) {
  Start();
  struct Case {
    int quest;
    const char* key;
    int value;
    const char* text;
    bool completed;
  };
  // Quest 0 has a target of 10 and quest 1 a target of 8, so 3 head shots are 37.50 %. Progress
  // isn't capped at 100. For each quest the low value comes first, so its completed flag is seen
  // clear before the target is reached.
  const Case cases[] = {
      {0, "TotalEnemyKillShot", 3, "30.00 %", false},
      {0, "TotalEnemyKillShot", 12, "120.00 %", true},
      {1, "TotalEnemyKillHeadShot", 3, "37.50 %", false},
      {1, "TotalEnemyKillHeadShot", 8, "100.00 %", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
    prefs().SetInt(c.key, c.value);
    // The call does two things: it returns the progress text and, once the target is reached,
    // stores the completed flag in the profile.
    EXPECT_EQ(quests().UpdateQuestCompletedStatus(c.quest, quests().allQuestsInformation[static_cast<std::size_t>(c.quest)].questType), c.text);
    EXPECT_EQ(Completed(c.quest), c.completed);
  }
}

TEST_F(QuestsTest, ALevelQuestSumsTheCompletedLevelsOfEveryStory) {
  prefs().SetInt(CompositeKey::StoryLevelCompleted(0), 1);
  prefs().SetInt(CompositeKey::StoryLevelCompleted(1), 1);
  prefs().SetInt(CompositeKey::StoryLevelCompleted(2), 5);  // no such story: not counted
  Start();
  // The target is 3 levels and the two stories have 1 + 1 done, hence 66.67 %. Had the stray
  // record with 5 been counted, the quest would already be complete.
  EXPECT_EQ(quests().UpdateQuestCompletedStatus(2, Quests::questType::Level), "66.67 %");
  EXPECT_FALSE(Completed(2));
  prefs().SetInt(CompositeKey::StoryLevelCompleted(1), 2);
  EXPECT_EQ(quests().UpdateQuestCompletedStatus(2, Quests::questType::Level), "100.00 %");
  EXPECT_TRUE(Completed(2));
}

TEST_F(QuestsTest, TimeQuestsAndUnknownTypesNeverComplete) {
  prefs().SetInt(StaticKey::GamePlayTime, 100000);
  Start();
  // Raised only after the start, since the start draws the quest screen and would complete quest 0
  // at once. With the kill target far exceeded, only the unknown type keeps the quest open below.
  prefs().SetInt(StaticKey::TotalEnemyKillShot, 100);
  EXPECT_EQ(quests().UpdateQuestCompletedStatus(3, Quests::questType::Time), "0.00 %");
  EXPECT_FALSE(Completed(3));
  // A time quest is a known type that reports no progress, so it logs nothing; the invalid type 9
  // adds the one line.
  EXPECT_EQ(CountLog("Sometinge went wrong . . !"), 0u);
  EXPECT_EQ(quests().UpdateQuestCompletedStatus(0, static_cast<Quests::questType>(9)), "0.00 %");
  EXPECT_EQ(CountLog("Sometinge went wrong . . !"), 1u);
  EXPECT_FALSE(Completed(0));
}

TEST_F(QuestsTest, AQuestCompletesOnlyWhenTheQuestScreenDrawsIt) {
  Start();
  prefs().SetInt(StaticKey::TotalEnemyKillShot, 10);  // reached during play
  // The pending count goes by the stored flags and doesn't measure progress, so a target that has
  // been reached stays out of it until the screen is drawn.
  EXPECT_EQ(quests().CalculatePendingReward(), "0");
  EXPECT_FALSE(Completed(0));
  menu().GoToMedalScreen();
  EXPECT_TRUE(Completed(0));
  EXPECT_EQ(ClaimText(0), "Claim");
  EXPECT_TRUE(Interactable(0));
  EXPECT_EQ(ClaimText(1), "0.00 %");
  EXPECT_FALSE(Interactable(1));
  EXPECT_EQ(quests().CalculatePendingReward(), "1");
}

TEST_F(QuestsTest, TheMenuStartDrawsTheQuestScreenSoTheHeaderCountsWhatItCompleted) {
  // Counters raised by the level just played: the scene's start completes both quests, and the
  // navigator (after the quest manager in the scene) counts them in its first header.
  prefs().SetInt(StaticKey::TotalEnemyKillShot, 10);
  prefs().SetInt(StaticKey::TotalEnemyKillHeadShot, 8);
  Start();
  EXPECT_TRUE(Completed(0));
  EXPECT_TRUE(Completed(1));
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Badge/Count"), "2");
  EXPECT_TRUE(Shown("/Canvas/MenuScreen/Badge"));
}

TEST_F(QuestsTest, ClaimingPaysOnceHidesTheButtonAndKeepsTheRow) {
  prefs().SetInt(StaticKey::TotalEnemyKillShot, 12);
  prefs().SetInt(StaticKey::Medal, 4);
  Start();
  menu().GoToMedalScreen();
  Click(ClaimButton(0));
  // The reward of quest 0 is 5, so 4 + 5 = 9. The running total had no stored value and starts
  // from this claim, which makes it 5.
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 9);
  EXPECT_EQ(prefs().GetInt(StaticKey::TotalMedals, -1), 5);
  EXPECT_EQ(prefs().GetInt(CompositeKey::RewardClaimed(0), -1), 1);
  // Only the button is switched off. The row above it has to stay visible with its texts.
  EXPECT_FALSE(ActiveSelf(ClaimButton(0)));
  EXPECT_TRUE(Shown(Row(0)));
  EXPECT_EQ(TextAt(Row(0) + "/BG/QuestDescription"), "Kill 10 enemies");
  EXPECT_EQ(TextAt(Row(0) + "/MedalReward"), "5");
  EXPECT_EQ(TextAt("/Canvas/MedalScreen/Medal"), "9");
  EXPECT_EQ(quests().CalculatePendingReward(), "0");

  // A second claim of the same quest (by the driver, say) pays nothing.
  e.SetSelectedObject(At(ClaimButton(0)));
  quests().QuestCompleted();
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 9);
  menu().GoToMedalScreen();
  EXPECT_FALSE(ActiveSelf(ClaimButton(0))) << "hidden for good";
}

TEST_F(QuestsTest, AnUncompletedQuestOrABadNamePaysNothing) {
  Start();
  // Two refusals with separate log lines: quest 1 has a valid index but isn't completed, while the
  // object named Medal gives no index at all.
  e.SetSelectedObject(At(ClaimButton(1)));
  quests().QuestCompleted();
  e.SetSelectedObject(At("/Canvas/MedalScreen/Medal"));
  quests().QuestCompleted();
  // Reading back the default shows that no medal value was written, not even a zero.
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), -1);
  EXPECT_EQ(CountLogContaining("has no reward to claim"), 1u);
  EXPECT_EQ(CountLogContaining("Ignored a click in the quest list"), 1u);
}

TEST_F(QuestsTest, PendingCountIsCompletedMinusClaimed) {
  Start();
  struct Case {
    std::vector<int> completed, claimed;
    const char* count;
    bool badge;
  };
  const Case cases[] = {
      {{}, {}, "0", false},
      {{0, 1, 2}, {1}, "2", true},
      {{0, 1, 2}, {0, 1, 2}, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The flags live in the profile and outlast a case, so each case clears all four quests before
    // setting its own.
    for (int i = 0; i < 4; ++i) {
      prefs().SetInt(CompositeKey::QuestCompleted(i), 0);
      prefs().SetInt(CompositeKey::RewardClaimed(i), 0);
    }
    for (int i : c.completed) prefs().SetInt(CompositeKey::QuestCompleted(i), 1);
    for (int i : c.claimed) prefs().SetInt(CompositeKey::RewardClaimed(i), 1);
    // Completed quests 0, 1 and 2 less claimed quest 1 leave 2. The call also switches the badge
    // on or off, so it has to come before the badge check.
    EXPECT_EQ(quests().CalculatePendingReward(), c.count);
    EXPECT_EQ(ActiveSelf("/Canvas/MenuScreen/Badge"), c.badge);
  }
}

}  // namespace
}  // namespace frontend_test
