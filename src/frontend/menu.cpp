/*
 * Moves the player between the menu scene's screens and turns button presses into stored settings,
 * service calls and inventory operations. Handlers for ordinary screens go through SwitchTo, while
 * the exit question, the loading screen and the purchase pop-ups set active flags themselves.
 * Settings are kept in the prefs: a handler writes them, ApplyStoredLevels reads the volumes back
 * onto the sound kit, and an UpdateUI renderer redraws. The UI, the inventory and the game data
 * are reached through instance handles that may be empty, so each use checks first. Play stores
 * the choice and then runs the scene load as a sequence.
 */
#include "frontend/menu.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "catalog/catalogue_lookup.h"
#include "catalog/game_data.h"
#include "frontend/game_inventory.h"
#include "frontend/story_selection.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/engine/load_routine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sound/sound_kit.h"
#include "profile/static_key.h"
#include "services/service_calls.h"
#include "services/volume_levels.h"
#include "services/web_link.h"

namespace {

const auto kMenuRegistration = engine::Register<Menu>("Menu");

// Looks the UI up at each call and does nothing when there is none, so navigation and settings
// keep working without a renderer.
void Render(void (UpdateUI::*render)()) {
  if (UpdateUI* ui = UpdateUI::instance.get()) (ui->*render)();
}

// The click is outside the null check, so a press is heard even when there is no inventory to act
// on it.
void ForwardToInventory(engine::Engine& engine, void (GameInventory::*operation)()) {
  services::PlayClick(engine);
  if (GameInventory* inventory = GameInventory::instance.get()) (inventory->*operation)();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start and the back key

void Menu::OnFirstFrame() {
  if (GameInventory* inventory = GameInventory::instance.get()) {
    // Both lambdas capture a plain this and are valid only while this Menu lives; self is handed
    // over with them as a reference to that owner. Without an inventory the pop-ups are simply not
    // wired.
    const auto self = SelfRef<engine::Behaviour>();
    inventory->purchasePopUps.successful.Set(self, [this] { GoToPopUpSuccessfulScreen(); });
    inventory->purchasePopUps.failed.Set(self, [this] { GoToPopUpFaildScreen(); });
  }
  // Volumes go on before the music starts, so its first notes are already at the stored level. The
  // menu is opened through GoToMenuScreen rather than BackToMenuScreen because no button was
  // pressed and no click should sound.
  services::ApplyStoredVolumes(engine());
  GoToMenuScreen();
  services::StartBackgroundMusicIfSilent(engine());
  services::ShowBanner(engine());
}

void Menu::OnFrame() {
  // The back key asks the exit question only from the main menu. GoToExitScreen hides that menu,
  // so pressing the key again while the question is open does nothing here.
  const engine::GameObject* menu = menuScreen.get();
  if (menu && menu->activeSelf() && engine().BackKeyDown()) GoToExitScreen();
}

// ---------------------------------------------------------------------------------------------
// Screens

void Menu::DisableAllScreen() {
  // The pop-ups are in the list too, so a screen change also closes one left open. A new screen
  // has to be added here, or it stays visible together with the next one shown.
  for (const engine::ObjectHandle* screen :
       {&menuScreen, &medalScreen, &scoreScreen, &inventoryScreen, &storyAndLevelScreen, &storeScreen, &settingScreen,
        &loadingScreen, &exitScreen, &popUpSuccessfulScreen, &popUpFaildScreen})
    frontend::SetActive(*screen, false);
}

// Plays no click itself; the button handlers do that, which lets the first frame use the same path
// silently. The target is hidden with the rest and then shown, so going to the screen already open
// turns it off and on again.
void Menu::SwitchTo(const engine::ObjectHandle& screen, void (UpdateUI::*render)(), std::string_view eventName) {
  Render(render);  // filled before it becomes visible
  DisableAllScreen();
  frontend::SetActive(screen, true);
  services::LogEvent(engine(), eventName);
}

void Menu::GoToMenuScreen() { SwitchTo(menuScreen, &UpdateUI::GameMenuScreenUI, "Menu_Screen"); }

void Menu::GoToMedalScreen() {
  services::PlayClick(engine());
  SwitchTo(medalScreen, &UpdateUI::GameQuestScreenUI, "Medal_Screen");
}

void Menu::GoToScoreScreen() {
  services::PlayClick(engine());
  SwitchTo(scoreScreen, &UpdateUI::GameScoreScreenUI, "Score_Screen");
}

void Menu::GoToInventoryScreen() {
  services::PlayClick(engine());
  SwitchTo(inventoryScreen, &UpdateUI::GameInventoryScreenUI, "Inventory_Screen");
}

void Menu::GoToStoreScreen() {
  services::PlayClick(engine());
  SwitchTo(storeScreen, &UpdateUI::GameStoreScreenUI, "Store_Screen");
}

void Menu::GoToStoryAndLevelScreen() {
  services::PlayClick(engine());
  SwitchTo(storyAndLevelScreen, &UpdateUI::GameStoryAndLevleScreenUI, "StoryAndLevel_Screen");
}

void Menu::GoToSettingScreen() {
  services::PlayClick(engine());
  SwitchTo(settingScreen, &UpdateUI::GameSettingScreenUI, "Setting_Screen");
}

void Menu::BackToMenuScreen() {
  services::PlayClick(engine());
  GoToMenuScreen();
}

void Menu::GoToExitScreen() {
  // Reached from the back key as well as from a button. It bypasses SwitchTo because no renderer
  // fills this screen, so the hiding, showing and event are spelled out here.
  services::ShowRewardedVideo(engine(), services::MenuVideo::NoReward);
  services::PlayClick(engine());
  DisableAllScreen();
  frontend::SetActive(exitScreen, true);
  services::LogEvent(engine(), "Exit_Screen");
}

void Menu::_Yes_ExitGame() {
  services::PlayClick(engine());
  engine().Quit();
}

void Menu::_No_ExitGame() {
  services::PlayClick(engine());
  // Does not go through SwitchTo: the menu comes back as it was last filled, and no further
  // Menu_Screen event is logged for a cancelled exit.
  DisableAllScreen();
  frontend::SetActive(menuScreen, true);
}

// ---------------------------------------------------------------------------------------------
// Outside links

void Menu::RateUs() {
  services::PlayClick(engine());
  // The address is built once and used for both the link and the event, so the log names what was
  // requested. No result of opening it is consulted: the event records the press.
  const std::string url = services::WithQuery(storeWebAddress, "/store/apps/details", "id", engine().ApplicationId());
  services::OpenWebLink(engine(), url);
  services::LogEvent(engine(), "RateUs", {{"url", url}});
}

void Menu::MoreGames() {
  services::PlayClick(engine());
  const std::string url = services::WithQuery(storeWebAddress, "/store/apps/developer", "id", developerId);
  services::OpenWebLink(engine(), url);
  services::LogEvent(engine(), "MoreGames", {{"url", url}});
}

void Menu::PrivacyPolicy() {
  services::PlayClick(engine());
  services::OpenWebLink(engine(), privacyPolicyUrl);
  services::LogEvent(engine(), "PrivacyPolicy", {{"url", privacyPolicyUrl}});
}

// ---------------------------------------------------------------------------------------------
// Adverts

void Menu::ShowMoreGameAds() { services::ShowInterstitial(engine(), AdPlacement::MenuMoreGames); }

void Menu::ShowRewardedVideCash() {
  services::PlayClick(engine());
  // The amount is passed along with the kind of video, here 25; nothing is credited in this
  // handler.
  services::ShowRewardedVideo(engine(), services::MenuVideo::Cash, kCashVideoAmount);
}

void Menu::ShowRewardedVideMedal() {
  services::PlayClick(engine());
  services::ShowRewardedVideo(engine(), services::MenuVideo::Medal, kMedalVideoAmount);
}

// ---------------------------------------------------------------------------------------------
// Settings: the click plays before the volume changes, so switching sound on is silent.

void Menu::SetSound(bool on) {
  services::PlayClick(engine());
  const float volume = on ? 1.0f : 0.0f;
  auto& prefs = engine().Prefs();
  // The switch and both volume keys are written together so that they agree: on stores 1, 1.0 and
  // 1.0, off stores zeros. A level held under those keys is overwritten, so 0.4 switched off and
  // on again ends at 1.0.
  prefs.SetInt(StaticKey::SoundOnOff, on ? 1 : 0);
  prefs.SetFloat(StaticKey::GlobalSoundsVolume, volume);
  prefs.SetFloat(StaticKey::GlobalUISoundsVolume, volume);
  ApplyStoredLevels();
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::SetMusic(bool on) {
  services::PlayClick(engine());
  // Same pairing as for sound, with one volume key: the switch and the level must change together,
  // and both before ApplyStoredLevels reads the prefs.
  engine().Prefs().SetInt(StaticKey::MusicOnOff, on ? 1 : 0);
  engine().Prefs().SetFloat(StaticKey::GlobalMusicVolume, on ? 1.0f : 0.0f);
  ApplyStoredLevels();
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::ApplyStoredLevels() {
  // Takes its levels from the prefs and not from the caller, so a handler must store first; called
  // earlier, it would apply the old volumes. Without a sound kit the stored values remain for a
  // later start.
  if (auto* kit = engine().services().Get<sound::SoundKit>()) ApplyVolumeLevels(*kit, StoredVolumeLevels(engine().Prefs()));
}

// For switches that need only storing: nothing is applied to a running service here, unlike the
// volumes. The redraw comes last so that the screen is filled after the new value is in the prefs.
void Menu::StoreSetting(std::string_view key, int value) {
  services::PlayClick(engine());
  engine().Prefs().SetInt(key, value);
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::SoundOnButtonClicked() { SetSound(true); }
void Menu::SoundOffButtonClicked() { SetSound(false); }
void Menu::MusicOnButtonClicked() { SetMusic(true); }
void Menu::MusicOffButtonClicked() { SetMusic(false); }
void Menu::AutoFireOnButtonClicked() { StoreSetting(StaticKey::AutoFireOnOff, 1); }
void Menu::AutoFireOffButtonClicked() { StoreSetting(StaticKey::AutoFireOnOff, 0); }
void Menu::GraphicHighButtonClicked() { StoreSetting(StaticKey::GraphicHighLow, 1); }
void Menu::GraphicLowButtonClicked() { StoreSetting(StaticKey::GraphicHighLow, 0); }

// The volume sliders, like the sensitivity slider, play no click: a drag would be a stream of them.
void Menu::MusicVolumeSliderChanged(float val) {
  StoreMusicLevel(engine().Prefs(), val);
  ApplyStoredLevels();
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::EffectsVolumeSliderChanged(float val) {
  StoreEffectsLevel(engine().Prefs(), val);
  ApplyStoredLevels();
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::InterfaceVolumeSliderChanged(float val) {
  StoreInterfaceLevel(engine().Prefs(), val);
  ApplyStoredLevels();
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::DifficultyButtonClicked(std::int32_t index) {
  services::PlayClick(engine());
  const GameData* data = GameData::instance.get();
  // The index is stored only when the game data has such an entry, so a miswired button cannot
  // leave the prefs pointing outside the list. The redraw happens either way and shows the
  // difficulty still in force.
  if (data && catalog::EntryAt(engine(), data->allDifficultyInformation, index, "allDifficultyInformation"))
    engine().Prefs().SetInt(StaticKey::Difficulty, index);
  Render(&UpdateUI::GameSettingScreenUI);
}

void Menu::AdChoicesButtonClicked() {
  services::PlayClick(engine());
  services::AskConsentAgain(engine());
}

void Menu::AIMSensitivityButtonClicked(float val) {
  // Written so that NaN lands on the lower bound too.
  if (!(val >= kMinAimSensitivity)) val = kMinAimSensitivity;
  // With the bounds at 0.1 and 0.9, a slider value of 0.05 is stored as 0.1 and 1.0 as 0.9. The
  // clamp precedes the write, so this handler never stores a value out of range.
  if (val > kMaxAimSensitivity) val = kMaxAimSensitivity;
  engine().Prefs().SetFloat(StaticKey::AIMSensitivity, val);
  Render(&UpdateUI::GameSettingScreenUI);
}

// ---------------------------------------------------------------------------------------------
// Purchase pop-ups, over the current screen

void Menu::GoToPopUpSuccessfulScreen() {
  // No DisableAllScreen here, so the screen underneath stays active. The inventory and the store
  // are both refilled, so whichever of them lies below shows the state after the purchase.
  frontend::SetActive(popUpSuccessfulScreen, true);
  Render(&UpdateUI::GameInventoryScreenUI);
  Render(&UpdateUI::GameStoreScreenUI);
}

void Menu::GoToPopUpFaildScreen() {
  frontend::SetActive(popUpFaildScreen, true);
  Render(&UpdateUI::GameInventoryScreenUI);
  Render(&UpdateUI::GameStoreScreenUI);
}

void Menu::BackFromPopUpScreen() {
  services::PlayClick(engine());
  // One handler serves both pop-ups, so it closes both without asking which was open. The screen
  // below was not hidden and needs no restoring.
  frontend::SetActive(popUpSuccessfulScreen, false);
  frontend::SetActive(popUpFaildScreen, false);
}

// ---------------------------------------------------------------------------------------------
// Inventory buttons

void Menu::ItemBuyFromInventory() { ForwardToInventory(engine(), &GameInventory::ItemBuyFromInventory); }
void Menu::ItemUseFromInventory() { ForwardToInventory(engine(), &GameInventory::ItemUseFromInventory); }
void Menu::NextInventoryWeapon() { ForwardToInventory(engine(), &GameInventory::NextInventoryWeapon); }
void Menu::PreviousInventoryWeapon() { ForwardToInventory(engine(), &GameInventory::PreviousInventoryWeapon); }

// ---------------------------------------------------------------------------------------------
// Play

void Menu::GamePlayButtonClicked() {
  // The selection is read once and this copy is used to the end, so the level checked, committed
  // and loaded is the same. Using storyInfo below relies on a level being present only together
  // with its story.
  const frontend::StorySelection chosen = frontend::StorySelection::Read(engine());
  if (!chosen.levelInfo) {
    // Not offered by the screen (the button is hidden); a stray call must not strand the player
    // on the loading screen.
    engine().Log("There is no level to play");
    return;
  }
  services::ShowInterstitial(engine(), AdPlacement::MenuPlay);
  services::PlayClick(engine());
  DisableAllScreen();
  frontend::SetActive(loadingScreen, true);
  // The level reads the selection back, so the one shown is the one stored.
  chosen.Commit(engine());
  // The choice counts levels from 0 but this key counts from 1: the first level, 0, is stored as
  // 1. It is written before the load starts, so the value is in place when the new scene runs.
  engine().Prefs().SetInt(StaticKey::LevelToPlay, chosen.level + 1);
  StartSequence(LoadAsynchronously(chosen.storyInfo->storySceneName));
}

// Takes the name by value and moves it on, so the load does not depend on the click handler's
// selection, which is gone once that handler returns.
engine::Sequence Menu::LoadAsynchronously(std::string sceneName) {
  return engine::LoadWithProgress(engine(), std::move(sceneName), loadingTopImage, loadingScreenProgress);
}
