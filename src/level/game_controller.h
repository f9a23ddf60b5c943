#pragma once
// The controller of one level inside a story scene, on the scene object "GameController": it
// picks the level to play, arms the player rig from the profile, runs the HUD and the level
// clock, counts kills and decides the outcome, pays the bonus and leaves the level.
//
// A scene that breaks the story-scene contract (level/story_scene_contract.h) never crashes it:
// each missing piece writes one log line and the step that needs it is skipped.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/sequence.h"
#include "platform/engine/widgets.h"
#include "platform/shooter/level_hooks.h"
#include "platform/shooter/player_rig.h"
#include "level/level_report.h"

namespace Level {
struct LevelInformation;
}
enum class AdPlacement : std::int32_t;
namespace shooter {
class RigVitals;
}

class GameController : public engine::Behaviour, public shooter::LevelHooks {
  REFLECTED_TYPE(GameController)
 public:
  // --- which level is played
  REFLECTED_FIELD(std::int32_t, LevelToPlay) = 1;    // child of "AllLevels" played
  REFLECTED_FIELD(engine::ObjectHandle, Player);     // the rig "Player"
  REFLECTED_FIELD(engine::ObjectHandle, AllLevels);  // parent of the level objects
  REFLECTED_FIELD(float, totalBullets) = 0;          // bullets held right after set-up
  REFLECTED_FIELD(std::int32_t, lastStoryIndex) = 0;
  REFLECTED_FIELD(std::int32_t, lastLevelIndex) = 0;
  // --- mission line (scene)
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelText1);
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelText2);
  // --- completion stars (scene)
  REFLECTED_FIELD(std::vector<engine::Ref<engine::Image>>, levelStars);
  REFLECTED_FIELD(engine::Color, starColor);
  // --- screens (scene)
  REFLECTED_FIELD(engine::ObjectHandle, gameControllerUi);
  REFLECTED_FIELD(engine::ObjectHandle, gamePauseScreen);
  REFLECTED_FIELD(engine::ObjectHandle, gameCompleteScreen);
  REFLECTED_FIELD(engine::ObjectHandle, gameFailScreen);
  REFLECTED_FIELD(engine::ObjectHandle, gameLoadingScreen);
  REFLECTED_FIELD(engine::Ref<engine::Image>, loadingTopImage);
  REFLECTED_FIELD(engine::Ref<engine::Text>, loadingScreenProgress);
  // --- enemies
  REFLECTED_FIELD(std::int32_t, TotalEnemy) = 0;       // at the start
  REFLECTED_FIELD(std::int32_t, TotalEnemyCount) = 0;  // still alive
  REFLECTED_FIELD(engine::Ref<engine::Text>, TotalEnemyCountText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, TotalGrenadeCountText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, TotalGunAmoCountText);
  // --- health HUD (found at the first frame)
  REFLECTED_FIELD(engine::ObjectHandle, PlayerHealth);  // the image "Health_inner"
  REFLECTED_FIELD(engine::ObjectHandle, HealthBtn);
  REFLECTED_FIELD(engine::ObjectHandle, Arrow);
  // --- bonus lines (scene) and parts
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelBounsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelMedalText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, healthBounsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, timeBounsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, headShotBounsText);
  REFLECTED_FIELD(engine::Ref<engine::Text>, totalBounsText);
  REFLECTED_FIELD(std::int32_t, levelBouns) = 0;
  REFLECTED_FIELD(std::int32_t, levelMedal) = 0;
  REFLECTED_FIELD(std::int32_t, healthBouns) = 0;
  REFLECTED_FIELD(std::int32_t, timeBouns) = 0;
  REFLECTED_FIELD(std::int32_t, headShotBouns) = 0;
  REFLECTED_FIELD(std::int32_t, totalBouns) = 0;
  // --- clock
  REFLECTED_FIELD(engine::Ref<engine::Text>, levelTimeText);
  REFLECTED_FIELD(float, levelTime) = 0;  // seconds left
  REFLECTED_FIELD(bool, dontRunAd) = false;  // paused: leaving for the menu shows no second interstitial

  // Bullets in the primary and secondary weapon now; grenades never count.
  REFLECTED_METHOD(float, PlayerBulletsCounts, () const);

  // --- HUD, clock, health button, pause
  REFLECTED_METHOD(void, UpdateLevelTimer, (float totalSeconds));
  REFLECTED_METHOD(void, HealthButtonClicked, ());
  REFLECTED_METHOD(void, HealthRewardedVideo, ());
  REFLECTED_METHOD(void, PauseGame, ());
  REFLECTED_METHOD(void, ResumeGame, ());

  // --- kills and outcome (the kits' hooks)
  void NPCDie(const std::optional<std::string>& hitBody, float maximumDistance,
              const std::optional<std::string>& killBy) override;
  REFLECTED_METHOD(void, LevelComplete, ());
  REFLECTED_METHOD(void, LevelFaild, ()) override;
  REFLECTED_METHOD(void, UpdateLongestShot, (float shot));
  REFLECTED_METHOD(void, UpdateEnemyKillShot, ());
  REFLECTED_METHOD(void, UpdateEnemyKillHeadShot, ());
  REFLECTED_METHOD(void, UpdateShotAccuracy, ());

  // --- leaving the level
  REFLECTED_METHOD(void, GoToMenu, ());
  REFLECTED_METHOD(void, RestartLevel, ());
  REFLECTED_METHOD(void, NextLevel, ());

  // What the level's analytics events tell about it now.
  level::LevelReport Report() const;

  // The level's enemies as counted at the first frame (the children of the played level's
  // "LevelEnemy", in order), dead or alive since; what the automation driver addresses by index.
  const std::vector<engine::ObjectHandle>& LevelEnemies() const { return levelEnemies_; }

  // Timed sequences, registered so that they start by name.
  REFLECTED_METHOD(engine::Sequence, WaitForCompleteScreen, ());
  REFLECTED_METHOD(engine::Sequence, WaitForFaildScreen, ());
  REFLECTED_METHOD(engine::Sequence, LoadAsynchronously, (std::string sceneName));

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // set-up steps
  void ChooseLevel();
  void ShowOnlyLevelToPlay();
  void SetRigAudio();
  void PlaceRig();
  void ArmRig();
  void CountEnemies();
  void WireHealthButton();

  // HUD steps
  void ShowCounters();
  void ShowHealth();

  void PlayerUiDisable();
  void PlayerUiEnaable();
  void LevelKillShotAdd();
  void LevelHeadShotAdd();
  void CalculateLevelBouns();
  void UnlockNextLevel();
  void FreezeForEndScreen();
  void ColourStars(std::int32_t stars);

  // lookups that may miss; each miss is logged once
  const Level::LevelInformation* PlayedLevel();
  engine::GameObject* PlayedLevelObject();
  shooter::RigVitals* Vitals();
  std::int32_t AllLevelsChildCount();
  void Warn(const std::string& line);

  // services
  void LogEvent(const std::string& name);
  void ShowInterstitial(AdPlacement placement);
  void ShowHealthVideo(AdPlacement placement);
  void PlayButtonSound();
  void PauseMusic();
  void ResumeMusic();
  void Show(const engine::ObjectHandle& screen, bool shown, const char* field);
  void SetText(const engine::Ref<engine::Text>& widget, const std::string& text);

  std::vector<engine::ObjectHandle> levelEnemies_;
  // The attempt's outcome, "complete" or "fail", once decided: it stands, and the events after
  // it carry it.
  std::optional<std::string> outcome_;
  std::optional<std::string> cause_;
  std::string hud_line_;  // the mission line, rebuilt every frame in place
  shooter::RigFinder rig_;  // the HUD reads the rig every frame: found once, kept by handle
  std::set<std::string> warned_;
};
