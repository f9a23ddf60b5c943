/*
 * Builds one row per quest, measures progress from profile counters and pays medals when a reward
 * is claimed. Progress and completion are tied together: UpdateQuestCompletedStatus both formats
 * the percentage and sets the completed flag, and QuestCompleted pays only when that flag is set
 * and the claimed flag is not. A quest's index names its claim button and forms its profile keys,
 * so reordering the list would attach saved flags to other quests. Payment writes the balances
 * directly and then notifies the economy.
 */
#include "frontend/game_quests.h"

#include "catalog/catalogue_lookup.h"
#include "catalog/game_data.h"
#include "frontend/list_index.h"
#include "frontend/number_format.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/game_economy.h"
#include "profile/static_key.h"
#include "profile/wrapping_int.h"

namespace {

const auto kGameQuestsRegistration = engine::Register<GameQuests>("GameQuests");

void RedrawQuests() {
  if (UpdateUI::instance) UpdateUI::instance->GameQuestScreenUI();
}

std::string ProgressText(float percent) { return frontend::FormatTwoDecimals(percent) + " %"; }

}  // namespace

void GameQuests::OnFirstFrame() {
  CreatGameQuests();
  RedrawQuests();
}

void GameQuests::CreatGameQuests() {
  UpdateUI* ui = UpdateUI::instance.get();
  if (!ui) return;
  const auto count = static_cast<std::int32_t>(allQuestsInformation.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const Quests::QuestsInformation& quest = allQuestsInformation[static_cast<std::size_t>(i)];
    const std::string name = frontend::FormatInt(i);
    engine::GameObject* row = frontend::CopyTemplate(engine(), ui->questRef, ui->questContent, name);
    engine::GameObject* background = frontend::ChildNamed(row, "BG");
    if (engine::GameObject* claim = frontend::ChildNamed(background, "ClaimBtn")) {
      // QuestCompleted gets the quest index back from this name, so it must be the plain number.
      claim->SetName(name);
      if (auto* button = claim->Get<engine::Button>())
        button->AddListener([self = SelfRef<GameQuests>()] {
          if (auto* owner = self.get()) owner->QuestCompleted();
        });
    }
    frontend::SetChildText(background, "QuestDescription", quest.questsDescription);
    frontend::SetChildText(row, "MedalReward", frontend::FormatInt(quest.reward));
  }
}

const Quests::QuestsInformation* GameQuests::getSelectedLevelInformation(std::int32_t questIndex) const {
  return catalog::EntryAt(engine(), allQuestsInformation, questIndex, "allQuestsInformation");
}

// Not a pure query: reaching the target also writes the completed flag. The flag is never cleared
// here, so a counter that later drops does not take the completion back. The caller's questType
// picks the counter, while the quest itself supplies the target.
std::string GameQuests::UpdateQuestCompletedStatus(std::int32_t questIndex, Quests::questType questType) {
  const Quests::QuestsInformation* quest = getSelectedLevelInformation(questIndex);
  if (!quest) return ProgressText(0);
  const auto& prefs = engine().Prefs();
  std::int32_t value = 0;
  switch (questType) {
    case Quests::questType::Kill:
      value = prefs.GetInt(StaticKey::TotalEnemyKillShot, 0);
      break;
    case Quests::questType::HeadShot:
      value = prefs.GetInt(StaticKey::TotalEnemyKillHeadShot, 0);
      break;
    // Adds up the completed-level values of all stories: 4, 2 and 0 give 6. Without game data the
    // sum stays 0.
    case Quests::questType::Level: {
      const GameData* data = GameData::instance.get();
      const auto stories = static_cast<std::int32_t>(data ? data->allStoryInformation.size() : 0);
      for (std::int32_t s = 0; s < stories; ++s)
        value = WrappingAdd(value, prefs.GetInt(CompositeKey::StoryLevelCompleted(s), 0));
      break;
    }
    case Quests::questType::Time:
      // No counter measures these: they stay at 0 and never complete.
      return ProgressText(0);
    default:
      engine().Log("Sometinge went wrong . . !");
      return ProgressText(0);
  }
  // Both numbers become float before the division, since integers would give 0 until the target is
  // met. A value of 3 with target 8 gives 37.5; 12 with target 8 gives 150, as the result is not
  // capped.
  const float percent = static_cast<float>(value) / static_cast<float>(quest->target) * 100.0f;
  if (percent >= 100.0f) engine().Prefs().SetInt(CompositeKey::QuestCompleted(questIndex), 1);
  return ProgressText(percent);
}

// Handles a claim, not the completion itself, which was recorded earlier while progress was
// measured.
void GameQuests::QuestCompleted() {
  const auto quest = frontend::SelectedListIndex(engine(), allQuestsInformation.size(), "the quest list");
  if (!quest) return;
  auto& prefs = engine().Prefs();
  // Only a completed, unclaimed quest pays; anything else would pay medals not earned, or twice.
  if (prefs.GetInt(CompositeKey::QuestCompleted(*quest), 0) == 0 || prefs.GetInt(CompositeKey::RewardClaimed(*quest), 0) != 0) {
    engine().Log("Quest " + frontend::FormatInt(*quest) + " has no reward to claim");
    return;
  }
  // The clicked button itself: its row carries the same name and stays.
  frontend::SetActive(engine().SelectedObject(), false);
  RewardUser(*quest);
  // Set after the payment, and what makes a second click fail the check above.
  prefs.SetInt(CompositeKey::RewardClaimed(*quest), 1);
  // RewardUser has already redrawn, but before the claim was recorded; this second draw shows the
  // row and the pending count with it.
  RedrawQuests();
}

// Pays without looking at the completed or claimed flags, so a caller must check them first, as
// QuestCompleted does.
void GameQuests::RewardUser(std::int32_t questIndex) {
  const Quests::QuestsInformation* quest = getSelectedLevelInformation(questIndex);
  if (!quest) return;
  auto& prefs = engine().Prefs();
  // Two totals grow by the same reward. WrappingAdd makes a sum beyond the 32-bit range wrap
  // around instead of being undefined signed overflow.
  prefs.SetInt(StaticKey::TotalMedals, WrappingAdd(prefs.GetInt(StaticKey::TotalMedals, 0), quest->reward));
  prefs.SetInt(StaticKey::Medal, WrappingAdd(prefs.GetInt(StaticKey::Medal, 0), quest->reward));
  // Written here, not through the economy's operations: its watchers are told all the same.
  if (GameEconomy::instance) GameEconomy::instance->BalancesChanged();
  RedrawQuests();
}

// Counts the two flags separately over the current list: 5 completed and 3 claimed give "2" and
// show the badge. Without a UI the number is still returned.
std::string GameQuests::CalculatePendingReward() {
  const auto& prefs = engine().Prefs();
  std::int32_t completed = 0;
  std::int32_t claimed = 0;
  const auto count = static_cast<std::int32_t>(allQuestsInformation.size());
  for (std::int32_t i = 0; i < count; ++i) {
    if (prefs.GetInt(CompositeKey::QuestCompleted(i), 0) != 0) ++completed;
    if (prefs.GetInt(CompositeKey::RewardClaimed(i), 0) != 0) ++claimed;
  }
  if (UpdateUI::instance) frontend::SetActive(UpdateUI::instance->menuClaimReward, completed != claimed);
  return frontend::FormatInt(completed - claimed);
}
