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
  std::string levelNo;           // as authored; not read
  std::string levelTitle;        // heads-up text and level list
  std::string levelDescription;  // level list and panel
  engine::SpriteName levelSprite;
  levelType questType = levelType::KillEnemy;
  std::int32_t PrimaryWeaponAmo = 0;    // reserve ammunition of the equipped primary weapon
  std::int32_t SecondaryWeaponAmo = 0;  // reserve ammunition of the equipped secondary weapon
  std::int32_t GrenadeAmo = 0;          // only tested for zero: 0 means no grenades in this level
  float timeToCompleteLevel = 0;        // time limit in seconds
  std::int32_t levelCashReward = 0;     // base cash of the win bonus
  std::int32_t levelMedalReward = 0;    // medals paid for a win
};

}  // namespace Level

namespace Story {

struct StoryInformation {
  std::string storyNo;         // as authored; not read
  std::string storyName;       // the story's button
  std::string storySceneName;  // the scene the play button loads
  engine::SpriteName storyImage;
  std::vector<Level::LevelInformation> allLevelInformation;  // in play order
};

}  // namespace Story

namespace Mission {

// Declared beside the story record; nothing creates or reads one.
struct MissionInformation {
  std::string missionNo;
  std::string missionName;
  std::vector<Level::LevelInformation> allLevelInformation;
};

}  // namespace Mission

namespace catalog {
// Makes the records above readable from scene data; safe to call any number of times. Called
// by the holders' constructors, which the scene loader runs before it reads their fields: a
// registration from a static initialiser can be wiped by the engine's own later initialisation
// of the record-name table.
void RegisterStoryRecords();
}  // namespace catalog
