/*
 * Creates the story buttons at the menu start and saves which story and level the player picks.
 * Story buttons get their handler here, while level rows reach LevelButtonClicked through a hook
 * placed in UpdateUI. Both handlers validate the clicked index, write it to the preferences and
 * then ask UpdateUI to draw from there.
 */
#include "frontend/game_story_and_level.h"

#include "catalog/game_data.h"
#include "frontend/list_index.h"
#include "frontend/number_format.h"
#include "frontend/story_selection.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "services/service_calls.h"

namespace {
const auto kGameStoryAndLevelRegistration = engine::Register<GameStoryAndLevel>("GameStoryAndLevel");
}  // namespace

void GameStoryAndLevel::OnFirstFrame() {
  UpdateUI* ui = UpdateUI::instance.get();
  // Only the registered instance sets the hook, so a duplicate component cannot take over the
  // level clicks. It is set before the first draw below.
  if (ui && IsRegisteredInstance())
    ui->levelButtonClicked.Set(SelfRef<engine::Behaviour>(), [this] { LevelButtonClicked(); });
  CreatGameStoryButton();
}

void GameStoryAndLevel::CreatGameStoryButton() {
  UpdateUI* ui = UpdateUI::instance.get();
  const GameData* data = GameData::instance.get();
  // Without the UI or the game data no button is made and the screen is not drawn.
  if (!ui || !data) return;
  const auto count = static_cast<std::int32_t>(data->allStoryInformation.size());
  for (std::int32_t a = 0; a < count; ++a) {
    const std::string name = frontend::FormatInt(a);
    engine::GameObject* copy = frontend::CopyTemplate(engine(), ui->storyRef, ui->storyContent, name);
    engine::GameObject* button = frontend::ChildNamed(copy, "StoryBtn");
    if (!button) continue;
    // StoryButtonClicked reads the story index back from this name.
    button->SetName(name);
    if (auto* click = button->Get<engine::Button>())
      click->AddListener([self = SelfRef<GameStoryAndLevel>()] {
        if (auto* owner = self.get()) owner->StoryButtonClicked();
      });
    frontend::SetChildText(button, "Text", data->allStoryInformation[static_cast<std::size_t>(a)].storyName);
  }
  // Drawn once after the loop, so every story button exists by then; it also runs when there are
  // no stories.
  ui->GameStoryAndLevleScreenUI();
}

// Saves the story alone; each story keeps its last level under its own key.
void GameStoryAndLevel::StoryButtonClicked() {
  services::PlayClick(engine());
  const GameData* data = GameData::instance.get();
  const auto story = frontend::SelectedListIndex(engine(), data ? data->allStoryInformation.size() : 0, "the story list");
  if (!story) return;
  engine().Prefs().SetInt(StaticKey::LastStoryIndex, *story);
  if (UpdateUI::instance) UpdateUI::instance->GameStoryAndLevleScreenUI();
}

void GameStoryAndLevel::LevelButtonClicked() {
  services::PlayClick(engine());
  // The rows on screen are those of the story shown, which is story 0 when the stored one is gone.
  const frontend::StorySelection shown = frontend::StorySelection::Read(engine());
  const std::size_t count = shown.storyInfo ? shown.storyInfo->allLevelInformation.size() : 0;
  const auto level = frontend::SelectedListIndex(engine(), count, "the level list");
  if (!level) return;
  // Saves the shown story along with the level, or the level would be stored for story 0 while the
  // profile still named a story that is gone.
  if (shown.fellBack) engine().Prefs().SetInt(StaticKey::LastStoryIndex, shown.story);
  engine().Prefs().SetInt(CompositeKey::LastLevelIndex(shown.story), *level);
  if (UpdateUI::instance) UpdateUI::instance->GameStoryAndLevleScreenUI();
}
