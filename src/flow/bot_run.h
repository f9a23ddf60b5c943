#pragma once
// `strikeline --bot N [--seed S] [--content DIR] [--profile DIR] [--view WxH]`: the bot plays N
// levels of the real game headless, frame by frame at 60 frames a second. It launches the
// application as a player does (a fresh profile in a temporary folder unless one is given, never
// fsynced since it is removed at the end), answers the consent question, and from the menu picks
// each level the way the story screen does before pressing Play. In the level it plays with a
// player's keys and mouse (level::BotPilot decides, BotHands gives it as input events); the
// level controller counts, pays and unlocks as for anyone. From the end screen it goes back to
// the menu. Every button and every ad's close button it taps where it is drawn, as a player
// would. It prints for each level and in sum the wins, losses, time left, accuracy
// and head shots, and for each level the health left.
//
// The levels in order of play: the stories in turn, in each the furthest level unlocked (the
// first level of every story first; a lost level is played again).
//
// With `--view WxH` the level's 3D view is also drawn into memory every frame at that size, as
// a learning agent would see it (no window, no display). The run's speed (frames, game seconds,
// frames a second) goes to standard error at the end: the results on standard output stay the
// same from run to run for a seed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "flow/application.h"
#include "flow/bot_hands.h"
#include "platform/temporary_folder.h"

namespace world {
struct FrameBuffer;
}

namespace flow {

class WorldScreen;

// The size of the view drawn every frame; zero: none.
struct BotView {
  int width = 0, height = 0;
  bool drawn() const { return width > 0 && height > 0; }
};
// "WxH" (such as "160x120"), each side 1 to 8192; nothing, with `*error` set, otherwise.
std::optional<BotView> ParseBotView(const std::string& text, std::string* error);

struct BotLevelResult {
  int story = 0, level = 0;  // level index in the story's list (0-based)
  bool won = false;
  float timeLeft = 0;  // seconds on the level clock at the end
  float healthLeft = 0;  // the rig's hit points at the end (after any health packs)
  // As the level controller counted them; kills are the player's bullets' (a grenade's are nobody's).
  int enemies = 0, kills = 0, headShots = 0;
  int shotsFired = 0, shotsHit = 0;           // the player's shots in the level
  int stars = 0;                              // stored for the level after a win
};

class BotGame {
 public:
  static constexpr double kFrame = 1.0 / 60;

  // The game launched, the consent answered and the menu on screen; nothing, with `*error`
  // set, when the launch is refused or the menu never comes.
  static std::unique_ptr<BotGame> Start(LaunchOptions options, std::string* error);
  ~BotGame();
  BotGame(const BotGame&) = delete;
  BotGame& operator=(const BotGame&) = delete;

  int StoryCount() const;
  // The level a player takes next in `story`: the furthest one unlocked.
  int NextLevelOf(int story) const;
  // From the menu into level `level` of `story`, as the story screen and its Play button do;
  // true once the level runs (its world up and the Play button's interstitial closed). False, with `*error` set, when the flow sticks (a button not on
  // screen, a scene that never comes).
  bool EnterLevel(int story, int level, std::string* error);
  // EnterLevel, the level played to its end screen, and back to the menu.
  std::optional<BotLevelResult> Play(int story, int level, std::uint32_t seed, std::string* error);
  // One frame, closing an ad once its close button shows, as a player does.
  void Frame();
  // From now on every frame also draws the level's 3D view at `view`'s size (the pictures are
  // read from the content now).
  void DrawViewEachFrame(BotView view);
  // The view drawn in the last frame; nullptr when none was (no view asked for, or no level).
  const world::FrameBuffer* LastView() const { return last_view_; }

  Application& app() { return *app_; }

 private:
  BotGame() = default;
  bool StepUntil(const std::function<bool()>& done, double most_seconds);
  // The menu is up and no ad covers it.
  bool AtMenu();
  bool AdOnShow();
  // A tap where the button bound to `method` is drawn; false when none is on screen to tap.
  bool TapBound(std::string_view method);

  std::unique_ptr<platform::TemporaryFolder> temporary_;  // none when the profile was given; removed after the application has closed it
  std::unique_ptr<Application> app_;
  std::unique_ptr<BotHands> hands_;
  BotView view_;
  std::unique_ptr<WorldScreen> screen_;
  const world::FrameBuffer* last_view_ = nullptr;
};

// The whole run; status 0 when every level could be played (won or lost), 1 otherwise.
int RunBot(LaunchOptions options, int levels, std::ostream& out, std::ostream& err, BotView view = {});

}  // namespace flow
