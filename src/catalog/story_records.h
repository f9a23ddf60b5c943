#pragma once
// The campaign as authored: stories, each a list of levels. Plain data read from scene files;
// nothing changes them at run time. A story's position in GameData's list is its story index S,
// a level's position in its story is its level index L (played as child L + 1 of "AllLevels").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/reflection.h"

namespace Level {

// Kind of level; every level is played the same way and no logic reads it.
enum class levelType : std::int32_t { KillEnemy = 0, KillEnemyHeadShot = 1, Escape = 2, SuicideBomber = 3 };

struct LevelInformation {
  REFLECTED_TYPE(LevelInformation)
  REFLECTED_FIELD(std::string, levelNo);                  // as authored; not read
  REFLECTED_FIELD(std::string, levelTitle);               // heads-up text and level list
  REFLECTED_FIELD(std::string, levelDescription);         // level list and panel
  REFLECTED_FIELD(engine::SpriteName, levelSprite);
  REFLECTED_FIELD(levelType, questType) = levelType::KillEnemy;
  REFLECTED_FIELD(std::int32_t, PrimaryWeaponAmo) = 0;    // reserve ammunition of the equipped primary weapon
  REFLECTED_FIELD(std::int32_t, SecondaryWeaponAmo) = 0;  // reserve ammunition of the equipped secondary weapon
  REFLECTED_FIELD(std::int32_t, GrenadeAmo) = 0;          // only tested for zero: 0 means no grenades in this level
  REFLECTED_FIELD(float, timeToCompleteLevel) = 0;        // time limit in seconds
  REFLECTED_FIELD(std::int32_t, levelCashReward) = 0;     // base cash of the win bonus
  REFLECTED_FIELD(std::int32_t, levelMedalReward) = 0;    // medals paid for a win
};

}  // namespace Level

namespace Story {

struct StoryInformation {
  REFLECTED_TYPE(StoryInformation)
  REFLECTED_FIELD(std::string, storyNo);         // as authored; not read
  REFLECTED_FIELD(std::string, storyName);       // the story's button
  REFLECTED_FIELD(std::string, storySceneName);  // the scene the play button loads
  REFLECTED_FIELD(engine::SpriteName, storyImage);
  REFLECTED_FIELD(std::vector<Level::LevelInformation>, allLevelInformation);  // in play order
};

}  // namespace Story

namespace Mission {

// Declared beside the story record; nothing creates or reads one.
struct MissionInformation {
  REFLECTED_TYPE(MissionInformation)
  REFLECTED_FIELD(std::string, missionNo);
  REFLECTED_FIELD(std::string, missionName);
  REFLECTED_FIELD(std::vector<Level::LevelInformation>, allLevelInformation);
};

}  // namespace Mission

namespace catalog {
// Makes the records above readable from scene data; safe to call any number of times. Called
// by the holders' constructors, which the scene loader runs before it reads their fields: a
// registration from a static initialiser can be wiped by the engine's own later initialisation
// of the record-name table.
void RegisterStoryRecords();
}  // namespace catalog
