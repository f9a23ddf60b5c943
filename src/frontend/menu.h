#pragma once
// The menu scene's navigator, on the object named "Menu": every screen change hides all screens,
// has the screen's renderer fill it and shows it, so exactly one full screen is visible (the two
// purchase pop-ups sit on top). Also the back key, the exit question, the outside links, the
// advert buttons, the settings, the inventory buttons and the Play button.
#include <string>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/engine/widgets.h"

class UpdateUI;

class Menu : public engine::Behaviour {
 public:
  // --- screens (which one is visible is held by nothing but their active flags)
  engine::ObjectHandle menuScreen;
  engine::ObjectHandle medalScreen;
  engine::ObjectHandle scoreScreen;
  engine::ObjectHandle inventoryScreen;
  engine::ObjectHandle storyAndLevelScreen;
  engine::ObjectHandle storeScreen;
  engine::ObjectHandle settingScreen;
  engine::ObjectHandle loadingScreen;
  engine::ObjectHandle exitScreen;
  engine::ObjectHandle popUpSuccessfulScreen;
  engine::ObjectHandle popUpFaildScreen;
  // --- loading display
  engine::Ref<engine::Image> loadingTopImage;
  engine::Ref<engine::Text> loadingScreenProgress;
  // --- outside links (configuration; only http and https links are opened)
  std::string storeWebAddress;   // the app store's site; RateUs and MoreGames add their paths
  std::string developerId;       // the publisher's id on the store
  std::string privacyPolicyUrl;  // the published privacy policy

  // --- navigation
  void GoToMenuScreen();
  void GoToMedalScreen();
  void GoToScoreScreen();
  void GoToInventoryScreen();
  void GoToStoreScreen();
  void GoToStoryAndLevelScreen();
  void GoToSettingScreen();
  void BackToMenuScreen();
  void GoToExitScreen();
  void _Yes_ExitGame();
  void _No_ExitGame();
  // --- outside links
  void RateUs();
  void MoreGames();
  void PrivacyPolicy();
  // --- adverts
  void ShowMoreGameAds();
  void ShowRewardedVideCash();
  void ShowRewardedVideMedal();
  // --- settings
  void SoundOnButtonClicked();
  void SoundOffButtonClicked();
  void MusicOnButtonClicked();
  void MusicOffButtonClicked();
  void AutoFireOnButtonClicked();
  void AutoFireOffButtonClicked();
  void GraphicHighButtonClicked();
  void GraphicLowButtonClicked();
  void AIMSensitivityButtonClicked(float val);
  // The volume sliders (services/volume_levels.h): each stores its level and its switch, applies
  // the three volumes at once and redraws the settings.
  void MusicVolumeSliderChanged(float val);
  void EffectsVolumeSliderChanged(float val);
  void InterfaceVolumeSliderChanged(float val);
  // Stores GameData's difficulty `index` as the one played (a position the content lacks is
  // refused with a log line) and redraws the settings.
  void DifficultyButtonClicked(std::int32_t index);
  // Opens the consent question again over the settings (AdsManager::AskConsentAgain).
  void AdChoicesButtonClicked();
  // --- purchase pop-ups
  void GoToPopUpSuccessfulScreen();
  void GoToPopUpFaildScreen();
  void BackFromPopUpScreen();
  // --- inventory buttons, forwarded to GameInventory
  void ItemBuyFromInventory();
  void ItemUseFromInventory();
  void NextInventoryWeapon();
  void PreviousInventoryWeapon();
  // --- play
  void GamePlayButtonClicked();
  engine::Sequence LoadAsynchronously(std::string sceneName);

  void DisableAllScreen();

  static constexpr float kMinAimSensitivity = 0.1f;
  static constexpr float kMaxAimSensitivity = 0.9f;
  static constexpr int kCashVideoAmount = 25;
  static constexpr int kMedalVideoAmount = 3;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // Click, renderer, hide all, show, event: the sequence the screen buttons share.
  void SwitchTo(const engine::ObjectHandle& screen, void (UpdateUI::*render)(), std::string_view eventName);
  void SetSound(bool on);
  void SetMusic(bool on);
  void StoreSetting(std::string_view key, int value);
  // The stored volumes onto the sound kit, as they are heard from now on.
  void ApplyStoredLevels();
};
