// A long stretch of play through the real executable, from a fresh profile with a fixed seed:
// wins by head shots and body shots, losses by time-out and by death, pauses, restarts, next
// levels, trips back to the menu, purchases in every store and currency, quest claims, rewarded
// videos watched and skipped, and relaunches (some by SIGKILL). The test keeps its own account
// of what the profile must hold, from the catalogue the game reports and the game's rules for
// bonuses, stars, purchases and quests, and checks the profile against it key by key after every
// level. Memory after the last level must be within 10% of the figure after the first.
//
// About 50 levels in the normal run; STRIKELINE_LONG=1 (./test --long) plays 500.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace scenario {
namespace {

using test_support::TempFolder;

constexpr float kStarLimit = 105;
constexpr int kCashVideoReward = 25;
constexpr int kMedalVideoReward = 3;
constexpr float kHealthVideoHeal = 80;
constexpr std::uint32_t kSeed = 20261223;

// --- the catalogue, as the driver's `catalog` answers it -------------------------------------

struct LevelRecord {
  float timeLimit = 0;
  int cash = 0, medals = 0;
};
struct StoryRecord {
  std::string scene;
  std::vector<LevelRecord> levels;
};
struct ItemRecord {
  int price = 0, currency = 0, amount = 0, gunType = 0, slot = 0;
};
struct QuestRecord {
  int target = 0, type = 0, reward = 0;
};
struct Catalogue {
  std::vector<StoryRecord> stories;
  std::vector<std::vector<ItemRecord>> stores;
  std::vector<ItemRecord> weapons;
  std::vector<QuestRecord> quests;
};

ItemRecord ItemFrom(const Json& j) {
  return {j.at("inventoryPrice").get<int>(), j.at("buyingType").get<int>(), j.at("inventoryAmmo").get<int>(),
          j.at("gunType").get<int>(), j.at("OryxWeaponOrderIndex").get<int>()};
}

Catalogue ReadCatalogue(Driver& game) {
  const Json c = game.Ok(Cmd("catalog"));
  Catalogue out;
  for (const Json& s : c.at("stories")) {
    StoryRecord story{s.at("storySceneName").get<std::string>(), {}};
    for (const Json& l : s.at("levels"))
      story.levels.push_back(
          {l.at("timeToCompleteLevel").get<float>(), l.at("levelCashReward").get<int>(), l.at("levelMedalReward").get<int>()});
    out.stories.push_back(std::move(story));
  }
  for (const Json& s : c.at("stores")) {
    out.stores.emplace_back();
    for (const Json& i : s.at("items")) out.stores.back().push_back(ItemFrom(i));
  }
  for (const Json& w : c.at("weapons")) out.weapons.push_back(ItemFrom(w));
  for (const Json& q : c.at("quests"))
    out.quests.push_back({q.at("target").get<int>(), q.at("questType").get<int>(), q.at("reward").get<int>()});
  return out;
}

// --- what the profile must hold ---------------------------------------------------------------

class Account {
 public:
  explicit Account(const Catalogue& catalogue) : cat_(catalogue) {
    for (const auto& [key, value] : {std::pair{StaticKey::GameFirstRun, 1}, {StaticKey::Cash, 200}, {StaticKey::Medal, 5},
                                    {StaticKey::Star, 0}, {StaticKey::Grenade, 5}, {StaticKey::Health, 2},
                                    {StaticKey::Armor, 2}, {StaticKey::TotalEnemyKillShot, 0},
                                    {StaticKey::TotalEnemyKillHeadShot, 0}, {StaticKey::GamePlayTime, 0},
                                    {StaticKey::OryxPrimaryWeapon, 2}, {StaticKey::OryxSecondaryWeapon, -1}})
      ints_[std::string(key)] = value;
    ints_[CompositeKey::ItemBuyStatus(0, 0)] = 1;
  }

  int Get(std::string_view key, int fallback = 0) const {
    const auto it = ints_.find(std::string(key));
    return it == ints_.end() ? fallback : it->second;
  }
  void Set(std::string_view key, int value) { ints_[std::string(key)] = value; }
  void Add(std::string_view key, int amount) { Set(key, Get(key) + amount); }
  float longestShot() const { return longest_; }

  int Completed(int story) const { return Get(CompositeKey::StoryLevelCompleted(story)); }
  int StoreSelected() const { return Get(StaticKey::LastWeaponTypeSelected); }
  int ItemSelected(int store) const { return Get(CompositeKey::LastWeaponSelectInInventory(store)); }
  bool Owned(int store, int item) const { return Get(CompositeKey::ItemBuyStatus(store, item)) != 0; }

  // The menu scene has started: the inventory equips the selected weapon if it is owned, and
  // the quest screen is drawn, which marks every unclaimed quest that reached its target.
  void MenuStarted() {
    Equip();
    DrawQuests();
  }

  void DrawQuests() {
    for (std::size_t q = 0; q < cat_.quests.size(); ++q) {
      const auto i = static_cast<std::int32_t>(q);
      if (Get(CompositeKey::RewardClaimed(i))) continue;
      const QuestRecord& quest = cat_.quests[q];
      int value = 0;
      if (quest.type == 0) value = Get(StaticKey::TotalEnemyKillShot);
      else if (quest.type == 1) value = Get(StaticKey::TotalEnemyKillHeadShot);
      else if (quest.type == 2)
        for (std::size_t s = 0; s < cat_.stories.size(); ++s) value += Completed(static_cast<int>(s));
      if (quest.type <= 2 && static_cast<float>(value) / static_cast<float>(quest.target) * 100.0f >= 100.0f)
        Set(CompositeKey::QuestCompleted(i), 1);
    }
  }
  bool Claimable(int quest) const {
    return Get(CompositeKey::QuestCompleted(quest)) && !Get(CompositeKey::RewardClaimed(quest));
  }
  void Claim(int quest) {
    const int reward = cat_.quests[static_cast<std::size_t>(quest)].reward;
    Add(StaticKey::TotalMedals, reward);
    Add(StaticKey::Medal, reward);
    Set(CompositeKey::RewardClaimed(quest), 1);
  }

  // The equip step: an owned weapon selected in the weapon store, looked up in the weapon list;
  // anything else leaves the loadout as it is.
  void Equip() {
    if (StoreSelected() != 0 || !Owned(0, ItemSelected(0))) return;
    const auto item = static_cast<std::size_t>(ItemSelected(0));
    if (item >= cat_.weapons.size()) return;
    const ItemRecord& w = cat_.weapons[item];
    const bool primary = w.gunType == 0;
    Set(primary ? StaticKey::PrimaryWeapon : StaticKey::SecondaryWeapon, static_cast<int>(item));
    Set(primary ? StaticKey::OryxPrimaryWeapon : StaticKey::OryxSecondaryWeapon, w.slot);
  }

  // A press of the buy button for the selected item; whether it succeeded.
  bool Buy() {
    const int store = StoreSelected(), item = ItemSelected(store);
    const ItemRecord& x = cat_.stores[static_cast<std::size_t>(store)][static_cast<std::size_t>(item)];
    const auto key = x.currency == 1 ? StaticKey::Medal : StaticKey::Cash;
    if (Get(key) < x.price) return false;
    Add(key, -x.price);
    Set(CompositeKey::ItemBuyStatus(store, item), 1);
    if (x.currency == 1 || store == 0) Equip();
    else if (store == 1) Add(StaticKey::Grenade, x.amount);
    else if (store == 2) Add(StaticKey::Health, x.amount);
    return true;
  }

  // A level starting: its selection, and the counters it resets.
  void LevelStarted() {
    Set(StaticKey::LevelKillShot, 0);
    Set(StaticKey::LevelHeadShot, 0);
    Set(StaticKey::MiniMapSize, 1);
  }
  void EnemyDied(const std::optional<std::string>& hitBody, float distance, const std::optional<std::string>& killBy) {
    if (killBy != "Player") return;
    if (hitBody == "NeckHead") Add(StaticKey::LevelHeadShot, 1);
    Add(StaticKey::LevelKillShot, 1);
    longest_ = std::max(longest_, distance);
  }

  // The completion sequence of level `level` of `story` with `health` hit points and
  // `timeLeft` seconds on the clock; the stars it gives.
  int Won(int story, int level, float health, float timeLeft) {
    const auto& levels = cat_.stories[static_cast<std::size_t>(story)].levels;
    const LevelRecord& r = levels[static_cast<std::size_t>(level)];
    const int c = level + 1;  // LevelToPlay
    if (c + 1 < static_cast<int>(levels.size()) + 1 && Completed(story) < c) Set(CompositeKey::StoryLevelCompleted(story), c);
    Add(StaticKey::TotalEnemyKillShot, Get(StaticKey::LevelKillShot));
    Add(StaticKey::TotalEnemyKillHeadShot, Get(StaticKey::LevelHeadShot));
    const int healthBonus = static_cast<int>(health) / 10 * 10;
    const int timeBonus = static_cast<int>(timeLeft / 10) * 10;
    Add(StaticKey::Cash, r.cash + Get(StaticKey::LevelHeadShot) * 10 + healthBonus + timeBonus);
    Add(StaticKey::Medal, r.medals);
    const int stars = Stars(health, timeLeft, r.timeLimit);
    Set(CompositeKey::StoryLevelStars(story, level), stars);
    if (Get(StaticKey::Star) + stars <= kStarLimit) Add(StaticKey::Star, stars);
    return stars;
  }
  static int Stars(float health, float timeLeft, float timeLimit) {
    const float score = (health / 100.0f * 100.0f + timeLeft / timeLimit * 100.0f) * 0.5f;
    return score < 33.3f ? 1 : score < 66.6f ? 2 : 3;
  }

  // Every key this account keeps, against the profile: equal values, and no key of the
  // per-story, per-item or per-quest families that the account does not expect.
  void Check(const Json& prefs, const std::string& when) const {
    static const char* const kFamilies[] = {"StoryLevelCompleted", "StoryLevelStars", "ItemBuyStatus",
                                            "QuestCompleted", "RewardClaimed"};
    for (const auto& [key, value] : ints_) {
      if (key == StaticKey::GamePlayTime) continue;  // counts minutes of game clock; checked below
      const int stored = prefs.contains(key) ? prefs[key].value("int", -99999) : 0;
      EXPECT_EQ(stored, value) << key << " " << when;
    }
    for (const auto& [key, value] : prefs.items())
      for (const char* family : kFamilies)
        if (key.find(family) != std::string::npos) {
          EXPECT_TRUE(ints_.contains(key)) << "unexpected " << key << " " << when;
        }
    EXPECT_EQ(prefs.value(std::string(StaticKey::LongestShot), Json{{"float", 0.0}}).value("float", -1.0),
              static_cast<double>(longest_))
        << when;
    const double accuracy = prefs.value(std::string(StaticKey::ShotAccuracy), Json{{"float", 0.0}}).value("float", -1.0);
    EXPECT_TRUE(accuracy >= 0 && accuracy <= 100) << accuracy << " " << when;
    EXPECT_EQ(prefs.value(std::string(StaticKey::GamePlayTime), Json{{"int", 0}}).value("int", -1) % 60, 0) << when;
  }

 private:
  const Catalogue& cat_;
  std::map<std::string, int> ints_;
  float longest_ = 0;
};

// --- the game's screens -----------------------------------------------------------------------

namespace at {
constexpr const char* kHud = "/GameUI/HUD/PauseButton";
constexpr const char* kPauseScreen = "/GameUI/PauseScreen";
constexpr const char* kHealthVideo = "/GameUI/HUD/HealthVideoButton";
constexpr const char* kInventoryBack = "/Canvas/InventoryScreen/BackButton";
constexpr const char* kBuy = "/Canvas/InventoryScreen/Detail/GunBuyButton";
constexpr const char* kNextItem = "/Canvas/InventoryScreen/Detail/NextButton";
constexpr const char* kBought = "/Canvas/PopUpSuccessfulScreen";
constexpr const char* kNotBought = "/Canvas/PopUpFaildScreen";
constexpr const char* kQuestBack = "/Canvas/MedalScreen/BackButton";
std::string Tab(int store) { return "/Canvas/InventoryScreen/StoreContent/" + std::to_string(store) + "/" + std::to_string(store); }
std::string Entry(int item) { return "/Canvas/InventoryScreen/InventoryContent/" + std::to_string(item) + "/" + std::to_string(item); }
std::string Claim(int quest) { return "/Canvas/MedalScreen/QuestContent/" + std::to_string(quest) + "/BG/" + std::to_string(quest); }
}  // namespace at

void CloseInterstitial(Driver& game) {
  if (game.Ok(Cmd("state"))["ad"] == "interstitial") game.Ok(Cmd("ad_close"));
}

class Soak : public ::testing::Test {
 protected:
  Soak() : rng_(kSeed) {}

  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void Launch() {
    game_ = std::make_unique<DriverProcess>(LaunchSettings{.profile = profile_.path(), .seed = kSeed, .loadFrames = 3});
    game_->Ok(Cmd("step"));
    if (Shown(*game_, paths::kConsentPersonal)) game_->Ok(Cmd("click", {{"path", paths::kConsentPersonal}}));
    game_->Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
    if (account_) account_->MenuStarted();
  }
  void Relaunch(bool kill) {
    if (kill) game_->Kill();
    else ASSERT_EQ(game_->Quit(), 0) << "the game did not quit cleanly";
    ++(kill ? kills_ : relaunches_);
    Launch();
  }

  void CheckProfile(const std::string& when) { account_->Check(game_->Ok(Cmd("prefs"))["prefs"], when); }

  // --- on the menu
  void WatchVideo(const char* button, int reward, std::string_view key) {
    game_->Ok(Cmd("click", {{"path", std::string("/Canvas/MenuScreen/") + button}}));
    ASSERT_EQ(game_->Ok(Cmd("state"))["ad"], "rewarded");
    const bool completed = Chance(0.7);
    game_->Ok(Cmd("ad_finish", {{"completed", completed}}));
    game_->Ok(Cmd("step"));  // the network calls back in the next frame
    if (completed) account_->Add(key, reward);
    ++(completed ? videosWatched_ : videosSkipped_);
  }

  void Shop() {
    game_->Ok(Cmd("click", {{"path", paths::kMenuInventory}}));
    for (int round = Pick(1, 3); round > 0; --round) {
      const int store = Pick(0, static_cast<int>(cat_.stores.size()) - 1);
      game_->Ok(Cmd("click", {{"path", at::Tab(store)}}));
      account_->Set(StaticKey::LastWeaponTypeSelected, store);
      const int count = static_cast<int>(cat_.stores[static_cast<std::size_t>(store)].size());
      if (store == 0) {
        std::vector<int> open;  // an owned weapon has no buy button
        for (int i = 0; i < count; ++i)
          if (!account_->Owned(0, i)) open.push_back(i);
        if (open.empty()) continue;
        const int item = open[static_cast<std::size_t>(Pick(0, static_cast<int>(open.size()) - 1))];
        game_->Ok(Cmd("click", {{"path", at::Entry(item)}}));
        account_->Set(CompositeKey::LastWeaponSelectInInventory(0), item);
      } else {
        for (int steps = Pick(0, count - 1); steps > 0; --steps) {
          game_->Ok(Cmd("click", {{"path", at::kNextItem}}));
          const int next = account_->ItemSelected(store) + 1;
          account_->Set(CompositeKey::LastWeaponSelectInInventory(store), next > count - 1 ? 0 : next);
        }
      }
      const ItemRecord& item = cat_.stores[static_cast<std::size_t>(store)][static_cast<std::size_t>(account_->ItemSelected(store))];
      game_->Ok(Cmd("click", {{"path", at::kBuy}}));
      const bool bought = account_->Buy();
      ++purchases_[{store, item.currency, bought}];
      const char* popup = bought ? at::kBought : at::kNotBought;
      ASSERT_TRUE(Shown(*game_, popup)) << "store " << store << ": expected " << popup;
      game_->Ok(Cmd("click", {{"path", std::string(popup) + "/Frame/CloseButton"}}));
    }
    game_->Ok(Cmd("click", {{"path", at::kInventoryBack}}));
  }

  void ClaimQuests() {
    game_->Ok(Cmd("click", {{"path", "/Canvas/MenuScreen/QuestButton"}}));
    account_->DrawQuests();
    for (int q = 0; q < static_cast<int>(cat_.quests.size()); ++q)
      if (account_->Claimable(q) && Chance(0.6)) {
        game_->Ok(Cmd("click", {{"path", at::Claim(q)}}));
        account_->Claim(q);
        ++claims_;
      }
    game_->Ok(Cmd("click", {{"path", at::kQuestBack}}));
  }

  // --- in a level
  float Health() { return game_->Ok(Cmd("kit", {{"action", "rig"}}))["currentHealth"].get<float>(); }

  void KillEnemy(int index, bool head, bool byPlayer) {
    const std::optional<std::string> hitBody = head ? "NeckHead" : Chance(0.5) ? "Torso" : "Legs";
    const std::optional<std::string> killBy = byPlayer ? std::optional<std::string>("Player") : std::nullopt;
    const float distance = static_cast<float>(Pick(8, 400)) / 4;  // quarters: exact in a float
    if (!byPlayer && Chance(0.5)) {
      game_->Ok(Cmd("kit", {{"action", "explode"}, {"index", index}}));
      return;
    }
    game_->Ok(Cmd("kit", {{"action", "kill_enemy"}, {"index", index}, {"hitBody", hitBody ? Json(*hitBody) : Json()},
                          {"distance", distance}, {"killBy", killBy ? Json(*killBy) : Json()}}));
    account_->EnemyDied(hitBody, distance, killBy);
  }

  void PauseAndResume() {
    game_->Ok(Cmd("click", {{"path", paths::kPauseButton}}));
    CloseInterstitial(*game_);
    EXPECT_EQ(game_->Ok(Cmd("step"))["timeScale"], 0.0);
    game_->Ok(Cmd("click", {{"path", std::string(at::kPauseScreen) + "/ResumeButton"}}));
    EXPECT_EQ(game_->Ok(Cmd("step"))["timeScale"], 1.0);
    ++pauses_;
  }

  // Health brought down to `target` (at most the rig's full health) by damage, or to 80 below
  // it and back by a rewarded video's heal; a skipped video leaves it there. The health reached.
  float BringHealthTo(float target) {
    const float full = Health();
    target = std::min(target, full);
    const bool video = target - kHealthVideoHeal >= 1 && Chance(0.3);
    const float low = video ? target - kHealthVideoHeal : target;
    if (low < full) game_->Ok(Cmd("kit", {{"action", "damage_player"}, {"amount", full - low}}));
    float reached = low;
    if (video) {
      game_->Ok(Cmd("click", {{"path", at::kHealthVideo}}));
      EXPECT_EQ(game_->Ok(Cmd("state"))["ad"], "rewarded");
      const bool completed = Chance(0.7);
      game_->Ok(Cmd("ad_finish", {{"completed", completed}}));
      game_->Ok(Cmd("step", {{"dt", 1e-6}}));  // the heal lands in the next frame, in next to no game time
      ++(completed ? videosWatched_ : videosSkipped_);
      if (completed) reached = target;
    }
    EXPECT_EQ(Health(), reached);
    return reached;
  }

  // Plays the level being shown from its first frame to an end screen; false when it was left
  // or the game was killed on the way.
  enum class End { Won, Lost, Left };
  End PlayLevelOnce(int story, int level) {
    account_->LevelStarted();
    const LevelRecord& record = cat_.stories[static_cast<std::size_t>(story)].levels[static_cast<std::size_t>(level)];
    const int enemies = EnemyCount(*game_);
    if (Chance(0.3)) PauseAndResume();
    if (mayRelaunch_ && ++levelsStarted_ % 29 == 0) {  // a crash in mid-level: what was written stays, nothing is paid
      for (int i = 0; i < enemies / 2; ++i) KillEnemy(i, Chance(0.5), true);
      Relaunch(true);
      return End::Left;
    }
    if (Chance(0.05)) {  // paused and abandoned
      game_->Ok(Cmd("click", {{"path", paths::kPauseButton}}));
      CloseInterstitial(*game_);
      LeaveLevel(*game_, "PauseScreen", "MenuButton", "Menu");
      account_->MenuStarted();
      return End::Left;
    }
    const int kind = Pick(0, 9);
    if (kind < 7) {  // a win, head shots or body shots, by stars chosen ahead
      // The clock is run down so the time left sits mid-way between two multiples of ten.
      const int tens = Pick(0, static_cast<int>((record.timeLimit - 2 - 5) / 10));
      const float timeLeft = static_cast<float>(tens * 10 + 5);
      const float elapse = record.timeLimit - 2 - timeLeft;
      const int stars = Pick(1, 3);
      const float score = stars == 1 ? 20 : stars == 2 ? 50 : 85;
      const float health = std::clamp(std::round(2 * score - timeLeft / record.timeLimit * 100), 1.0f, 200.0f);
      const float reached = BringHealthTo(health);
      if (elapse >= 0.5f) game_->Ok(Cmd("step", {{"frames", static_cast<int>(elapse / 0.5f)}, {"dt", 0.5}}));
      const bool heads = Chance(0.5);
      for (int i = 0; i < enemies; ++i) KillEnemy(i, heads ? Chance(0.8) : Chance(0.1), !Chance(0.1));
      game_->Ok(Cmd("run_until", {{"scene", game_->Ok(Cmd("state"))["scene"]}, {"active", paths::kCompleteScreen}}));
      // (The steps of half a second leave any remainder of the elapse on the clock.)
      account_->Won(story, level, reached, timeLeft + std::fmod(elapse, 0.5f));
      ++(heads ? winsByHead_ : winsByBody_);
      return End::Won;
    }
    const int dying = Pick(0, enemies - 1);
    for (int i = 0; i < dying; ++i) KillEnemy(i, Chance(0.3), true);
    if (kind < 9) {
      game_->Ok(Cmd("run_until", {{"scene", game_->Ok(Cmd("state"))["scene"]},
                                  {"active", paths::kFailScreen},
                                  {"max_seconds", record.timeLimit + 10},
                                  {"dt", 0.5}}));
      ++timeOuts_;
    } else {
      LoseLevel(*game_);
      ++deaths_;
    }
    return End::Lost;
  }

  // Leaves an end screen: to the menu, or the level again, or the next one; true when the
  // game is back on the menu.
  bool LeaveEndScreen(End end, int story, int* level) {
    const char* screen = end == End::Won ? "CompleteScreen" : "FailScreen";
    const int choice = Pick(0, end == End::Won ? 2 : 1);
    if (choice == 0) {
      LeaveLevel(*game_, screen, "MenuButton", "Menu");
      account_->MenuStarted();
      return true;
    }
    const std::string scene = game_->Ok(Cmd("state"))["scene"];
    game_->Ok(Cmd("click", {{"path", std::string("/GameUI/") + screen + (choice == 1 ? "/RestartButton" : "/NextButton")}}));
    game_->Ok(Cmd("step"));
    CloseInterstitial(*game_);
    if (choice == 2) {
      const int levels = static_cast<int>(cat_.stories[static_cast<std::size_t>(story)].levels.size());
      const int c = *level + 1;
      int next = c;
      if (c + 1 < levels + 1) {
        account_->Set(CompositeKey::LastLevelIndex(story), c);
        next = c + 1;
      }
      account_->Set(StaticKey::LevelToPlay, next);
      *level = next - 1;
      ++nexts_;
    } else {
      ++restarts_;
    }
    // The reloaded level shows its HUD again; the end screen's scene never does.
    game_->Ok(Cmd("run_until", {{"scene", scene}, {"active", at::kHud}}));
    return false;
  }

  TempFolder profile_;
  std::mt19937 rng_;
  std::unique_ptr<DriverProcess> game_;
  Catalogue cat_;
  std::unique_ptr<Account> account_;
  bool mayRelaunch_ = true;
  int menuVisits_ = 0, levelsStarted_ = 0;
  int relaunches_ = 0, kills_ = 0, videosWatched_ = 0, videosSkipped_ = 0, claims_ = 0, pauses_ = 0;
  int winsByHead_ = 0, winsByBody_ = 0, timeOuts_ = 0, deaths_ = 0, restarts_ = 0, nexts_ = 0;
  std::map<std::tuple<int, int, bool>, int> purchases_;  // (store, currency, bought)
};

TEST_F(Soak, HundredsOfLevelsLeaveTheProfileExactlyAsPlayed) {
  const char* long_run = std::getenv("STRIKELINE_LONG");
  const int levels = long_run && std::string(long_run) == "1" ? 500 : 50;
  Launch();
  cat_ = ReadCatalogue(*game_);
  ASSERT_FALSE(cat_.stories.empty());
  account_ = std::make_unique<Account>(cat_);
  account_->MenuStarted();
  CheckProfile("after the first launch");

  long rssAfterFirst = 0, rssAfterLast = 0;
  int played = 0;
  while (played < levels && !HasFailure()) {
    // On the menu: spend, watch, claim, perhaps relaunch; the last quarter runs in one process
    // so its memory shows any growth.
    mayRelaunch_ = played < levels * 3 / 4;
    if (Chance(0.5)) Shop();
    if (Chance(0.15)) WatchVideo("CashVideoButton", kCashVideoReward, StaticKey::Cash);
    if (Chance(0.15)) WatchVideo("MedalVideoButton", kMedalVideoReward, StaticKey::Medal);
    if (Chance(0.3)) ClaimQuests();
    // Every sixth visit relaunches, by a quit and by SIGKILL in turn.
    if (mayRelaunch_ && ++menuVisits_ % 6 == 0) Relaunch(menuVisits_ % 12 == 0);
    if (HasFailure()) break;

    const int story = Pick(0, static_cast<int>(cat_.stories.size()) - 1);
    const int unlocked = std::min(account_->Completed(story), static_cast<int>(cat_.stories[story].levels.size()) - 1);
    int level = Chance(0.6) ? unlocked : Pick(0, unlocked);
    PlayLevel(*game_, story, level);
    CloseInterstitial(*game_);
    account_->Set(StaticKey::LastStoryIndex, story);
    account_->Set(CompositeKey::LastLevelIndex(story), level);
    account_->Set(StaticKey::LevelToPlay, level + 1);

    for (;;) {
      const End end = PlayLevelOnce(story, level);
      if (HasFailure() || end == End::Left) break;
      ++played;
      CheckProfile("after level " + std::to_string(played));
      if (played >= levels) {
        LeaveLevel(*game_, end == End::Won ? "CompleteScreen" : "FailScreen", "MenuButton", "Menu");
        account_->MenuStarted();
        break;
      }
      if (LeaveEndScreen(end, story, &level) || HasFailure()) break;
    }
    if (HasFailure()) break;
    const long rss = game_->ResidentKiB();
    if (played >= 1 && rssAfterFirst == 0) rssAfterFirst = rss;
    rssAfterLast = rss;
    EXPECT_EQ(game_->Ok(Cmd("state"))["scene"], "Menu");
  }
  ASSERT_FALSE(HasFailure());
  CheckProfile("at the end");
  std::cout << "soak: " << played << " levels; wins " << winsByHead_ << " by head shots, " << winsByBody_
            << " by body shots; losses " << timeOuts_ << " by time-out, " << deaths_ << " by death; " << pauses_
            << " pauses, " << restarts_ << " restarts, " << nexts_ << " next levels; " << claims_ << " quest claims; "
            << videosWatched_ << " videos watched, " << videosSkipped_ << " skipped; relaunches: " << relaunches_
            << " after a quit, " << kills_ << " after SIGKILL; stars " << account_->Get(StaticKey::Star) << "; resident KiB " << rssAfterFirst
            << " after the first level, " << rssAfterLast << " after the last\n";

  // Every kind of step happened.
  EXPECT_GT(winsByHead_, 0);
  EXPECT_GT(winsByBody_, 0);
  EXPECT_GT(timeOuts_, 0);
  EXPECT_GT(deaths_, 0);
  EXPECT_GT(pauses_, 0);
  EXPECT_GT(restarts_, 0);
  EXPECT_GT(nexts_, 0);
  EXPECT_GT(claims_, 0);
  EXPECT_GT(videosWatched_, 0);
  EXPECT_GT(videosSkipped_, 0);
  EXPECT_GT(relaunches_, 0);
  EXPECT_GT(kills_, 0);
  for (const auto& [store, currency] : {std::pair{0, 0}, {0, 1}, {1, 0}, {2, 0}})
    EXPECT_GT((purchases_[{store, currency, true}]), 0) << "no purchase in store " << store << ", currency " << currency;
  EXPECT_GE(account_->Get(StaticKey::Star), 0);
  EXPECT_LE(account_->Get(StaticKey::Star), kStarLimit);

// gcc tells a build with the address sanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#if !defined(SOAK_UNDER_ASAN)
  // Under the address sanitizer the resident size is mostly its quarantine of freed memory; the
  // sanitizer's own leak check stands in for this there.
  EXPECT_LE(std::abs(rssAfterLast - rssAfterFirst), rssAfterFirst / 10)
      << "resident KiB after the first level " << rssAfterFirst << ", after the last " << rssAfterLast;
#endif

  // A clean quit (the sanitizer build fails it on a leak), and the profile read back as it was.
  ASSERT_EQ(game_->Quit(), 0);
  Launch();
  CheckProfile("after the last relaunch");
  ASSERT_EQ(game_->Quit(), 0);
}

}  // namespace
}  // namespace scenario
