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
  REFLECTED_TYPE(UpdateUI)
 public:
  // --- main menu header
  REFLECTED_FIELD(engine::Ref<engine::Text>, menuMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, menuCashText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, menuStarsText);  // stars out of 105
  REFLECTED_FIELD(engine::ObjectHandle, menuClaimReward);     // badge while quest rewards wait (shown and hidden by GameQuests)
  REFLECTED_FIELD(engine::Ref<engine::Text>, menuClaimRewardText);

  // --- score screen
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreCashText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreTotalKillsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreTotalHeadShotsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreOverallAccuracyText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreLongestShotDistanceText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreTotalTimePlayedText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, scoreTotalMedalsText);

  // --- quest screen
  REFLECTED_FIELD(engine::ObjectHandle, questContent);  // child i is the row of quest i (built by GameQuests)
  REFLECTED_FIELD(engine::ObjectHandle, questRef);      // template row
  REFLECTED_FIELD(engine::Ref<engine::Text>, questMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, questCashText);

  // --- store screen
  REFLECTED_FIELD(engine::Ref<engine::Text>, storeMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, storeCashText);
  REFLECTED_FIELD(engine::ObjectHandle, storeContent);  // child T is the tab of store T (built by GameInventory)
  REFLECTED_FIELD(engine::ObjectHandle, storeBtnRef);   // template tab

  // --- settings screen
  REFLECTED_FIELD(engine::Ref<engine::Button>, soundOn);
  REFLECTED_FIELD(engine::Ref<engine::Button>, soundOff);
  REFLECTED_FIELD(engine::Ref<engine::Button>, musicOn);
  REFLECTED_FIELD(engine::Ref<engine::Button>, musicOff);
  REFLECTED_FIELD(engine::Ref<engine::Button>, graphicHigh);
  REFLECTED_FIELD(engine::Ref<engine::Button>, graphicLow);
  REFLECTED_FIELD(engine::Ref<engine::Button>, autoFireOn);
  REFLECTED_FIELD(engine::Ref<engine::Button>, autoFireOff);
  REFLECTED_FIELD(engine::Ref<engine::Slider>, aimSensitivity);
  REFLECTED_FIELD(engine::Ref<engine::Slider>, musicVolume);      // the three levels heard (services/volume_levels.h)
  REFLECTED_FIELD(engine::Ref<engine::Slider>, effectsVolume);
  REFLECTED_FIELD(engine::Ref<engine::Slider>, interfaceVolume);
  REFLECTED_FIELD(std::vector<engine::Ref<engine::Button>>, difficultyChoices);  // button i chooses GameData's difficulty i
  REFLECTED_FIELD(engine::Ref<engine::Text>, difficultyDescription);             // what the chosen one changes
  // The consent answer on record: of its children "NotAnswered", "Personalised" and
  // "NonPersonalised" only the one that holds is shown.
  REFLECTED_FIELD(engine::ObjectHandle, adChoicesAnswer);

  // --- inventory screen
  REFLECTED_FIELD(engine::ObjectHandle, inventoryContent);  // child I is the list entry of weapon I
  REFLECTED_FIELD(engine::ObjectHandle, inventoryRef);      // template list entry
  REFLECTED_FIELD(engine::Ref<engine::Text>, invMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, invCashText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, invGernadeText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, invHealthText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, invArmorText);
  REFLECTED_FIELD(engine::Ref<engine::Image>, mainGunImage);
  REFLECTED_FIELD(engine::Ref<engine::Text>, gunHeading);
  REFLECTED_FIELD(engine::Ref<engine::Text>, gunDescription);
  REFLECTED_FIELD(engine::Ref<engine::Text>, gunTitle);
  REFLECTED_FIELD(engine::Ref<engine::Text>, gunPriceValue);
  REFLECTED_FIELD(engine::Ref<engine::Button>, gunBuyButton);
  REFLECTED_FIELD(engine::Ref<engine::Button>, gunUseButton);
  REFLECTED_FIELD(engine::ObjectHandle, gunTypeInfo);       // the equipped label; child text "Text"

  // --- story and level screen (the two story sprites also mark the selected store tab)
  REFLECTED_FIELD(engine::ObjectHandle, storyContent);  // child j is the button of story j (built by GameStoryAndLevel)
  REFLECTED_FIELD(engine::ObjectHandle, storyRef);      // template story button
  REFLECTED_FIELD(engine::SpriteName, storyNormalImage);
  REFLECTED_FIELD(engine::SpriteName, storySelecedImage);
  REFLECTED_FIELD(engine::ObjectHandle, levelContent);  // level rows, rebuilt on every render
  REFLECTED_FIELD(engine::ObjectHandle, levelRef);      // template level row
  REFLECTED_FIELD(engine::Color, starColor);            // an earned star
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelName);
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelDescription);
  REFLECTED_FIELD(engine::Ref<engine::Image>, levelImage);
  REFLECTED_FIELD(engine::Ref<engine::Button>, levelPlayButton);  // shown only for an unlocked level
  REFLECTED_FIELD(engine::ObjectHandle, levelLockedNotice);       // shown in its place for a locked level
  // What a click on a level row runs, looked up at the click; the story screen's logic
  // (GameStoryAndLevel) hands it over at its start.
  engine::OwnedHook<> levelButtonClicked;

  // --- renderers
  REFLECTED_METHOD(void, GameMenuScreenUI, ());
  REFLECTED_METHOD(void, GameQuestScreenUI, ());
  REFLECTED_METHOD(void, GameScoreScreenUI, ());
  REFLECTED_METHOD(void, GameStoreScreenUI, ());
  REFLECTED_METHOD(void, GameSettingScreenUI, ());
  REFLECTED_METHOD(void, GameInventoryScreenUI, ());
  REFLECTED_METHOD(void, GameStoryAndLevleScreenUI, ());

  // The header's pending count once more, 1 second of game clock after GameMenuScreenUI.
  REFLECTED_METHOD(engine::Sequence, UpdatingPendingReward, ());

  // Every balance text of every screen from the profile, shown or not: after any payment no
  // screen shows a stale number. The economy runs it after each change.
  REFLECTED_METHOD(void, RedrawBalances, ());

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
