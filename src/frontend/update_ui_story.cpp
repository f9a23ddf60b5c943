// The story-and-level screen's renderer.
#include <string>

#include "catalog/game_data.h"
#include "frontend/number_format.h"
#include "frontend/story_selection.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"

namespace {

// Colours the first `earned` stars, limited to the children present: with three stars, -1 colours
// none, 2 the first two and 5 all three. The rest keep the template's colour, which works because
// each render makes new rows; on a reused row old stars would stay coloured.
void ShowStars(const engine::GameObject* stars, std::int32_t earned, engine::Color color) {
  if (!stars) return;
  const auto shown = std::min<std::size_t>(earned < 0 ? 0 : static_cast<std::size_t>(earned), stars->ChildCount());
  for (std::size_t k = 0; k < shown; ++k)
    if (auto* image = frontend::WidgetOn<engine::Image>(stars->Child(k))) image->color = color;
}

}  // namespace

void UpdateUI::GameStoryAndLevleScreenUI() {
  const frontend::StorySelection chosen = frontend::StorySelection::Read(engine());
  const auto& prefs = engine().Prefs();

  // The previous render's rows go (at the end of this frame; they read as gone at once).
  if (engine::GameObject* content = levelContent.get())
    for (const auto& row : content->children()) engine().Destroy(*row);

  const GameData* data = GameData::instance.get();
  const std::size_t storyCount = data ? data->allStoryInformation.size() : 0;
  for (std::size_t j = 0; j < storyCount; ++j) {
    const auto story = static_cast<std::int32_t>(j);
    const engine::GameObject* button =
        frontend::ChildNamed(storyContent ? storyContent->Child(j) : nullptr, frontend::FormatInt(story));
    auto* picture = frontend::WidgetOn<engine::Image>(button);
    if (story == chosen.story) {
      frontend::SetSprite(picture, storySelecedImage);
      // The large picture comes from the story, not from the chosen level. `data` needs no test
      // here, since without it the loop has no rounds.
      frontend::SetSprite(levelImage.get(), data->allStoryInformation[j].storyImage);
    } else {
      frontend::SetSprite(picture, storyNormalImage);
    }
  }
  // With no story there is nothing to list, and the code below dereferences storyInfo. The old
  // rows are already on their way out, so the list ends up empty.
  if (!chosen.storyInfo) {
    frontend::SetActive(levelPlayButton, false);
    return;
  }

  const std::int32_t completed = prefs.GetInt(CompositeKey::StoryLevelCompleted(chosen.story), 0);
  const auto& levels = chosen.storyInfo->allLevelInformation;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto level = static_cast<std::int32_t>(i);
    const std::string name = frontend::FormatInt(level);
    engine::GameObject* row = frontend::CopyTemplate(engine(), levelRef, levelContent, name);
    // CopyTemplate gives null when the template or container is unset; ChildNamed passes that on,
    // and the test below skips the level.
    engine::GameObject* button = frontend::ChildNamed(row, "Level");
    if (!button) continue;
    // The button takes the level's index as its name, so it can no longer be found as "Level"
    // after this.
    button->SetName(name);
    if (auto* click = button->Get<engine::Button>())
      click->AddListener([self = SelfRef<UpdateUI>()] {
        if (auto* ui = self.get()) ui->levelButtonClicked();
      });
    frontend::SetChildText(button, "LevelTitle", " Level - " + levels[i].levelTitle);
    frontend::SetChildText(button, "LevelDescription", levels[i].levelDescription);
    // The stored number is the highest open index: with 3, levels 0 to 3 are open and 4 is locked.
    // A missing entry reads as 0, which opens the first level.
    const bool unlocked = level <= completed;
    frontend::SetActive(frontend::ChildNamed(button, "LockIcon"), !unlocked);
    engine::GameObject* stars = frontend::ChildNamed(button, "Stars");
    frontend::SetActive(stars, unlocked);
    if (unlocked) ShowStars(stars, prefs.GetInt(CompositeKey::StoryLevelStars(chosen.story, level), 0), starColor);
  }

  if (chosen.levelInfo) {
    // The 10 is fixed text, whatever the story's level count: title "3" shows as "3 / 10".
    frontend::SetText(levelName, chosen.levelInfo->levelTitle + " / 10");
    frontend::SetText(levelDescription, chosen.levelInfo->levelDescription);
  }
  // Play is offered only for an unlocked level (and never for a story without levels); a locked
  // one says so in its place, with its lock, rather than by a missing button alone.
  const bool playable = chosen.levelInfo != nullptr && chosen.level <= completed;
  // The test matches the rows' unlock rule, so the button agrees with the lock icons. With a level
  // chosen, exactly one of button and notice is shown; without one, neither is.
  frontend::SetActive(levelPlayButton, playable);
  frontend::SetActive(levelLockedNotice, chosen.levelInfo != nullptr && !playable);
}
