/*
 * Sets the label from the stored preferences on enabling and after each press, so the text follows
 * what TutorialDue reports, not the press.
 */
#include "frontend/tutorial_replay.h"

#include "platform/engine/engine.h"
#include "profile/tutorial_seen.h"

namespace {
const auto kTutorialReplay = engine::Register<TutorialReplay>("TutorialReplay");
}

void TutorialReplay::OnEnable() { ShowLabel(); }

void TutorialReplay::AskAgain() {
  AskForTutorialAgain(engine().Prefs());
  ShowLabel();
}

void TutorialReplay::ShowLabel() {
  if (engine::Text* text = label.get()) text->text = TutorialDue(engine().Prefs()) ? dueText : offerText;
}
