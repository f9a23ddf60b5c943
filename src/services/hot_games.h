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
  engine::SpriteName image;  // the promoted game's icon
  std::string url;           // its link (configuration; only http and https links are opened)
};

void RegisterHotGameRecords();

}  // namespace hotGameData

class HotGames : public engine::Behaviour {
 public:
  HotGames() { hotGameData::RegisterHotGameRecords(); }

  engine::Ref<engine::Image> menuHotGameIcon;
  engine::Ref<engine::Image> exitHotGameIcon;
  std::vector<hotGameData::HotGameInformation> hotGames;  // at least one

  void UpdateHotGame();    // pick and show a promoted game
  void GoToHotGameLink();  // click handler of both icons

 protected:
  void OnFirstFrame() override;
};
