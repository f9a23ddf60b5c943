/*
 * Copies stored profile values into the menu's widgets, one renderer per screen, with small
 * helpers for what several screens share. On the first frame the registered instance gives redraw
 * callbacks to the economy and the ads manager, so balances, header and consent answer are also
 * redrawn between screen openings. The singletons are looked up at each use and may be absent; the
 * part that needs one is then skipped or drawn with a default. The quest renderer does more than
 * draw: it runs the progress step of each unclaimed quest before it reads which are complete.
 */
#include "frontend/update_ui.h"

#include <string>

#include "catalog/game_data.h"
#include "frontend/game_quests.h"
#include "frontend/number_format.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/game_economy.h"
#include "profile/static_key.h"
#include "services/ads_manager.h"
#include "services/volume_levels.h"

namespace {

const auto kUpdateUIRegistration = engine::Register<UpdateUI>("UpdateUI");

// A key the profile doesn't hold yet reads as 0, so a new player sees zeros instead of whatever
// text the widget had.
std::string StoredInt(const prefs::PrefStore& prefs, std::string_view key) {
  return frontend::FormatInt(prefs.GetInt(key, 0));
}

void DrawMedalAndCash(const prefs::PrefStore& prefs, const engine::Ref<engine::Text>& medal,
                      const engine::Ref<engine::Text>& cash) {
  frontend::SetText(medal, StoredInt(prefs, StaticKey::Medal));
  frontend::SetText(cash, StoredInt(prefs, StaticKey::Cash));
}

// The settings' pairs look as every other pair of the menu.
static_assert(UpdateUI::kOpaqueWhite == frontend::kChosenLook && UpdateUI::kDimmedWhite == frontend::kNotChosenLook);

void ShowLevel(const engine::Ref<engine::Slider>& slider, float level) {
  if (auto* s = slider.get()) s->SetValueWithoutNotify(level);
}

}  // namespace

void UpdateUI::OnFirstFrame() {
  // An instance that isn't the registered one stops here and passes no callbacks for its own
  // widgets to the economy or the ads manager.
  if (!IsRegisteredInstance()) return;
  // The callbacks below capture a plain `this`, so each is handed over together with this
  // reference to its owner. A hook that outlived the object would draw through a dangling pointer.
  const engine::Ref<engine::Behaviour> self = SelfRef<UpdateUI>().As<engine::Behaviour>();
  if (GameEconomy::instance) GameEconomy::instance->WatchBalances(self, [this] { RedrawBalances(); });
  if (AdsManager::instance) {
    AdsManager::instance->SetMenuHeaderRedraw(self, [this] { GameMenuScreenUI(); });
    // An answer given to the question opened again from the settings shows there at once.
    AdsManager::instance->SetConsentRedraw(self, [this] { DrawAdChoices(); });
  }
}

// Draws numbers only. It calls DrawMenuBalances instead of GameMenuScreenUI, so a balance change
// doesn't start another UpdatingPendingReward.
void UpdateUI::RedrawBalances() {
  const auto& prefs = engine().Prefs();
  DrawMenuBalances();
  DrawMedalAndCash(prefs, questMedalText, questCashText);
  DrawMedalAndCash(prefs, scoreMedalText, scoreCashText);
  DrawMedalAndCash(prefs, storeMedalText, storeCashText);
  DrawInventoryBalances();
}

void UpdateUI::DrawMenuBalances() {
  const auto& prefs = engine().Prefs();
  DrawMedalAndCash(prefs, menuMedalText, menuCashText);
  // The total is fixed text, not counted from the catalogue: 12 stored stars show as "12/105 ".
  frontend::SetText(menuStarsText, StoredInt(prefs, StaticKey::Star) + "/105 ");
}

void UpdateUI::GameMenuScreenUI() {
  DrawMenuBalances();
  if (GameQuests::instance) frontend::SetText(menuClaimRewardText, GameQuests::instance->CalculatePendingReward());
  // The sequence is started by its reflected name, so this string has to change along with the
  // method's name.
  StartSequence("UpdatingPendingReward");
}

engine::Sequence UpdateUI::UpdatingPendingReward() {
  co_await engine::WaitSeconds(1.0);
  // GameQuests is looked up again because it may have gone during the second's wait.
  if (GameQuests::instance) frontend::SetText(menuClaimRewardText, GameQuests::instance->CalculatePendingReward());
}

void UpdateUI::GameQuestScreenUI() {
  const auto& prefs = engine().Prefs();
  DrawMedalAndCash(prefs, questMedalText, questCashText);
  GameQuests* quests = GameQuests::instance.get();
  const engine::GameObject* content = questContent.get();
  // The balances are already drawn by now, so they show even when the quest logic or the row
  // container is absent.
  if (!quests || !content) return;
  const auto count = static_cast<std::int32_t>(quests->allQuestsInformation.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = frontend::FormatInt(i);
    // The path for quest 2 is child 2 of the content, its "BG", then the child named "2".
    // ChildNamed passes a null on, so a break anywhere in the path ends in the one test below.
    engine::GameObject* claim = frontend::ChildNamed(frontend::ChildNamed(content->Child(i), "BG"), name);
    if (!claim) {
      engine().Log("Quest row " + name + " has no claim button under BG");
      // One incomplete row is logged and passed over; the rows after it are still drawn.
      continue;
    }
    engine::GameObject* label = frontend::ChildNamed(claim, "ClaimBtnText");
    // A claimed quest loses its button and skips the progress step. If its completed flag is set,
    // the block further down still writes to the hidden button, which shows nothing.
    if (prefs.GetInt(CompositeKey::RewardClaimed(i), 0) != 0) {
      claim->SetActive(false);
    } else {
      const auto type = quests->allQuestsInformation[static_cast<std::size_t>(i)].questType;
      frontend::SetText(frontend::WidgetOn<engine::Text>(label), quests->UpdateQuestCompletedStatus(i, type));
    }
    // Read after the progress step, so a quest that reached its target just now already counts.
    if (prefs.GetInt(CompositeKey::QuestCompleted(i), 0) != 0) {
      if (auto* button = claim->Get<engine::Button>()) button->interactable = true;
      frontend::SetText(frontend::WidgetOn<engine::Text>(label), "Claim");
    }
  }
}

void UpdateUI::GameScoreScreenUI() {
  const auto& prefs = engine().Prefs();
  DrawMedalAndCash(prefs, scoreMedalText, scoreCashText);
  frontend::SetText(scoreTotalKillsText, StoredInt(prefs, StaticKey::TotalEnemyKillShot));
  frontend::SetText(scoreTotalHeadShotsText, StoredInt(prefs, StaticKey::TotalEnemyKillHeadShot));
  frontend::SetText(scoreOverallAccuracyText, frontend::FormatTruncated(prefs.GetFloat(StaticKey::ShotAccuracy, 0.0f)));
  frontend::SetText(scoreLongestShotDistanceText, frontend::FormatGeneral(prefs.GetFloat(StaticKey::LongestShot, 0.0f)));
  frontend::SetText(scoreTotalTimePlayedText, frontend::FormatPlayTime(prefs.GetInt(StaticKey::GamePlayTime, 0)));
  frontend::SetText(scoreTotalMedalsText, StoredInt(prefs, StaticKey::TotalMedals));
}

void UpdateUI::GameStoreScreenUI() { DrawMedalAndCash(engine().Prefs(), storeMedalText, storeCashText); }

void UpdateUI::GameSettingScreenUI() {
  const auto& prefs = engine().Prefs();
  // The visible button of each pair is the one that changes the setting.
  const bool soundIsOn = prefs.GetInt(StaticKey::SoundOnOff, 1) != 0;
  // With nothing stored the setting counts as on: soundOn is hidden and soundOff is shown. The
  // music pair works the same way.
  frontend::SetActive(soundOn, !soundIsOn);
  frontend::SetActive(soundOff, soundIsOn);
  const bool musicIsOn = prefs.GetInt(StaticKey::MusicOnOff, 1) != 0;
  frontend::SetActive(musicOn, !musicIsOn);
  frontend::SetActive(musicOff, musicIsOn);

  // Unlike sound and music, both buttons of these pairs stay visible, and the first argument is
  // the one marked as chosen. A missing key selects high graphics and auto fire on.
  if (prefs.GetInt(StaticKey::GraphicHighLow, 1) != 0) frontend::ShowChoice(graphicHigh, graphicLow);
  else frontend::ShowChoice(graphicLow, graphicHigh);
  if (prefs.GetInt(StaticKey::AutoFireOnOff, 1) != 0) frontend::ShowChoice(autoFireOn, autoFireOff);
  else frontend::ShowChoice(autoFireOff, autoFireOn);

  // Shown without raising a change: drawing the screen never writes the setting back.
  ShowLevel(aimSensitivity, prefs.GetFloat(StaticKey::AIMSensitivity, 0.5f));
  // The three sliders are filled from one reading of the levels, the same function's result for
  // each, instead of from separate keys here.
  const VolumeLevels heard = StoredVolumeLevels(prefs);
  ShowLevel(musicVolume, heard.music);
  ShowLevel(effectsVolume, heard.effects);
  ShowLevel(interfaceVolume, heard.ui);
  DrawDifficulty();
  DrawAdChoices();
}

void UpdateUI::DrawDifficulty() {
  const GameData* data = GameData::instance.get();
  // The chosen entry is recognised by address further down, so it must point into
  // allDifficultyInformation; a pointer to an equal copy would leave every button unmarked.
  const auto* chosen = data ? data->getChosenDifficulty() : nullptr;
  for (std::size_t i = 0; i < difficultyChoices.size(); ++i) {
    // With four buttons and three difficulties, button 3 gets a null entry and is hidden; without
    // GameData every button is.
    const auto* offered = data && i < data->allDifficultyInformation.size() ? &data->allDifficultyInformation[i] : nullptr;
    // A button the content names no difficulty for is not offered.
    frontend::SetActive(difficultyChoices[i], offered != nullptr);
    if (!offered) continue;
    // The reference is tested here because it is dereferenced to reach its object; SetActive and
    // MarkChoice make that test themselves.
    if (difficultyChoices[i]) frontend::SetChildText(&difficultyChoices[i]->object(), "Text", offered->difficultyName);
    frontend::MarkChoice(difficultyChoices[i], offered == chosen);
  }
  frontend::SetText(difficultyDescription, chosen ? chosen->difficultyDescription : std::string());
}

void UpdateUI::DrawAdChoices() {
  const AdsManager* ads = AdsManager::instance.get();
  // Without an ads manager the screen shows the "NotAnswered" child. The three comparisons below
  // test one value, so switching the answer also hides the child shown before.
  const AdsManager::ConsentAnswer answer = ads ? ads->ConsentOnRecord() : AdsManager::ConsentAnswer::NotAnswered;
  const engine::GameObject* answers = adChoicesAnswer.get();
  frontend::SetActive(frontend::ChildNamed(answers, "NotAnswered"), answer == AdsManager::ConsentAnswer::NotAnswered);
  frontend::SetActive(frontend::ChildNamed(answers, "Personalised"), answer == AdsManager::ConsentAnswer::Personalised);
  frontend::SetActive(frontend::ChildNamed(answers, "NonPersonalised"),
                      answer == AdsManager::ConsentAnswer::NonPersonalised);
}
