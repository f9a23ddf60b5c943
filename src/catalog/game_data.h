#pragma once
// Holds the campaign for every scene: the stories in menu order, each with its levels.
#include <cstdint>
#include <vector>

#include "catalog/story_records.h"
#include "profile/single_instance.h"

class GameData : public PersistentSingleInstance<GameData> {
  REFLECTED_TYPE(GameData)
 public:
  GameData() { catalog::RegisterStoryRecords(); }

  REFLECTED_FIELD(std::vector<Story::StoryInformation>, allStoryInformation);  // a story's position is its story index S

  // Story `_storyNo`, or nullptr (with a log line) when there is no such story.
  const Story::StoryInformation* getSelectedStoryInformation(std::int32_t _storyNo) const;
  // Level `levelIndex` of story `storyIndex`, or nullptr (with a log line) when either is out of range.
  const Level::LevelInformation* getLevelInformation(std::int32_t storyIndex, std::int32_t levelIndex) const;
};
