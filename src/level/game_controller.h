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
 public:
  // --- which level is played
  std::int32_t LevelToPlay = 1;       // child of "AllLevels" played
  engine::ObjectHandle Player;        // the rig "Player"
  engine::ObjectHandle AllLevels;     // parent of the level objects
  float totalBullets = 0;             // bullets held right after set-up
  std::int32_t lastStoryIndex = 0;
  std::int32_t lastLevelIndex = 0;
  // --- mission line (scene)
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> levelText1;
  engine::Ref<engine::Text> levelText2;
  // --- completion stars (scene)
  std::vector<engine::Ref<engine::Image>> levelStars;
  engine::Color starColor;
  // --- screens (scene)
  engine::ObjectHandle gameControllerUi;
  engine::ObjectHandle gamePauseScreen;
  engine::ObjectHandle gameCompleteScreen;
  engine::ObjectHandle gameFailScreen;
  engine::ObjectHandle gameLoadingScreen;
  engine::Ref<engine::Image> loadingTopImage;
  engine::Ref<engine::Text> loadingScreenProgress;
  // --- enemies
  std::int32_t TotalEnemy = 0;       // at the start
  std::int32_t TotalEnemyCount = 0;  // still alive
  engine::Ref<engine::Text> TotalEnemyCountText;
  engine::Ref<engine::Text> TotalGrenadeCountText;
  engine::Ref<engine::Text> TotalGunAmoCountText;
  // --- health HUD (found at the first frame)
  engine::ObjectHandle PlayerHealth;  // the image "Health_inner"
  engine::ObjectHandle HealthBtn;
  engine::ObjectHandle Arrow;
  // --- bonus lines (scene) and parts
  engine::Ref<engine::Text> levelBounsText;
  engine::Ref<engine::Text> levelMedalText;
  engine::Ref<engine::Text> healthBounsText;
  engine::Ref<engine::Text> timeBounsText;
  engine::Ref<engine::Text> headShotBounsText;
  engine::Ref<engine::Text> totalBounsText;
  std::int32_t levelBouns = 0;
  std::int32_t levelMedal = 0;
  std::int32_t healthBouns = 0;
  std::int32_t timeBouns = 0;
  std::int32_t headShotBouns = 0;
  std::int32_t totalBouns = 0;
  // --- clock
  engine::Ref<engine::Text> levelTimeText;
  float levelTime = 0;  // seconds left
  bool dontRunAd = false;  // paused: leaving for the menu shows no second interstitial

  // Bullets in the primary and secondary weapon now; grenades never count.
  float PlayerBulletsCounts() const;

  // --- HUD, clock, health button, pause
  void UpdateLevelTimer(float totalSeconds);
  void HealthButtonClicked();
  void HealthRewardedVideo();
  void PauseGame();
  void ResumeGame();

  // --- kills and outcome (the kits' hooks)
  void NPCDie(const std::optional<std::string>& hitBody, float maximumDistance,
              const std::optional<std::string>& killBy) override;
  void LevelComplete();
  void LevelFaild() override;
  void UpdateLongestShot(float shot);
  void UpdateEnemyKillShot();
  void UpdateEnemyKillHeadShot();
  void UpdateShotAccuracy();

  // --- leaving the level
  void GoToMenu();
  void RestartLevel();
  void NextLevel();

  // What the level's analytics events tell about it now.
  level::LevelReport Report() const;

  // The level's enemies as counted at the first frame (the children of the played level's
  // "LevelEnemy", in order), dead or alive since; what the automation driver addresses by index.
  const std::vector<engine::ObjectHandle>& LevelEnemies() const { return levelEnemies_; }

  // Timed sequences, registered so that they start by name.
  engine::Sequence WaitForCompleteScreen();
  engine::Sequence WaitForFaildScreen();
  engine::Sequence LoadAsynchronously(std::string sceneName);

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
