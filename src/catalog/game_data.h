#pragma once
// Holds the campaign for every scene: the stories in menu order, each with its levels.
#include <cstdint>
#include <vector>

#include "catalog/difficulty_records.h"
#include "catalog/story_records.h"
#include "profile/single_instance.h"

class GameData : public PersistentSingleInstance<GameData> {
  REFLECTED_TYPE(GameData)
 public:
  GameData() {
    catalog::RegisterStoryRecords();
    catalog::RegisterDifficultyRecords();
  }

  REFLECTED_FIELD(std::vector<Story::StoryInformation>, allStoryInformation);  // a story's position is its story index S
  // The settings screen's choices, in button order; the profile's Difficulty is a position here.
  REFLECTED_FIELD(std::vector<Difficulty::DifficultyInformation>, allDifficultyInformation);

  // Story `_storyNo`, or nullptr (with a log line) when there is no such story.
  const Story::StoryInformation* getSelectedStoryInformation(std::int32_t _storyNo) const;
  // Level `levelIndex` of story `storyIndex`, or nullptr (with a log line) when either is out of range.
  const Level::LevelInformation* getLevelInformation(std::int32_t storyIndex, std::int32_t levelIndex) const;
  // The difficulty stored in the profile (Normal when none is), or nullptr when the content
  // offers none, or (with a log line) when the stored one is not in the list.
  const Difficulty::DifficultyInformation* getChosenDifficulty() const;
};
