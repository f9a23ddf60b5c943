#pragma once
// Quests as authored: long-running goals over the whole profile, each paying medals once when
// claimed. A quest's position in its list is its quest index Q everywhere.
#include <cstdint>
#include <string>

#include "platform/engine/reflection.h"

namespace Quests {

// Which profile counter measures a quest.
enum class questType : std::int32_t {
  Kill = 0,      // TotalEnemyKillShot
  HeadShot = 1,  // TotalEnemyKillHeadShot
  Level = 2,     // StoryLevelCompleted summed over all stories
  Time = 3,      // no counter
};

struct QuestsInformation {
  REFLECTED_TYPE(QuestsInformation)
  REFLECTED_FIELD(std::string, questsNo);  // as authored; not read
  REFLECTED_FIELD(std::string, questsDescription);
  REFLECTED_FIELD(std::int32_t, target) = 0;  // counter value at which the quest is complete; above 0
  REFLECTED_FIELD(Quests::questType, questType) = Quests::questType::Kill;
  REFLECTED_FIELD(std::int32_t, reward) = 0;  // medals
};

}  // namespace Quests

namespace catalog {
// Makes the records above readable from scene data; safe to call any number of times. Called
// by the holders' constructors, which the scene loader runs before it reads their fields: a
// registration from a static initialiser can be wiped by the engine's own later initialisation
// of the record-name table.
void RegisterQuestRecords();
}  // namespace catalog
