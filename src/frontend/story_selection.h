#pragma once
// The chosen story and its chosen level, as the profile holds them (LastStoryIndex and the
// story's LastLevelIndex entry), checked against the catalogue. A stored index outside it (a
// profile from larger content) is shown as story 0 and its level 0, with one log line; nothing
// is written until the player acts on the selection (Commit).
#include <cstdint>

#include "catalog/story_records.h"

namespace engine {
class Engine;
}

namespace frontend {

struct StorySelection {
  std::int32_t story = 0;
  std::int32_t level = 0;
  const Story::StoryInformation* storyInfo = nullptr;  // nullptr: no stories at all
  const Level::LevelInformation* levelInfo = nullptr;  // nullptr: the story has no levels
  bool fellBack = false;                               // the stored indices were outside the catalogue

  static StorySelection Read(engine::Engine& engine);
  // Writes the shown selection back when it was a fallback, so the profile says what is shown.
  void Commit(engine::Engine& engine) const;
};

}  // namespace frontend
