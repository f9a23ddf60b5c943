#pragma once
// The story-and-level screen's buttons: one button per story, built when the menu scene starts,
// and the click handlers of story and level buttons. The selection lives only in the profile
// (LastStoryIndex, the story's LastLevelIndex entry); UpdateUI.GameStoryAndLevleScreenUI draws it,
// and its level rows run the click handler this hands it at the start.
#include "profile/single_instance.h"

class GameStoryAndLevel : public SceneSingleInstance<GameStoryAndLevel> {
  REFLECTED_TYPE(GameStoryAndLevel)
 public:
  REFLECTED_METHOD(void, StoryButtonClicked, ());
  REFLECTED_METHOD(void, LevelButtonClicked, ());

 protected:
  void OnFirstFrame() override;

 private:
  void CreatGameStoryButton();
};
