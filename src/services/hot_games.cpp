/*
 * Picks a random entry of the promotion list, stores its index in the preferences and shows its
 * image on both icons. The click handler reads the same stored index back, so the link opened
 * belongs to the game last picked.
 */
#include "services/hot_games.h"

#include <nlohmann/json.hpp>

#include "catalog/catalogue_lookup.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"
#include "services/service_calls.h"
#include "services/web_link.h"

namespace hotGameData {

// Each HotGames constructor calls this, but the local static runs the registration once per
// process.
void RegisterHotGameRecords() {
  static const bool registered = [] {
    engine::RegisterRecord<HotGameInformation>("HotGameInformation");
    return true;
  }();
  (void)registered;
}

}  // namespace hotGameData

namespace {

const auto kHotGamesRegistration = engine::Register<HotGames>("HotGames");

// The scene's promotion list: the first HotGames found by type, this one when none runs yet.
const HotGames& SceneHotGames(const HotGames& self) {
  const HotGames* found = self.engine().FindBehaviour<HotGames>();
  return found ? *found : self;
}

// The stored index is looked up again on every call, and callers must handle a null result.
const hotGameData::HotGameInformation* StoredGame(const HotGames& self) {
  const auto& list = SceneHotGames(self).hotGames;
  return catalog::EntryAt(self.engine(), list, self.engine().Prefs().GetInt(StaticKey::HotGameAdNo, 0), "hotGames");
}

}  // namespace

void HotGames::OnFirstFrame() { UpdateHotGame(); }

void HotGames::UpdateHotGame() {
  const auto count = static_cast<int>(hotGames.size());
  if (count == 0) {
    engine().Log("HotGames has no promoted games");
    return;
  }
  // Must be stored before the icons are set, because StoredGame reads the index back from the
  // preferences.
  engine().Prefs().SetInt(StaticKey::HotGameAdNo, engine().RandomRange(0, count));
  if (const auto* game = StoredGame(*this); game && menuHotGameIcon) menuHotGameIcon->sprite = game->image;
  if (const auto* game = StoredGame(*this); game && exitHotGameIcon) exitHotGameIcon->sprite = game->image;
}

void HotGames::GoToHotGameLink() {
  analytics::EventParams params = {{"game", engine().Prefs().GetInt(StaticKey::HotGameAdNo, 0)}};
  if (const auto* game = StoredGame(*this)) {
    services::OpenWebLink(engine(), game->url);
    // The url joins the event only when an entry was found; the event itself is sent in either
    // case.
    params["url"] = game->url;
  }
  services::LogEvent(engine(), "Hot_Game_Link_Clicked", params);
}
