#pragma once
// The cross-promotion on the menu: one of the maker's other games, picked at random when the menu
// starts and whenever a screen carrying OnShowScreen is shown, with its icon on the main menu and
// exit screens and its link behind both icons. The pick is kept under HotGameAdNo.
#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/widgets.h"

namespace hotGameData {

struct HotGameInformation {
  REFLECTED_TYPE(HotGameInformation)
  REFLECTED_FIELD(engine::SpriteName, image);  // the promoted game's icon
  REFLECTED_FIELD(std::string, url);           // its link (configuration; only http and https links are opened)
};

void RegisterHotGameRecords();

}  // namespace hotGameData

class HotGames : public engine::Behaviour {
  REFLECTED_TYPE(HotGames)
 public:
  HotGames() { hotGameData::RegisterHotGameRecords(); }

  REFLECTED_FIELD(engine::Ref<engine::Image>, menuHotGameIcon);
  REFLECTED_FIELD(engine::Ref<engine::Image>, exitHotGameIcon);
  REFLECTED_FIELD(std::vector<hotGameData::HotGameInformation>, hotGames);  // at least one

  REFLECTED_METHOD(void, UpdateHotGame, ());    // pick and show a promoted game
  REFLECTED_METHOD(void, GoToHotGameLink, ());  // click handler of both icons

 protected:
  void OnFirstFrame() override;
};
