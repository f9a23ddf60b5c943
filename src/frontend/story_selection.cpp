#include "frontend/story_selection.h"

#include <string>

#include "catalog/game_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend {

StorySelection StorySelection::Read(engine::Engine& engine) {
  StorySelection selection;
  const GameData* data = GameData::instance.get();
  if (!data || data->allStoryInformation.empty()) return selection;
  const auto& prefs = engine.Prefs();
  const auto& stories = data->allStoryInformation;

  const std::int32_t storedStory = prefs.GetInt(StaticKey::LastStoryIndex, 0);
  if (storedStory >= 0 && static_cast<std::size_t>(storedStory) < stories.size()) {
    selection.story = storedStory;
  } else {
    engine.Log("Stored story " + std::to_string(storedStory) + " is not in the catalogue (" +
               std::to_string(stories.size()) + " stories); showing story 0, level 0");
    selection.fellBack = true;
  }
  selection.storyInfo = &stories[static_cast<std::size_t>(selection.story)];

  const auto& levels = selection.storyInfo->allLevelInformation;
  if (!selection.fellBack) {
    const std::int32_t storedLevel = prefs.GetInt(CompositeKey::LastLevelIndex(selection.story), 0);
    if (storedLevel >= 0 && static_cast<std::size_t>(storedLevel) < levels.size()) {
      selection.level = storedLevel;
    } else if (!levels.empty() || storedLevel != 0) {
      engine.Log("Stored level " + std::to_string(storedLevel) + " of story " + std::to_string(selection.story) +
                 " is not in the catalogue (" + std::to_string(levels.size()) + " levels); showing level 0");
      selection.fellBack = true;
    }
  }
  if (!levels.empty()) selection.levelInfo = &levels[static_cast<std::size_t>(selection.level)];
  return selection;
}

void StorySelection::Commit(engine::Engine& engine) const {
  if (!fellBack) return;
  engine.Prefs().SetInt(StaticKey::LastStoryIndex, story);
  engine.Prefs().SetInt(CompositeKey::LastLevelIndex(story), level);
}

}  // namespace frontend
