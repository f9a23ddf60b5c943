/*
 * Turns the profile's stored story and level indices into catalogue entries to show, and hands the
 * shown pair back for storing through the same kStoryPlace it was read with.
 */
#include "frontend/story_selection.h"

#include "catalog/game_data.h"
#include "frontend/stored_selection.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend {

namespace {
const StoredSelectionPlace kStoryPlace{StaticKey::LastStoryIndex, &CompositeKey::LastLevelIndex,
                                       "story", "stories", "level", "levels"};
}  // namespace

StorySelection StorySelection::Read(engine::Engine& engine) {
  const GameData* data = GameData::instance.get();
  // Without a catalogue the defaults stand: indices 0, null infos, and fellBack false, so Commit
  // reports no fallback.
  if (!data) return {};
  const auto choice = ReadCatalogueChoice(engine, kStoryPlace, data->allStoryInformation,
                                          &Story::StoryInformation::allLevelInformation);
  return {choice.at.entry, choice.at.child, choice.entryInfo, choice.childInfo, choice.at.fellBack};
}

void StorySelection::Commit(engine::Engine& engine) const {
  CommitStoredSelection(engine, kStoryPlace, {story, level, fellBack});
}

}  // namespace frontend
