#pragma once
// The menu scene's widget references and one renderer per screen. A renderer reads the profile
// (and the quest logic) each time it runs and overwrites what its screen shows; it keeps nothing.
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/owned_hook.h"
#include "platform/engine/reflection.h"
#include "platform/engine/sequence.h"
#include "platform/engine/widgets.h"
#include "profile/single_instance.h"

class UpdateUI : public SceneSingleInstance<UpdateUI> {
 public:
  // --- main menu header
  engine::Ref<engine::Text> menuMedalText;
  engine::Ref<engine::Text> menuCashText;
  engine::Ref<engine::Text> menuStarsText;  // stars out of 105
  engine::ObjectHandle menuClaimReward;     // badge while quest rewards wait (shown and hidden by GameQuests)
  engine::Ref<engine::Text> menuClaimRewardText;

  // --- score screen
  engine::Ref<engine::Text> scoreMedalText;
  engine::Ref<engine::Text> scoreCashText;
  engine::Ref<engine::Text> scoreTotalKillsText;
  engine::Ref<engine::Text> scoreTotalHeadShotsText;
  engine::Ref<engine::Text> scoreOverallAccuracyText;
  engine::Ref<engine::Text> scoreLongestShotDistanceText;
  engine::Ref<engine::Text> scoreTotalTimePlayedText;
  engine::Ref<engine::Text> scoreTotalMedalsText;

  // --- quest screen
  engine::ObjectHandle questContent;  // child i is the row of quest i (built by GameQuests)
  engine::ObjectHandle questRef;      // template row
  engine::Ref<engine::Text> questMedalText;
  engine::Ref<engine::Text> questCashText;

  // --- store screen
  engine::Ref<engine::Text> storeMedalText;
  engine::Ref<engine::Text> storeCashText;
  engine::ObjectHandle storeContent;  // child T is the tab of store T (built by GameInventory)
  engine::ObjectHandle storeBtnRef;   // template tab

  // --- settings screen
  engine::Ref<engine::Button> soundOn;
  engine::Ref<engine::Button> soundOff;
  engine::Ref<engine::Button> musicOn;
  engine::Ref<engine::Button> musicOff;
  engine::Ref<engine::Button> graphicHigh;
  engine::Ref<engine::Button> graphicLow;
  engine::Ref<engine::Button> autoFireOn;
  engine::Ref<engine::Button> autoFireOff;
  engine::Ref<engine::Slider> aimSensitivity;
  engine::Ref<engine::Slider> musicVolume;      // the three levels heard (services/volume_levels.h)
  engine::Ref<engine::Slider> effectsVolume;
  engine::Ref<engine::Slider> interfaceVolume;
  std::vector<engine::Ref<engine::Button>> difficultyChoices;  // button i chooses GameData's difficulty i
  engine::Ref<engine::Text> difficultyDescription;             // what the chosen one changes
  // The consent answer on record: of its children "NotAnswered", "Personalised" and
  // "NonPersonalised" only the one that holds is shown.
  engine::ObjectHandle adChoicesAnswer;

  // --- inventory screen
  engine::ObjectHandle inventoryContent;  // child I is the list entry of weapon I
  engine::ObjectHandle inventoryRef;      // template list entry
  engine::Ref<engine::Text> invMedalText;
  engine::Ref<engine::Text> invCashText;
  engine::Ref<engine::Text> invGernadeText;
  engine::Ref<engine::Text> invHealthText;
  engine::Ref<engine::Text> invArmorText;
  engine::Ref<engine::Image> mainGunImage;
  engine::Ref<engine::Text> gunHeading;
  engine::Ref<engine::Text> gunDescription;
  engine::Ref<engine::Text> gunTitle;
  engine::Ref<engine::Text> gunPriceValue;
  engine::Ref<engine::Button> gunBuyButton;
  engine::Ref<engine::Button> gunUseButton;
  engine::ObjectHandle gunTypeInfo;  // the equipped label; child text "Text"

  // --- story and level screen (the two story sprites also mark the selected store tab)
  engine::ObjectHandle storyContent;  // child j is the button of story j (built by GameStoryAndLevel)
  engine::ObjectHandle storyRef;      // template story button
  engine::SpriteName storyNormalImage;
  engine::SpriteName storySelecedImage;
  engine::ObjectHandle levelContent;  // level rows, rebuilt on every render
  engine::ObjectHandle levelRef;      // template level row
  engine::Color starColor;            // an earned star
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::Text> levelDescription;
  engine::Ref<engine::Image> levelImage;
  engine::Ref<engine::Button> levelPlayButton;  // shown only for an unlocked level
  engine::ObjectHandle levelLockedNotice;       // shown in its place for a locked level
  // What a click on a level row runs, looked up at the click; the story screen's logic
  // (GameStoryAndLevel) hands it over at its start.
  engine::OwnedHook<> levelButtonClicked;

  // --- renderers
  void GameMenuScreenUI();
  void GameQuestScreenUI();
  void GameScoreScreenUI();
  void GameStoreScreenUI();
  void GameSettingScreenUI();
  void GameInventoryScreenUI();
  void GameStoryAndLevleScreenUI();

  // The header's pending count once more, 1 second of game clock after GameMenuScreenUI.
  engine::Sequence UpdatingPendingReward();

  // Every balance text of every screen from the profile, shown or not: after any payment no
  // screen shows a stale number. The economy runs it after each change.
  void RedrawBalances();

  static constexpr engine::Color kOpaqueWhite{255, 255, 255, 255};
  static constexpr engine::Color kDimmedWhite{255, 255, 255, 100};

 protected:
  // The registered copy hooks itself to the economy (every balance change) and to the ad front
  // (the header after a cash video); the hooks end with this object.
  void OnFirstFrame() override;

 private:
  void DrawMenuBalances();
  void DrawInventoryBalances();
  void DrawDifficulty();
  void DrawAdChoices();
};
