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
  REFLECTED_TYPE(Menu)
 public:
  // --- screens (which one is visible is held by nothing but their active flags)
  REFLECTED_FIELD(engine::ObjectHandle, menuScreen);
  REFLECTED_FIELD(engine::ObjectHandle, medalScreen);
  REFLECTED_FIELD(engine::ObjectHandle, scoreScreen);
  REFLECTED_FIELD(engine::ObjectHandle, inventoryScreen);
  REFLECTED_FIELD(engine::ObjectHandle, storyAndLevelScreen);
  REFLECTED_FIELD(engine::ObjectHandle, storeScreen);
  REFLECTED_FIELD(engine::ObjectHandle, settingScreen);
  REFLECTED_FIELD(engine::ObjectHandle, loadingScreen);
  REFLECTED_FIELD(engine::ObjectHandle, exitScreen);
  REFLECTED_FIELD(engine::ObjectHandle, popUpSuccessfulScreen);
  REFLECTED_FIELD(engine::ObjectHandle, popUpFaildScreen);
  // --- loading display
  REFLECTED_FIELD(engine::Ref<engine::Image>, loadingTopImage);
  REFLECTED_FIELD(engine::Ref<engine::Text>, loadingScreenProgress);
  // --- outside links (configuration; only http and https links are opened)
  REFLECTED_FIELD(std::string, storeWebAddress);   // the app store's site; RateUs and MoreGames add their paths
  REFLECTED_FIELD(std::string, developerId);       // the publisher's id on the store
  REFLECTED_FIELD(std::string, privacyPolicyUrl);  // the published privacy policy

  // --- navigation
  REFLECTED_METHOD(void, GoToMenuScreen, ());
  REFLECTED_METHOD(void, GoToMedalScreen, ());
  REFLECTED_METHOD(void, GoToScoreScreen, ());
  REFLECTED_METHOD(void, GoToInventoryScreen, ());
  REFLECTED_METHOD(void, GoToStoreScreen, ());
  REFLECTED_METHOD(void, GoToStoryAndLevelScreen, ());
  REFLECTED_METHOD(void, GoToSettingScreen, ());
  REFLECTED_METHOD(void, BackToMenuScreen, ());
  REFLECTED_METHOD(void, GoToExitScreen, ());
  REFLECTED_METHOD(void, _Yes_ExitGame, ());
  REFLECTED_METHOD(void, _No_ExitGame, ());
  // --- outside links
  REFLECTED_METHOD(void, RateUs, ());
  REFLECTED_METHOD(void, MoreGames, ());
  REFLECTED_METHOD(void, PrivacyPolicy, ());
  // --- adverts
  REFLECTED_METHOD(void, ShowMoreGameAds, ());
  REFLECTED_METHOD(void, ShowRewardedVideCash, ());
  REFLECTED_METHOD(void, ShowRewardedVideMedal, ());
  // --- settings
  REFLECTED_METHOD(void, SoundOnButtonClicked, ());
  REFLECTED_METHOD(void, SoundOffButtonClicked, ());
  REFLECTED_METHOD(void, MusicOnButtonClicked, ());
  REFLECTED_METHOD(void, MusicOffButtonClicked, ());
  REFLECTED_METHOD(void, AutoFireOnButtonClicked, ());
  REFLECTED_METHOD(void, AutoFireOffButtonClicked, ());
  REFLECTED_METHOD(void, GraphicHighButtonClicked, ());
  REFLECTED_METHOD(void, GraphicLowButtonClicked, ());
  REFLECTED_METHOD(void, AIMSensitivityButtonClicked, (float val));
  // The volume sliders (services/volume_levels.h): each stores its level and its switch, applies
  // the three volumes at once and redraws the settings.
  REFLECTED_METHOD(void, MusicVolumeSliderChanged, (float val));
  REFLECTED_METHOD(void, EffectsVolumeSliderChanged, (float val));
  REFLECTED_METHOD(void, InterfaceVolumeSliderChanged, (float val));
  // Stores GameData's difficulty `index` as the one played (a position the content lacks is
  // refused with a log line) and redraws the settings.
  REFLECTED_METHOD(void, DifficultyButtonClicked, (std::int32_t index));
  // Opens the consent question again over the settings (AdsManager::AskConsentAgain).
  REFLECTED_METHOD(void, AdChoicesButtonClicked, ());
  // --- purchase pop-ups
  REFLECTED_METHOD(void, GoToPopUpSuccessfulScreen, ());
  REFLECTED_METHOD(void, GoToPopUpFaildScreen, ());
  REFLECTED_METHOD(void, BackFromPopUpScreen, ());
  // --- inventory buttons, forwarded to GameInventory
  REFLECTED_METHOD(void, ItemBuyFromInventory, ());
  REFLECTED_METHOD(void, ItemUseFromInventory, ());
  REFLECTED_METHOD(void, NextInventoryWeapon, ());
  REFLECTED_METHOD(void, PreviousInventoryWeapon, ());
  // --- play
  REFLECTED_METHOD(void, GamePlayButtonClicked, ());
  REFLECTED_METHOD(engine::Sequence, LoadAsynchronously, (std::string sceneName));

  REFLECTED_METHOD(void, DisableAllScreen, ());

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
