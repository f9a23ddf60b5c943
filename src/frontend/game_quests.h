#pragma once
// Quests over the whole profile: one row per quest on the quest screen, progress measured from
// the profile counters, completion marked when the quest screen draws a quest at 100 %, medals
// paid once on claim, and the count of completed but unclaimed quests for the main menu badge.
// Quest state lives only in the profile (QuestCompleted + Q, RewardClaimed + Q).
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/quest_records.h"
#include "profile/single_instance.h"

class GameQuests : public SceneSingleInstance<GameQuests> {
  REFLECTED_TYPE(GameQuests)
 public:
  GameQuests() { catalog::RegisterQuestRecords(); }

  REFLECTED_FIELD(std::vector<Quests::QuestsInformation>, allQuestsInformation);  // display order; the index is the quest's identity

  // Builds the rows under UpdateUI.questContent from UpdateUI.questRef; once per menu scene.
  REFLECTED_METHOD(void, CreatGameQuests, ());
  // Quest `questIndex`, or nullptr (with a log line) when there is none.
  const Quests::QuestsInformation* getSelectedLevelInformation(std::int32_t questIndex) const;
  // The progress text ("37.50 %"); marks the quest completed once it reaches 100 %.
  std::string UpdateQuestCompletedStatus(std::int32_t questIndex, Quests::questType questType);
  // Click handler of every claim button: the clicked button's name is the quest index.
  REFLECTED_METHOD(void, QuestCompleted, ());
  // Pays the quest's medals to Medal and TotalMedals.
  REFLECTED_METHOD(void, RewardUser, (std::int32_t questIndex));
  // Completed minus claimed, in decimal; shows the main menu badge while it is not zero.
  REFLECTED_METHOD(std::string, CalculatePendingReward, ());

 protected:
  void OnFirstFrame() override;
};
