/*
 * Drives a launched application one frame at a time, reading its scenes to decide what to do and
 * acting through taps and key presses. RunBot starts a BotGame and calls Play once a level; Play
 * goes through EnterLevel, a loop of pilot decision and frame, a reading of the results and the
 * way back to the menu. Time limits count the game seconds of the frames stepped, not wall time.
 * Play expects the menu to be up and leaves it up when it succeeds. Failures come back as an empty
 * or false result with the text in `*error`, and RunBot then stops.
 */
#include "flow/bot_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "catalog/game_data.h"
#include "level/bot_pilot.h"
#include "level/bound_button.h"
#include "level/game_controller.h"
#include "level/level_world.h"
#include "flow/world_screen.h"
#include "platform/ads/ad_mediation.h"
#include "platform/engine/widgets.h"
#include "platform/input/key_shortcut.h"
#include "platform/render/world_pictures.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace flow {
namespace {

constexpr double kMenuWaitSeconds = 60;    // splash, consent, loading: a few seconds of game clock
constexpr double kSceneWaitSeconds = 30;   // an asynchronous load and a first frame
constexpr double kAfterClockSeconds = 10;  // the end sequence's wait and some slack
// A player reaches for a health pack when this low, and not again within the pause.
constexpr float kHealWhenBelow = 70;
constexpr double kHealPauseSeconds = 2;
constexpr std::size_t kLogLinesKept = 20;
constexpr int kLargestViewSide = 8192;

// A handle that reads empty counts as not shown, so callers need no null test of their own.
bool Shown(const engine::ObjectHandle& screen) {
  const engine::GameObject* o = screen.get();
  return o && o->activeInHierarchy();
}

// The engine's log while the bot plays: kept for a failure report, not printed.
struct LogTail {
  // Oldest first, at most kLogLinesKept of them.
  std::vector<std::string> lines;
  void Add(const std::string& line) {
    // The 21st line pushes out the first; moving the rest down costs little at this length.
    if (lines.size() == kLogLinesKept) lines.erase(lines.begin());
    lines.push_back(line);
  }
  std::string Text() const {
    std::string out;
    // Each line brings its own line break in front, so the text can be put straight after an error
    // message; with no lines it adds nothing.
    for (const std::string& l : lines) out += "\n  log: " + l;
    return out;
  }
};

// Pairs the behaviour with its object's handle. A null behaviour gives an empty Ref, so one test
// covers both "never found" and "gone since".
template <class T>
engine::Ref<T> RefTo(T* behaviour) {
  return behaviour ? engine::Ref<T>(behaviour->object().handle(), behaviour) : engine::Ref<T>();
}

// The values must match the pattern as for printf, so a std::string cannot be passed. Text past
// 239 characters is cut off, not overrun.
std::string Format(const char* pattern, auto... values) {
  char line[240];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

}  // namespace

std::optional<BotView> ParseBotView(const std::string& text, std::string* error) {
  BotView view;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and reports a number too large for an int as an error. For
  // "160x120" it reads 160 and stops at the x; the height is then read from the 1 to the end.
  const auto [after_width, width_error] = std::from_chars(text.data(), end, view.width);
  const bool by = width_error == std::errc() && after_width != end && (*after_width == 'x' || *after_width == 'X');
  // Without an x the stand-by result carries a "no error" code and a null pointer, so the test
  // below must look at `by` first.
  const auto [after_height, height_error] = by ? std::from_chars(after_width + 1, end, view.height) : std::from_chars_result{};
  // The height must use up the text: "160x120p" stops at the p and is refused.
  if (!by || height_error != std::errc() || after_height != end) {
    *error = "the view size \"" + text + "\" is not WIDTHxHEIGHT (such as 160x120)";
    return std::nullopt;
  }
  // A minus sign gets through from_chars, so "-5x10" is refused here. So is a zero side, which
  // BotView would take as "draw nothing".
  if (view.width < 1 || view.height < 1 || view.width > kLargestViewSide || view.height > kLargestViewSide) {
    *error = Format("the view size %dx%d is out of range (each side 1 to %d)", view.width, view.height, kLargestViewSide);
    return std::nullopt;
  }
  return view;
}

std::unique_ptr<BotGame> BotGame::Start(LaunchOptions options, std::string* error) {
  // The constructor is private, so std::make_unique cannot reach it.
  auto game = std::unique_ptr<BotGame>(new BotGame);
  options.recorded_by = "bot";
  // The folder belongs to the game object, so it also goes away on the early returns below.
  if (!options.profile) {
    game->temporary_ = platform::TemporaryFolder::Make("strikeline-bot", error);
    if (!game->temporary_) return nullptr;
    options.profile = game->temporary_->path();
    // Removed after the run: making it durable on the way would only wait on the disk.
    options.scratch_profile = true;
  }
  // Shared, because the log function moves into the application and may be called long after Start
  // has returned. When the caller gives a log of its own, the tail stays empty.
  auto tail = std::make_shared<LogTail>();
  if (!options.log) options.log = [tail](const std::string& line) { tail->Add(line); };
  game->app_ = Application::Launch(std::move(options), error);
  if (!game->app_) return nullptr;
  engine::Engine& engine = game->app_->engine();
  game->hands_ = std::make_unique<BotHands>(engine, game->app_->input());
  // The consent question comes first; the bot answers it as a player who wants no personal ads.
  const bool menu = game->StepUntil(
      [&] {
        // The result is ignored on purpose: false only means that the question is not up yet or
        // has been answered. The tap is tried again before each frame until the menu is there.
        game->TapBound("AdsManager.Random");
        return game->AtMenu();
      },
      kMenuWaitSeconds);
  if (!menu) {
    *error = "the menu never came (scene \"" + engine.ActiveSceneName() + "\")" + tail->Text();
    return nullptr;
  }
  return game;
}

// The application is taken down before the other members. temporary_ is declared first and so
// destroyed last, which keeps the profile's folder in place until the application is done with it.
BotGame::~BotGame() { app_.reset(); }

void BotGame::Frame() {
  // Before the application's frame, so that the frame can take the input; the view is drawn after
  // it and shows the state the frame ended in.
  hands_->CloseAd();
  app_->Frame(kFrame);
  last_view_ = screen_ ? screen_->Draw(app_->engine(), view_.width, view_.height) : nullptr;
}

void BotGame::DrawViewEachFrame(BotView view) {
  view_ = view;
  // A view with a zero side turns the drawing off: with no screen_, Frame sets the last view to
  // null.
  if (!view.drawn()) {
    screen_.reset();
    return;
  }
  engine::Engine& engine = app_->engine();
  screen_ = std::make_unique<WorldScreen>();
  screen_->SetPictures(render::LoadWorldPictures(engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }));
}

// The button is looked up by the method bound to it, not by its place or label. False covers both
// a button not found and a tap that could not be made.
bool BotGame::TapBound(std::string_view method) {
  const engine::Button* button = level::FindBoundButton(app_->engine(), method);
  return button && hands_->Tap(*button);
}

// The condition is tested before each frame and once more after the last. One that already holds
// costs no frame, and one that comes true in the final frame still counts. A limit of 30 seconds
// is about 1800 frames.
bool BotGame::StepUntil(const std::function<bool()>& done, double most_seconds) {
  for (double t = 0; t < most_seconds; t += kFrame) {
    if (done()) return true;
    Frame();
  }
  return done();
}

// An engine without an ad service counts as showing no ad.
bool BotGame::AdOnShow() {
  const auto* ads = app_->engine().services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None;
}

bool BotGame::AtMenu() {
  engine::Engine& engine = app_->engine();
  // The scene's name alone is not enough: the next step taps the story button, so the scene must
  // have started, no ad may cover it and the button must be found.
  return engine.ActiveSceneName() == "Menu" && engine.ActiveSceneStarted() && !AdOnShow() &&
         level::FindBoundButton(engine, "Menu.GoToStoryAndLevelScreen") != nullptr;
}

int BotGame::StoryCount() const {
  return GameData::instance ? static_cast<int>(GameData::instance->allStoryInformation.size()) : 0;
}

int BotGame::NextLevelOf(int story) const {
  if (!GameData::instance || story < 0 || story >= StoryCount()) return -1;
  const auto& stories = GameData::instance->allStoryInformation;
  const int levels = static_cast<int>(stories[static_cast<std::size_t>(story)].allLevelInformation.size());
  // Besides having nothing to play, an empty story would give std::clamp an upper bound below its
  // lower one, which is undefined.
  if (levels == 0) return -1;
  // The count of completed levels is also the index of the next one. With 5 levels, 3 completed
  // gives index 3, the fourth level; a stored 5 is held at index 4.
  const int completed = app_->prefs().GetInt(CompositeKey::StoryLevelCompleted(story), 0);
  return std::clamp(completed, 0, levels - 1);
}

bool BotGame::EnterLevel(int story, int level, std::string* error) {
  engine::Engine& engine = app_->engine();
  // Must come before the story is used as an index below, which has no range check. Messages count
  // levels from 1, the code from 0.
  if (!GameData::instance || !GameData::instance->getLevelInformation(story, level)) {
    *error = Format("story %d has no level %d", story, level + 1);
    return false;
  }
  const std::string scene = GameData::instance->allStoryInformation[static_cast<std::size_t>(story)].storySceneName;
  // The story screen's story and level buttons store the choice; then the screen, then Play.
  app_->WriteProfileKey(StaticKey::LastStoryIndex, story);
  // The level is stored under a key of its story, the story index under a single key.
  app_->WriteProfileKey(CompositeKey::LastLevelIndex(story), level);
  if (!TapBound("Menu.GoToStoryAndLevelScreen")) {
    *error = "the menu's story button is not on screen";
    return false;
  }
  // One frame for the tap to take effect, so that the Play button can be found next.
  Frame();
  if (!TapBound("Menu.GamePlayButtonClicked")) {
    *error = Format("the Play button is not on screen for story %d level %d (locked?)", story, level + 1);
    return false;
  }
  // The Play button's interstitial covers the level's start; the level runs once it is closed.
  const bool loaded = StepUntil(
      [&] {
        // Looked up anew on each pass, since the world and the controller arrive with the scene
        // being loaded. Play relies on both having been found when this returns true.
        const auto* world = engine.FindBehaviour<level::LevelWorld>();
        return engine.ActiveSceneName() == scene && engine.ActiveSceneStarted() && world && world->Ready() &&
               engine.FindBehaviour<GameController>() && !AdOnShow();
      },
      kSceneWaitSeconds);
  if (!loaded) *error = "the level did not start in \"" + scene + "\" (scene \"" + engine.ActiveSceneName() + "\")";
  return loaded;
}

std::optional<BotLevelResult> BotGame::Play(int story, int level, std::uint32_t seed, std::string* error) {
  if (!EnterLevel(story, level, error)) return std::nullopt;
  engine::Engine& engine = app_->engine();
  prefs::PrefStore& prefs = app_->prefs();
  // A new pilot for each level, so its decisions start from this seed and not from what an earlier
  // level left behind.
  level::BotPilot pilot(seed);
  // Both belong to the scene: held by references that read empty should it go.
  const engine::Ref<GameController> controller = RefTo(engine.FindBehaviour<GameController>());
  const engine::Ref<level::LevelWorld> world = RefTo(engine.FindBehaviour<level::LevelWorld>());
  // Read without a test because EnterLevel has just found the controller and no frame has run
  // since. A level with 120 s on its clock gets 130 s, about 7800 frames.
  const double most_seconds = static_cast<double>(controller->levelTime) + kAfterClockSeconds;
  // One pause in the past, so that a first pack can be used even at engine time 0.
  double healed_at = -kHealPauseSeconds;
  bool ended = false;
  for (double t = 0; t < most_seconds; t += kFrame) {
    // Tested at the top of each pass, because the Frame at the end of the last one may have
    // unloaded the scene.
    if (!controller || !world) {
      *error = Format("story %d level %d: the level's scene went away during play", story, level + 1);
      return std::nullopt;
    }
    if (Shown(controller->gameCompleteScreen) || Shown(controller->gameFailScreen)) {
      ended = true;
      break;
    }
    // Hurt: the health button's key, while packs last.
    if (const auto rig = shooter::PlayerRig::Find(engine);
        rig && rig->vitals && !rig->vitals->IsDead() && rig->vitals->currentHealth < kHealWhenBelow &&
        prefs.GetInt(StaticKey::Health, 0) > 0 && engine.time() - healed_at >= kHealPauseSeconds)
      if (const engine::GameObject* button = controller->HealthBtn.get())
        if (const auto* key = button->Get<input::KeyShortcut>()) {
          // The pause starts only when a key was really pressed; a missing button or shortcut
          // leaves healed_at alone, and the next pass tries again.
          hands_->Press(key->action);
          healed_at = engine.time();
        }
    // The pilot judges the world as the last frame left it, and its input is given before the
    // frame that should act on it.
    hands_->Give(pilot.Decide(*world.get()));
    Frame();
  }
  // Ends the input of the last decision before the menu button is tapped, whether or not the level
  // came to its end.
  hands_->LetGo();
  if (!ended) {
    *error = Format("story %d level %d never ended", story, level + 1);
    return std::nullopt;
  }

  // Read before leaving for the menu: the controller, the world and the rig go away with the
  // level's scene.
  BotLevelResult r;
  r.story = story;
  r.level = level;
  r.won = Shown(controller->gameCompleteScreen);
  // A clock that ran past zero counts as 0 seconds left.
  r.timeLeft = std::max(controller->levelTime, 0.0f);
  if (const auto rig = shooter::PlayerRig::Find(engine); rig && rig->vitals)
    r.healthLeft = std::max(rig->vitals->currentHealth, 0.0f);
  r.enemies = controller->TotalEnemy;
  r.kills = prefs.GetInt(StaticKey::LevelKillShot, 0);
  r.headShots = prefs.GetInt(StaticKey::LevelHeadShot, 0);
  r.shotsFired = world->shotsFired;
  r.shotsHit = world->shotsHit;
  // Asked for only after a win, since after a loss the key may still hold the stars of an earlier
  // win.
  if (r.won) r.stars = prefs.GetInt(CompositeKey::StoryLevelStars(story, level), 0);

  if (!TapBound("GameController.GoToMenu")) {
    *error = "the end screen's menu button is not on screen";
    return std::nullopt;
  }
  // The result is handed out only once the menu is back, because the next Play starts from there.
  if (!StepUntil([&] { return AtMenu(); }, kSceneWaitSeconds)) {
    *error = "the menu did not come back after the level";
    return std::nullopt;
  }
  return r;
}

int RunBot(LaunchOptions options, int levels, std::ostream& out, std::ostream& err, BotView view) {
  const auto started = std::chrono::steady_clock::now();
  // Copied now, because the options are moved into Start below.
  const std::uint32_t seed = options.seed;
  std::string error;
  auto game = BotGame::Start(std::move(options), &error);
  if (!game) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  game->DrawViewEachFrame(view);
  // Also keeps the modulo in the loop from dividing by zero.
  if (game->StoryCount() == 0) {
    err << "strikeline: the content has no stories to play\n";
    return 1;
  }
  int wins = 0, losses = 0, fired = 0, hit = 0, heads = 0;
  float time_left = 0;
  bool all_played = true;
  for (int i = 0; i < levels; ++i) {
    // With 3 stories, rounds 0 to 5 play stories 0, 1, 2, 0, 1, 2.
    const int story = i % game->StoryCount();
    const int level = game->NextLevelOf(story);
    // Gives each round its own seed: seed 1 yields 7919, 7920 and so on, seed 2 starts at 15838.
    // The sum is unsigned, so a large seed wraps around instead of overflowing.
    const auto r = game->Play(story, level, seed * 7919u + static_cast<std::uint32_t>(i), &error);
    if (!r) {
      err << "strikeline: " << error << '\n';
      all_played = false;
      break;  // the game is somewhere the bot does not know
    }
    (r->won ? wins : losses) += 1;
    fired += r->shotsFired;
    hit += r->shotsHit;
    heads += r->headShots;
    time_left += r->timeLeft;
    // The accuracy is a whole percentage rounded down: 7 hits of 9 shots print 77. No shots print
    // 0.
    out << Format("story %d level %d: %s, kills %d of %d enemies, %.1f s left, accuracy %d%% (%d/%d), head shots %d",
                  r->story, r->level + 1, r->won ? "won" : "lost", r->kills, r->enemies, static_cast<double>(r->timeLeft),
                  r->shotsFired > 0 ? r->shotsHit * 100 / r->shotsFired : 0, r->shotsHit, r->shotsFired, r->headShots);
    out << Format(", health %.0f", static_cast<double>(r->healthLeft));
    if (r->won) out << Format(", %d star%s", r->stars, r->stars == 1 ? "" : "s");
    out << '\n';
  }
  // Accuracy is taken over the summed shots, not as a mean of the levels: 1 of 1 and then 0 of 9
  // give 10%, not 50%. After a broken-off run the sums cover the levels finished before it.
  out << Format("wins %d, losses %d, time left %.1f s, accuracy %d%%, head shots %d\n", wins, losses,
                static_cast<double>(time_left), fired > 0 ? hit * 100 / fired : 0, heads);
  // Game seconds are the frames' own time, as a player at 60 frames a second would spend it.
  const engine::Engine& engine = game->app().engine();
  // Measured from before Start, so launching, loading and menus count towards the speed as well.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double frames = static_cast<double>(engine.frame());
  err << Format("speed: %.0f frames, %.1f game seconds in %.3f s: %.0f frames a second, %.0f game seconds a second, ",
                frames, engine.realTime(), wall, frames / wall, engine.realTime() / wall)
      << (view.drawn() ? Format("the view drawn at %dx%d every frame\n", view.width, view.height) : std::string("no view drawn\n"));
  return all_played ? 0 : 1;
}

}  // namespace flow
