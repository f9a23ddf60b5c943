/*
 * Answers lookups into the campaign lists through the checked catalogue helpers, which log a bad
 * index and return nullptr. The pointers returned point into this object's own vectors, so
 * changing those lists can leave them dangling.
 */
#include "catalog/game_data.h"

#include "catalog/catalogue_lookup.h"
#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"

namespace {
const auto kGameDataRegistration = engine::Register<GameData>("GameData");
}  // namespace

const Story::StoryInformation* GameData::getSelectedStoryInformation(std::int32_t _storyNo) const {
  return catalog::EntryAt(engine(), allStoryInformation, _storyNo, "allStoryInformation");
}

const Level::LevelInformation* GameData::getLevelInformation(std::int32_t storyIndex, std::int32_t levelIndex) const {
  return catalog::ChildEntryAt(engine(), allStoryInformation, storyIndex, "allStoryInformation",
                               &Story::StoryInformation::allLevelInformation, levelIndex, "allLevelInformation");
}

const Difficulty::DifficultyInformation* GameData::getChosenDifficulty() const {
  // Returning before the lookup keeps content without difficulties from logging a missing entry.
  if (allDifficultyInformation.empty()) return nullptr;
  // Normal stands in only for an absent choice; a stored index outside the list still yields
  // nullptr.
  const std::int32_t chosen = engine().Prefs().GetInt(StaticKey::Difficulty, Difficulty::kNormalDifficulty);
  return catalog::EntryAt(engine(), allDifficultyInformation, chosen, "allDifficultyInformation");
}
