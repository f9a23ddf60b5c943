#include "frontend/on_show_screen.h"

#include "platform/engine/engine.h"
#include "services/hot_games.h"

namespace {
const auto kOnShowScreenRegistration = engine::Register<OnShowScreen>("OnShowScreen");
}  // namespace

void OnShowScreen::OnEnable() {
  // A HotGames object that has not started yet (later in the scene) picks at its own start.
  if (HotGames* promotion = engine().FindBehaviour<HotGames>()) promotion->UpdateHotGame();
}
