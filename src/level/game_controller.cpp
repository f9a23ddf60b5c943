/*
 * Runs one attempt at a story level, from reading the choice in the preferences to loading the
 * next scene. OnCreate picks and shows the level and arms the rig, OnFirstFrame resets the
 * attempt's counters, and OnFrame refreshes the HUD and runs the clock down. Kills arrive through
 * NPCDie, and a death or a spent clock through LevelFaild. The first result sets outcome_ and
 * starts an end sequence, which waits, freezes the game and, after a win, stores progress and pays
 * rewards. The attempt's kill and head shot counts live in the preferences.
 */
#include "level/game_controller.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "catalog/game_data.h"
#include "level/level_arithmetic.h"
#include "level/world_pose.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_routine.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "profile/composite_key.h"
#include "profile/game_economy.h"
#include "profile/static_key.h"
#include "profile/wrapping_int.h"
#include "services/ads_manager.h"
#include "services/audio_clip_files.h"
#include "services/game_analytics.h"

namespace {

const auto kGameControllerRegistration = engine::Register<GameController>("GameController");

constexpr float kFullHealth = 200;
constexpr float kLowHealth = 50;
constexpr float kHealthPackHeal = 100;
constexpr std::int32_t kGrenadeSlot = shooter::WeaponRack::kGrenadeSlot;
constexpr const char* kPlayerKiller = "Player";
constexpr const char* kHeadHitBody = "NeckHead";

// Wording for Warn, which logs each distinct line once.
std::string Missing(const std::string& what) { return "GameController: no " + what; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void GameController::OnCreate() {
  // Comes first: the steps below read the level and story fields it settles.
  ChooseLevel();
  ShowOnlyLevelToPlay();
  engine::GameObject* rig = engine().Find(shooter::PlayerRig::kRootName);
  Player = rig ? rig->handle() : engine::ObjectHandle();
  if (!rig) Warn(Missing("active object \"Player\": the rig is not set up"));
  SetRigAudio();
  PlaceRig();
  ArmRig();
  // Counted after arming, which overwrites the reserves. This is the starting figure that the
  // shots fired and the accuracy are measured against.
  totalBullets = PlayerBulletsCounts();
}

void GameController::ChooseLevel() {
  prefs::PrefStore& prefs = engine().Prefs();
  lastStoryIndex = prefs.GetInt(StaticKey::LastStoryIndex, 0);
  lastLevelIndex = prefs.GetInt(CompositeKey::LastLevelIndex(prefs.GetInt(StaticKey::LastStoryIndex, 0)), 0);
  // The two indices above count from 0 into the catalogue, while this is a child index under
  // "AllLevels" whose levels start at 1: level index 3 is child 4.
  LevelToPlay = prefs.GetInt(StaticKey::LevelToPlay, 1);

  engine::GameObject* levels = engine().Find("AllLevels");
  AllLevels = levels ? levels->handle() : engine::ObjectHandle();

  // A profile written by a larger content set can name a story, level or child this scene and
  // catalogue do not have; the first level is played instead.
  bool outside = false;
  // Without the catalogue only the child index can be checked. The tests run in order, so a
  // negative or too large story index never reaches the array access.
  if (const GameData* data = GameData::instance.get()) {
    const auto& stories = data->allStoryInformation;
    outside = lastStoryIndex < 0 || static_cast<std::size_t>(lastStoryIndex) >= stories.size() ||
              lastLevelIndex < 0 ||
              static_cast<std::size_t>(lastLevelIndex) >=
                  stories[static_cast<std::size_t>(lastStoryIndex)].allLevelInformation.size();
  }
  // With 11 children, 1 to 10 are accepted; child 0 is not a playable level.
  if (levels && (LevelToPlay < 1 || static_cast<std::size_t>(LevelToPlay) >= levels->ChildCount())) outside = true;
  if (outside) {
    engine().Log("GameController: story " + std::to_string(lastStoryIndex) + ", level " +
                 std::to_string(lastLevelIndex) + ", LevelToPlay " + std::to_string(LevelToPlay) +
                 " are outside the content; playing story 0, level 0 (child 1)");
    // Only the fields change here; the stored preferences keep their values.
    lastStoryIndex = 0;
    lastLevelIndex = 0;
    LevelToPlay = 1;
  }
}

void GameController::ShowOnlyLevelToPlay() {
  engine::GameObject* levels = AllLevels.get();
  if (!levels) return Warn(Missing("active object \"AllLevels\": no level is shown"));
  // Switches off whatever the scene was saved with, child 0 included, so that one level at most is
  // left on.
  for (std::size_t i = 0; i < levels->ChildCount(); ++i) levels->Child(i)->SetActive(false);
  if (engine::GameObject* played = PlayedLevelObject()) played->SetActive(true);
}

void GameController::SetRigAudio() {
  engine::GameObject* rig = Player.get();
  if (!rig) return;
  // The volume serves only as a switch here: 0 disables the sources, while 0.1 and 1 both enable
  // them.
  const bool on = engine().Prefs().GetFloat(StaticKey::GlobalSoundsVolume, 1.0f) != 0.0f;
  // Sources on inactive parts of the rig keep the state the rig template gave them.
  auto visit = [on](auto& self, engine::GameObject& object) -> void {
    if (!object.activeInHierarchy()) return;
    for (const auto& b : object.behaviours())
      if (auto* source = dynamic_cast<shooter::AudioSource*>(b.get())) source->SetEnabled(on);
    for (const auto& child : object.children()) self(self, *child);
  };
  // A lambda has no name for itself inside its body, so it is passed in as its own first argument
  // to recurse.
  visit(visit, *rig);
}

void GameController::PlaceRig() {
  engine::GameObject* rig = Player.get();
  engine::GameObject* played = PlayedLevelObject();
  if (!rig || !played) return;
  engine::GameObject* spawn = played->FindChild("PlayerPosition");
  if (!spawn) return Warn(Missing("\"PlayerPosition\" under " + engine::ObjectPathOf(played) + ": the rig stays put"));
  // Position and rotation are matched in world space, so the two objects may have different
  // parents; the scale is copied as the local value.
  level::SetWorldPosition(*rig, spawn->WorldPosition());
  level::SetWorldRotation(*rig, spawn->WorldRotationQuat());
  rig->transform().scale = spawn->transform().scale;
}

// Gives the rig the weapons chosen in the profile with the ammunition the level record grants.
// Slots are only ever switched to owned here; the others keep what the rig came with. Without a
// record no slot is touched, but the start slot and the look sensitivity are still set.
void GameController::ArmRig() {
  if (!Player.get()) return;
  auto rig = rig_.Find(engine());
  if (!rig) return;
  prefs::PrefStore& prefs = engine().Prefs();
  const Level::LevelInformation* record = PlayedLevel();
  shooter::WeaponRack* rack = rig->rack;
  if (!rack) Warn(Missing("WeaponRack on \"Player/FPS Weapons\": the rig is not armed"));

  // Null when there is no rack, which has been reported above, or when the slot does not exist,
  // which is reported here.
  auto slot = [&](std::int32_t index) -> shooter::WeaponSlot* {
    shooter::WeaponSlot* s = rack ? rack->Slot(index) : nullptr;
    if (rack && !s)
      Warn("GameController: the rig has no weapon at slot " + std::to_string(index) + " (slotOrder holds " +
           std::to_string(rack->slotOrder.size()) + ")");
    return s;
  };

  const std::int32_t primary = prefs.GetInt(StaticKey::OryxPrimaryWeapon, 2);
  if (record && rack)
    if (shooter::WeaponSlot* s = slot(primary)) {
      s->owned = true;
      s->reserveAmmo = record->PrimaryWeaponAmo;
    }
  // -1 stands for no secondary weapon; PlayerBulletsCounts makes the same test with the same
  // default, so both look at the same slots.
  const std::int32_t secondary = prefs.GetInt(StaticKey::OryxSecondaryWeapon, 4);
  if (record && rack && secondary != -1)
    if (shooter::WeaponSlot* s = slot(secondary)) {
      s->owned = true;
      s->reserveAmmo = record->SecondaryWeaponAmo;
    }
  // GrenadeAmo only switches the grenades on; their number is the profile's stock.
  if (record && rack && record->GrenadeAmo != 0)
    if (shooter::WeaponSlot* s = slot(kGrenadeSlot)) {
      s->owned = true;
      s->reserveAmmo = prefs.GetInt(StaticKey::Grenade, 0);
    }
  // Changed only if the slot exists, so the rack never starts on a missing weapon because of this
  // preference.
  if (rack && slot(primary)) rack->startSlot = prefs.GetInt(StaticKey::OryxPrimaryWeapon, 2);

  // The stored setting is scaled by ten: the default 0.5 becomes 5.
  if (rig->look) rig->look->lookSensitivity = prefs.GetFloat(StaticKey::AIMSensitivity, 0.5f) * 10.0f;
  else Warn(Missing("LookControl on \"Player/FPS Camera\""));
}

// Adds magazine and reserve of the primary and secondary guns; grenades are left out. With 30 + 90
// and 12 + 36 rounds it returns 168. A missing slot adds 0, and a missing rig or rack gives 0.
float GameController::PlayerBulletsCounts() const {
  auto rig = rig_.Find(engine());
  if (!rig || !rig->rack) return 0;
  const prefs::PrefStore& prefs = engine().Prefs();
  // 64-bit, so that adding large reserves cannot overflow before the conversion to float.
  auto rounds = [&](std::int32_t index) -> std::int64_t {
    const shooter::WeaponSlot* s = rig->rack->Slot(index);
    return s ? std::int64_t{s->reserveAmmo} + s->magazineRounds : 0;
  };
  std::int64_t sum = rounds(prefs.GetInt(StaticKey::OryxPrimaryWeapon, 2));
  const std::int32_t secondary = prefs.GetInt(StaticKey::OryxSecondaryWeapon, 4);
  if (secondary != -1) sum += rounds(secondary);
  return static_cast<float>(sum);
}

void GameController::OnFirstFrame() {
  dontRunAd = false;
  if (auto* ads = AdsManager::instance.get()) ads->HideBanner();
  else Warn(Missing("AdsManager"));
  if (auto* audio = AudioClipFiles::instance.get()) {
    audio->SettingGlobalSoundAndMusicVolume();
    audio->PlayStoryMusic(lastStoryIndex);
  } else {
    Warn(Missing("AudioClipFiles"));
  }
  prefs::PrefStore& prefs = engine().Prefs();
  // These two counters outlast the scene in the preferences, so they must go back to 0 before the
  // first kill; otherwise the last attempt's head shots would earn a bonus again.
  prefs.SetInt(StaticKey::LevelKillShot, 0);
  prefs.SetInt(StaticKey::LevelHeadShot, 0);
  prefs.SetInt(StaticKey::MiniMapSize, 1);
  // Must precede the start event below, whose report carries the enemy count.
  CountEnemies();
  WireHealthButton();
  levelBouns = 0;
  healthBouns = 0;
  timeBouns = 0;
  headShotBouns = 0;
  totalBouns = 0;
  // Without a record the clock keeps the value it already has.
  if (const Level::LevelInformation* record = PlayedLevel()) levelTime = record->timeToCompleteLevel;
  LogEvent("Level_Start_" + std::to_string(LevelToPlay));
}

void GameController::CountEnemies() {
  levelEnemies_.clear();
  engine::GameObject* played = PlayedLevelObject();
  engine::GameObject* enemies = played ? played->FindChild("LevelEnemy") : nullptr;
  if (played && !enemies) Warn(Missing("\"LevelEnemy\" under " + engine::ObjectPathOf(played) + ": no enemies"));
  // Only direct children count as enemies; anything nested deeper belongs to one of them.
  if (enemies)
    for (const auto& child : enemies->children())
      if (!child->IsDestroyed()) levelEnemies_.push_back(child->handle());
  // The two start equal. TotalEnemyCount then falls with each death, while TotalEnemy stays as the
  // total.
  TotalEnemy = TotalEnemyCount = static_cast<std::int32_t>(levelEnemies_.size());
}

void GameController::WireHealthButton() {
  engine::GameObject* hud = engine().Find("PlayerHealth");
  if (!hud) Warn(Missing("active object \"PlayerHealth\": no health bar, button or arrow"));
  // Warns about a missing child only if the HUD itself was found, so one missing HUD does not
  // bring four warnings.
  auto child = [&](const char* name) {
    engine::GameObject* found = hud ? hud->FindChild(name) : nullptr;
    if (hud && !found) Warn(Missing(std::string("\"") + name + "\" under \"PlayerHealth\""));
    return found ? found->handle() : engine::ObjectHandle();
  };
  PlayerHealth = child("Health_inner");
  HealthBtn = child("HealthBtn");
  Arrow = child("Arrow");
  engine::GameObject* button_object = HealthBtn.get();
  if (!button_object) return;
  auto* button = button_object->Get<engine::Button>();
  if (!button) return Warn(Missing("Button on \"PlayerHealth/HealthBtn\""));
  // The listener holds a reference that can expire rather than `this`, so a click after the
  // controller is gone does nothing.
  button->AddListener([self = SelfRef<GameController>()] {
    if (GameController* controller = self.get()) controller->HealthButtonClicked();
  });
}

// ---------------------------------------------------------------------------------------------
// HUD and clock

void GameController::OnFrame() {
  ShowCounters();
  ShowHealth();
  // Also runs during the wait after the last kill, so the time bonus and the stars use what is
  // left after that wait, not at the kill.
  levelTime -= engine().deltaTime();
  UpdateLevelTimer(levelTime);
}

void GameController::ShowCounters() {
  // Enemies left over enemies in all: 3 of 10 killed shows "7 / 10".
  SetText(TotalEnemyCountText, std::to_string(TotalEnemyCount) + " / " + std::to_string(TotalEnemy));
  if (const Level::LevelInformation* record = PlayedLevel()) {
    // Every frame: built in a kept buffer, so an unchanged line costs no allocation.
    std::string& mission = hud_line_;
    mission.assign(record->levelTitle).append(" : Kill ").append(std::to_string(TotalEnemyCount)).append(" Enemey.");
    SetText(levelText2, mission);
    SetText(levelText1, mission);
    SetText(levelText, mission);
  }
  auto rig = rig_.Find(engine());
  if (!rig || !rig->rack) return Warn(Missing("WeaponRack on an active \"Player\": no ammunition counters"));
  // The 10 is fixed text; only the first number follows the slot.
  if (const shooter::WeaponSlot* grenades = rig->rack->Slot(kGrenadeSlot))
    SetText(TotalGrenadeCountText, std::to_string(grenades->reserveAmmo) + " / 10");
  else
    Warn("GameController: the rig has no grenade slot " + std::to_string(kGrenadeSlot));
  // With the grenades in hand the counter keeps the last gun's figures.
  if (rig->rack->currentSlot != kGrenadeSlot)
    if (const shooter::WeaponSlot* gun = rig->rack->weaponInHand.get())
      SetText(TotalGunAmoCountText, std::to_string(gun->magazineRounds) + " / " + std::to_string(gun->reserveAmmo));
}

void GameController::ShowHealth() {
  const shooter::RigVitals* vitals = Vitals();
  if (!vitals) return;
  // The bar is full at 200, so 150 health fills three quarters of it.
  if (engine::GameObject* bar = PlayerHealth.get())
    if (auto* image = bar->Get<engine::Image>()) image->SetFillAmount(vitals->currentHealth / kFullHealth);
  // Shown below 50 health; at exactly 50 it is hidden.
  if (engine::GameObject* arrow = Arrow.get()) arrow->SetActive(vitals->currentHealth < kLowHealth);
}

void GameController::UpdateLevelTimer(float totalSeconds) {
  if (levelTime <= 0) {
    SetText(levelTimeText, "00:00");
    LevelFaild();  // the first time only: the attempt's outcome is decided then
    return;
  }
  SetText(levelTimeText, level::CountdownText(totalSeconds));
}

// ---------------------------------------------------------------------------------------------
// Health button and pause

void GameController::HealthButtonClicked() {
  PlayButtonSound();
  GameEconomy* economy = GameEconomy::instance.get();
  if (!economy) {
    Warn(Missing("GameEconomy: the health button does nothing"));
  } else if (economy->CheckRequiredHealth(1)) {
    // A pack is taken only when it heals someone.
    if (shooter::RigVitals* vitals = Vitals()) {
      vitals->Heal(kHealthPackHeal, false);
      economy->SubtractHealth(1);
      engine().Log("Health btn");
    }
  } else {
    // No pack in stock: the rewarded video is the way to health, whatever the hit points.
    ShowHealthVideo(AdPlacement::LevelHealthButton);
  }
  // Sent whichever branch ran, so the event counts clicks, not heals.
  LogEvent("Health_Button_Clicked");
}

void GameController::HealthRewardedVideo() { ShowHealthVideo(AdPlacement::LevelHealthVideo); }

void GameController::PauseGame() {
  // Tells GoToMenu that an interstitial has been shown; ResumeGame clears it, so a later exit
  // shows one again.
  dontRunAd = true;
  PlayerUiDisable();
  engine().SetTimeScale(0);
  Show(gameControllerUi, false, "gameControllerUi");
  Show(gamePauseScreen, true, "gamePauseScreen");
  PauseMusic();
  ShowInterstitial(AdPlacement::LevelPause);
  LogEvent("PauseGame");
}

void GameController::ResumeGame() {
  dontRunAd = false;
  PlayerUiEnaable();
  engine().SetTimeScale(1);
  Show(gameControllerUi, true, "gameControllerUi");
  Show(gamePauseScreen, false, "gamePauseScreen");
  ResumeMusic();
  LogEvent("ResumeGame");
}

void GameController::PlayerUiDisable() {
  const shooter::RigVitals* vitals = Vitals();
  if (!vitals) return;
  // The widgets belong to the rig rather than to gameControllerUi, so hiding that screen alone is
  // not relied on to hide them.
  for (const engine::ObjectHandle* overlay : {&vitals->painOverlay, &vitals->crosshairWidget, &vitals->hitMarkerWidget})
    if (engine::GameObject* o = overlay->get()) o->SetActive(false);
}

void GameController::PlayerUiEnaable() {
  // The pain overlay comes back by itself at the next hurt.
  const shooter::RigVitals* vitals = Vitals();
  if (!vitals) return;
  for (const engine::ObjectHandle* overlay : {&vitals->crosshairWidget, &vitals->hitMarkerWidget})
    if (engine::GameObject* o = overlay->get()) o->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Kills and outcome

void GameController::NPCDie(const std::optional<std::string>& hitBody, float maximumDistance,
                            const std::optional<std::string>& killBy) {
  // An empty killBy does not equal "Player", so a death by another or unknown cause lowers the
  // enemy count below without crediting a kill, a head shot or a distance.
  if (killBy == kPlayerKiller) {
    if (hitBody == kHeadHitBody) LevelHeadShotAdd();
    LevelKillShotAdd();
    UpdateLongestShot(maximumDistance);
  }
  --TotalEnemyCount;
  // A death beyond the count (a character outside "LevelEnemy") finds the outcome decided.
  if (TotalEnemyCount <= 0) LevelComplete();
}

void GameController::LevelKillShotAdd() {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(StaticKey::LevelKillShot, WrappingAdd(prefs.GetInt(StaticKey::LevelKillShot, 0), 1));
}

void GameController::LevelHeadShotAdd() {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(StaticKey::LevelHeadShot, WrappingAdd(prefs.GetInt(StaticKey::LevelHeadShot, 0), 1));
}

void GameController::UpdateLongestShot(float shot) {
  prefs::PrefStore& prefs = engine().Prefs();
  // Written only when the record is beaten; an equal distance leaves it alone.
  if (shot > prefs.GetFloat(StaticKey::LongestShot, 0.0f)) prefs.SetFloat(StaticKey::LongestShot, shot);
}

// An attempt ends once: a death or a time-out in the wait after the last kill, or a second
// failure report, must not turn the result round or run a second end sequence.
void GameController::LevelComplete() {
  if (outcome_) return;
  StartSequence("WaitForCompleteScreen");
  // Outcome and cause are set before the event is logged, because its report copies them.
  outcome_ = "complete";
  cause_ = "cleared";
  LogEvent("LevelComplete");
}

void GameController::LevelFaild() {
  if (outcome_) return;
  StartSequence("WaitForFaildScreen");
  // From here on a late LevelComplete returns at once, so killing the last enemy during the wait
  // does not turn a failure into a win.
  outcome_ = "fail";
  // The clock calls this only once it has run out; any other call is the player's death.
  cause_ = levelTime <= 0 ? "time_out" : "killed";
  LogEvent("LevelFail");
}

engine::Sequence GameController::WaitForCompleteScreen() {
  // The game runs on during this wait, and further deaths may still be reported.
  co_await engine::WaitSeconds(2);
  // Nothing below waits again, so the freeze, the stored totals and the bonus texts are all done
  // in one go, and the player never sees the screen half filled.
  FreezeForEndScreen();
  UnlockNextLevel();
  Show(gameCompleteScreen, true, "gameCompleteScreen");
  UpdateEnemyKillShot();
  UpdateEnemyKillHeadShot();
  UpdateShotAccuracy();
  CalculateLevelBouns();
}

engine::Sequence GameController::WaitForFaildScreen() {
  co_await engine::WaitSeconds(2);
  FreezeForEndScreen();
  Show(gameFailScreen, true, "gameFailScreen");
}

// Unlike PauseGame it shows no interstitial and leaves dontRunAd alone, so going to the menu from
// an end screen can still show one.
void GameController::FreezeForEndScreen() {
  PlayerUiDisable();
  PauseMusic();
  engine().SetTimeScale(0);
  Show(gameControllerUi, false, "gameControllerUi");
}

void GameController::UnlockNextLevel() {
  // With 11 children, winning level 9 stores 9, while winning level 10 returns early, as there is
  // no child 11.
  const std::int32_t played = LevelToPlay;
  // The last level of a scene unlocks nothing.
  if (played + 1 >= AllLevelsChildCount()) return;
  prefs::PrefStore& prefs = engine().Prefs();
  const std::string key = CompositeKey::StoryLevelCompleted(lastStoryIndex);
  // Holds the highest level won: replaying level 3 when 7 is stored changes nothing.
  if (prefs.GetInt(key, 0) < played) prefs.SetInt(key, played);
}

void GameController::UpdateEnemyKillShot() {
  prefs::PrefStore& prefs = engine().Prefs();
  // Adds the attempt's count to the lifetime total, so it must run once per attempt; outcome_ sees
  // to that by letting one end sequence start.
  prefs.SetInt(StaticKey::TotalEnemyKillShot,
               WrappingAdd(prefs.GetInt(StaticKey::TotalEnemyKillShot, 0), prefs.GetInt(StaticKey::LevelKillShot, 0)));
}

void GameController::UpdateEnemyKillHeadShot() {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(StaticKey::TotalEnemyKillHeadShot, WrappingAdd(prefs.GetInt(StaticKey::TotalEnemyKillHeadShot, 0),
                                                            prefs.GetInt(StaticKey::LevelHeadShot, 0)));
}

void GameController::UpdateShotAccuracy() {
  prefs::PrefStore& prefs = engine().Prefs();
  // Merges this attempt into the stored figure rather than replacing it, so a second call would
  // count the attempt twice.
  const float stored = prefs.GetFloat(StaticKey::ShotAccuracy, 0.0f);
  const float figure = level::LevelAccuracy(PlayerBulletsCounts(), totalBullets, TotalEnemy);
  prefs.SetFloat(StaticKey::ShotAccuracy, level::CombinedAccuracy(stored, figure));
}

void GameController::CalculateLevelBouns() {
  const Level::LevelInformation* record = PlayedLevel();
  const shooter::RigVitals* vitals = Vitals();
  // Without either of them nothing below happens: no cash, no medals and no stars.
  if (!record || !vitals) return Warn(Missing("level record or rig health: no bonus is paid"));
  const float health = vitals->currentHealth;
  prefs::PrefStore& prefs = engine().Prefs();

  levelBouns = record->levelCashReward;
  levelMedal = record->levelMedalReward;
  healthBouns = level::HealthBonus(health);
  timeBouns = level::TimeBonus(levelTime);
  // Ten for each head shot by the player: 4 give 40.
  headShotBouns = WrappingMultiply(prefs.GetInt(StaticKey::LevelHeadShot, 0), 10);
  // Medals stay out of this sum: 500 for the level, 40 for head shots, 100 for health and 30 for
  // time make 670 cash.
  totalBouns = WrappingAdd(WrappingAdd(WrappingAdd(levelBouns, headShotBouns), healthBouns), timeBouns);

  SetText(levelBounsText, std::to_string(levelBouns));
  SetText(healthBounsText, std::to_string(healthBouns));
  SetText(timeBounsText, std::to_string(timeBouns));
  SetText(headShotBounsText, std::to_string(headShotBouns));
  SetText(totalBounsText, std::to_string(totalBouns));
  SetText(levelMedalText, std::to_string(levelMedal));

  GameEconomy* economy = GameEconomy::instance.get();
  if (economy) {
    economy->AddCash(totalBouns);
    economy->AddMedal(levelMedal);
  } else {
    Warn(Missing("GameEconomy: the bonus is not paid"));
  }

  // Rates the win by the health left and by the time left against the time allowed.
  const std::int32_t stars =
      level::StarsForScore(level::StarScore(health, levelTime, record->timeToCompleteLevel));
  // The last win counts, even when an earlier one earned more.
  prefs.SetInt(CompositeKey::StoryLevelStars(lastStoryIndex, LevelToPlay - 1), stars);
  if (economy) economy->AddStar(stars);
  ColourStars(stars);
}

void GameController::ColourStars(std::int32_t stars) {
  // Two stars colour images 0 and 1; the rest keep the scene's colour. A rating above the number
  // of images stops at the last image.
  for (std::size_t i = 0; i < levelStars.size() && static_cast<std::int32_t>(i) < stars; ++i)
    if (engine::Image* star = levelStars[i].get()) star->color = starColor;
}

// ---------------------------------------------------------------------------------------------
// Leaving the level

void GameController::GoToMenu() {
  // Pausing has shown an interstitial already.
  if (!dontRunAd) ShowInterstitial(AdPlacement::LevelToMenu);
  // The pause and the end screens leave the time scale at 0, so it is restored before the menu
  // loads.
  engine().SetTimeScale(1);
  Show(gameLoadingScreen, true, "gameLoadingScreen");
  StartSequence(LoadAsynchronously("Menu"));
  LogEvent("GoToHomeScreen");
}

void GameController::RestartLevel() {
  ShowInterstitial(AdPlacement::LevelRestart);
  Show(gameLoadingScreen, true, "gameLoadingScreen");
  // The stored level choice is not touched, so the reloaded scene's ChooseLevel picks the same
  // level again.
  StartSequence(LoadAsynchronously(engine().ActiveSceneName()));
  LogEvent("RestartLevel");
}

void GameController::NextLevel() {
  ShowInterstitial(AdPlacement::LevelNext);
  Show(gameLoadingScreen, true, "gameLoadingScreen");
  prefs::PrefStore& prefs = engine().Prefs();
  const std::int32_t played = LevelToPlay;
  // With 11 children, leaving level 3 stores level index 3 and child 4. On level 10 nothing
  // follows, so next stays 10 and the same level is loaded again.
  std::int32_t next = played;
  if (played + 1 < AllLevelsChildCount()) {
    // Child c + 1 is level index c.
    prefs.SetInt(CompositeKey::LastLevelIndex(prefs.GetInt(StaticKey::LastStoryIndex, 0)), played);
    next = played + 1;
  }
  // Must be stored before the load starts, since the new scene's controller reads it in
  // ChooseLevel.
  prefs.SetInt(StaticKey::LevelToPlay, next);
  StartSequence(LoadAsynchronously(engine().ActiveSceneName()));
  // The LevelToPlay field has not changed, so the report describes the level being left, not the
  // next one.
  LogEvent("NextLevel");
}

engine::Sequence GameController::LoadAsynchronously(std::string sceneName) {
  return engine::LoadWithProgress(engine(), std::move(sceneName), loadingTopImage, loadingScreenProgress);
}

// ---------------------------------------------------------------------------------------------
// Lookups and services

const Level::LevelInformation* GameController::PlayedLevel() {
  // Returns a pointer into the catalogue's own vectors: callers read it straight away and do not
  // keep or free it.
  const GameData* data = GameData::instance.get();
  if (!data) {
    Warn(Missing("GameData: the level record is unknown"));
    return nullptr;
  }
  const auto& stories = data->allStoryInformation;
  // Checked again here because ChooseLevel cannot check without a catalogue, and its fallback of
  // story 0, level 0 may not exist in an empty one.
  if (lastStoryIndex >= 0 && static_cast<std::size_t>(lastStoryIndex) < stories.size()) {
    const auto& levels = stories[static_cast<std::size_t>(lastStoryIndex)].allLevelInformation;
    if (lastLevelIndex >= 0 && static_cast<std::size_t>(lastLevelIndex) < levels.size())
      return &levels[static_cast<std::size_t>(lastLevelIndex)];
  }
  Warn(Missing("level record for story " + std::to_string(lastStoryIndex) + ", level " +
               std::to_string(lastLevelIndex)));
  return nullptr;
}

engine::GameObject* GameController::PlayedLevelObject() {
  engine::GameObject* levels = AllLevels.get();
  if (!levels) return nullptr;
  // Null here covers a level index the scene does not have; callers check it before use.
  engine::GameObject* played = levels->Child(LevelToPlay);
  if (!played) Warn(Missing("child " + std::to_string(LevelToPlay) + " of \"AllLevels\""));
  return played;
}

shooter::RigVitals* GameController::Vitals() {
  // Looked up at each call, so callers get the rig as it is now and must handle null.
  auto rig = rig_.Find(engine());
  if (!rig || !rig->vitals) {
    Warn(Missing("RigVitals on an active \"Player/FPS Player\""));
    return nullptr;
  }
  return rig->vitals;
}

std::int32_t GameController::AllLevelsChildCount() {
  engine::GameObject* levels = AllLevels.get();
  // With no "AllLevels" the 0 makes UnlockNextLevel store nothing and NextLevel stay on the same
  // level.
  return levels ? static_cast<std::int32_t>(levels->ChildCount()) : 0;
}

void GameController::Warn(const std::string& line) {
  // The insert succeeds only for a line not seen before, so methods that run every frame can warn
  // without flooding the log.
  if (warned_.insert(line).second) engine().Log(line);
}

level::LevelReport GameController::Report() const {
  level::LevelReport report;
  // The story is reported from 1, to match LevelToPlay, which already counts from 1.
  report.story = lastStoryIndex + 1;
  report.level = LevelToPlay;
  report.enemies = TotalEnemy;
  // Includes deaths not caused by the player, unlike the head shots below: 10 enemies with 4 left
  // report 6 kills.
  report.kills = TotalEnemy - TotalEnemyCount;
  report.headShots = engine().Prefs().GetInt(StaticKey::LevelHeadShot, 0);
  report.timeLeft = levelTime > 0 ? levelTime : 0;
  const float bulletsLeft = PlayerBulletsCounts();
  // Reloading moves rounds from reserve to magazine and leaves the sum alone, so the difference is
  // the rounds spent: 168 at the start and 140 now make 28 shots.
  report.shots = static_cast<std::int32_t>(totalBullets - bulletsLeft);
  report.accuracy = level::LevelAccuracy(bulletsLeft, totalBullets, TotalEnemy);
  // Read quietly: a rig that is missing is logged where the level needs it, not here.
  if (const auto rig = shooter::PlayerRig::Find(engine())) {
    if (rig->vitals) report.health = rig->vitals->currentHealth;
    if (rig->rack)
      if (const engine::GameObject* weapon = rig->rack->weaponInHand.object().get()) report.weapon = weapon->name();
  }
  // Both stay empty until the attempt is decided, so earlier events carry no outcome.
  report.outcome = outcome_;
  report.cause = cause_;
  return report;
}

void GameController::LogEvent(const std::string& name) {
  // Each event carries a fresh snapshot of the attempt, so fields it should show must be set
  // before the call.
  if (auto* analytics = GameAnalytics::instance.get()) analytics->LogEvent(name, level::ToEventParams(Report()));
  else Warn(Missing("GameAnalytics: events are not logged"));
}

void GameController::ShowInterstitial(AdPlacement placement) {
  if (auto* ads = AdsManager::instance.get()) ads->ShowInterstitial(placement);
  else Warn(Missing("AdsManager"));
}

void GameController::ShowHealthVideo(AdPlacement placement) {
  if (auto* ads = AdsManager::instance.get()) ads->ShowRewardedVideo(RewardType::HealthPack, placement);
  else Warn(Missing("AdsManager"));
}

void GameController::PlayButtonSound() {
  if (auto* audio = AudioClipFiles::instance.get()) audio->PlayUIButtonSound();
  else Warn(Missing("AudioClipFiles"));
}

void GameController::PauseMusic() {
  if (auto* audio = AudioClipFiles::instance.get()) audio->PauseAllMusic();
  else Warn(Missing("AudioClipFiles"));
}

void GameController::ResumeMusic() {
  if (auto* audio = AudioClipFiles::instance.get()) audio->ResumeAllMusic();
  else Warn(Missing("AudioClipFiles"));
}

// The field name is used only in the warning, to tell which screen is not connected.
void GameController::Show(const engine::ObjectHandle& screen, bool shown, const char* field) {
  if (engine::GameObject* o = screen.get()) o->SetActive(shown);
  else Warn(Missing(std::string("object in ") + field));
}

void GameController::SetText(const engine::Ref<engine::Text>& widget, const std::string& text) {
  // A missing text widget is passed over without a warning, unlike a missing screen in Show.
  if (engine::Text* t = widget.get()) t->text = text;
}
