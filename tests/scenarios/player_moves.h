#pragma once
// What a player does with the shipped game, as driver commands: answer the consent question,
// reach the menu, pick a story and a level, play it, win or lose it, and leave it. Each move
// checks that it landed where it should (a failed move is a test failure with the answer).
#include <string>
#include <string_view>
#include <vector>

#include "scenarios/driver_session.h"

namespace scenario {

// Paths into the shipped scenes.
namespace paths {
inline constexpr const char* kConsentPersonal = "/AdsManager/ConsentCanvas/GDPR/Personal";
inline constexpr const char* kMenuPlay = "/Canvas/MenuScreen/PlayButton";
inline constexpr const char* kMenuInventory = "/Canvas/MenuScreen/InventoryButton";
inline constexpr const char* kMenuScore = "/Canvas/MenuScreen/ScoreButton";
inline constexpr const char* kLevelPlay = "/Canvas/StoryAndLevelScreen/Detail/PlayButton";
inline constexpr const char* kMenuLoadingText = "/Canvas/LoadingScreen/LoadingProgress";
inline constexpr const char* kPauseButton = "/GameUI/HUD/PauseButton";
inline constexpr const char* kCompleteScreen = "/GameUI/CompleteScreen";
inline constexpr const char* kFailScreen = "/GameUI/FailScreen";
std::string StoryEntry(int story);  // the story's button in the story list
std::string LevelEntry(int level);  // the level's button in the level list
}  // namespace paths

Json Cmd(const std::string& name, Json args = Json::object());

// The balances the menu's headers show: each text object's name, the profile key it shows and
// what follows the number.
struct HeaderBalance {
  const char* text;
  std::string_view key;
  const char* suffix;
};
extern const std::vector<HeaderBalance> kHeaderBalances;

// What the player sees and owns.
bool Shown(Driver& game, const std::string& path);         // active in the hierarchy
std::string TextOf(Driver& game, const std::string& path);  // its text widget's text
int IntPref(Driver& game, const std::string& key);          // 0 when absent, as the game reads it
// A tap on the object's button, and the frame after it.
void Tap(Driver& game, const std::string& path);

// From a fresh launch: answers the consent question and waits for the menu's first frame.
void ReachMenu(Driver& game);
// On the menu: opens the level list, picks the story and the level, presses Play, waits for
// the story scene's first frame and closes the interstitial over it. The level must be unlocked.
void PlayLevel(Driver& game, int story, int level);
// In a level: every enemy still alive dies by a shot from `distance` metres, a head shot when
// `head`; then the 2-second wait runs out and the completion screen shows.
void WinLevel(Driver& game, bool head, float distance = 20);
// In a level: the player takes damage until dead, and the failure screen shows.
void LoseLevel(Driver& game);
// From an end screen or the pause screen: its button (e.g. "MenuButton"), any interstitial it
// shows closed, and the scene it loads reached.
void LeaveLevel(Driver& game, const std::string& screen, const std::string& button, const std::string& scene);

// The number of enemies the level started with.
int EnemyCount(Driver& game);

}  // namespace scenario
