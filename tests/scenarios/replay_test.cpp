// Replays of the shipped game: the bot's three levels, a window session made of the window's own
// input events and a QA script through the driver are each recorded, played again headless and
// found to be the same run: the same events with the same params in the same frames, the same
// profile to the bit, the same last frame. A replay that was tampered with, or is played on
// other content, another starting profile or another version, is caught and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "flow/application.h"
#include "flow/bot_run.h"
#include "flow/replay_player.h"
#include "platform/ads/ad_mediation.h"
#include "platform/analytics/event_record.h"
#include "platform/automation/object_path.h"
#include "platform/input/window_events.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/canvas_layout.h"
#include "platform/render/letterbox.h"
#include "platform/replay/replay_profile.h"
#include "scenarios/player_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

using test_support::ReadLines;
using test_support::TempFolder;
using test_support::WriteFile;
namespace fs = std::filesystem;

flow::LaunchOptions Quiet() {
  flow::LaunchOptions options;
  options.content = ShippedContent();
  options.log = [](const std::string&) {};
  return options;
}

replay::Replay ReadReplayFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string error;
  auto read = replay::ReadReplay(in, &error);
  if (!read) throw std::runtime_error(file.string() + ": " + error);
  return std::move(*read);
}

// Every event of the recording, each with the frame it came in (0: after the last).
Json RecordedEvents(const replay::Replay& r) {
  Json all = Json::array();
  for (const replay::Frame& f : r.frames)
    for (const Json& e : f.events) all.push_back({{"frame", f.number}, {"event", e}});
  for (const Json& e : r.end.events) all.push_back({{"frame", 0}, {"event", e}});
  return all;
}

std::string Differences(const flow::ReplayVerdict& verdict) {
  std::string out;
  for (const std::string& d : verdict.differences) out += "\n  " + d;
  return out;
}

// Plays `file` again headless and checks, apart from the verdict, that the events (each in its
// frame), the profile and the last frame are the recording's.
flow::ReplayVerdict PlayAgain(const fs::path& file, flow::LaunchOptions options = Quiet()) {
  const replay::Replay recorded = ReadReplayFile(file);
  std::string error;
  auto player = flow::ReplayPlayer::Open(file, std::move(options), &error);
  if (!player) throw std::runtime_error("cannot replay: " + error);
  Json logged = Json::array();
  std::uint64_t frame = 0;
  player->app().analytics().AddListener([&](const analytics::EventRecord& e) {
    logged.push_back({{"frame", player->AtEnd() && frame == player->FrameCount() ? 0 : frame + 1},
                      {"event", replay::EventJson(e.name, e.params)}});
  });
  while (!player->AtEnd()) {
    player->PlayFrame();
    frame = player->FramesPlayed();
  }
  const flow::ReplayVerdict verdict = player->Finish();
  EXPECT_EQ(logged, RecordedEvents(recorded));
  EXPECT_EQ(replay::ProfileJson(player->app().prefs().Entries()).dump(), recorded.end.profile.dump());
  EXPECT_EQ(verdict.frameHash, recorded.end.frameHash);
  EXPECT_EQ(verdict.frames, recorded.frames.size());
  return verdict;
}

std::size_t CountNamed(const Json& events, const std::string& name) {
  return static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(), [&](const Json& e) { return e["event"]["name"] == name; }));
}

// The replay changed by `change` and written again as the recorder would have written it, its
// checks made anew: a recording of another run, not an edited file.
void Rewrite(const fs::path& from, const fs::path& to, const std::function<void(replay::Replay&)>& change) {
  replay::Replay r = ReadReplayFile(from);
  change(r);
  WriteFile(to, replay::ReplayText(r));
}

// The first driver command kept in the replay for which `pick` holds.
Json& KeptCommand(replay::Replay& r, const std::function<bool(const Json&)>& pick) {
  for (replay::Frame& f : r.frames)
    for (replay::Input& input : f.inputs)
      if (auto* command = std::get_if<Json>(&input); command && pick(*command)) return *command;
  throw std::logic_error("no such command kept");
}

// --- the bot ---------------------------------------------------------------------------------

class BotReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    flow::LaunchOptions options = Quiet();
    options.seed = 1;
    options.record = File();
    options.audio_out = folder_->path() / "recorded.wav";
    std::ostringstream out, err;
    ASSERT_EQ(flow::RunBot(options, 3, out, err), 0) << err.str();
    ASSERT_NE(out.str().find("wins 3"), std::string::npos) << out.str();
  }
  static void TearDownTestSuite() { delete folder_; }
  static fs::path File() { return folder_->path() / "bot.jsonl"; }
  static TempFolder* folder_;
};
TempFolder* BotReplay::folder_ = nullptr;

TEST_F(BotReplay, TheThreeLevelsPlayAgainToTheSameEnd) {
  const replay::Replay recorded = ReadReplayFile(File());
  EXPECT_EQ(recorded.header.recordedBy, "bot");
  EXPECT_EQ(recorded.header.startProfile, Json::object());  // the bot's fresh profile
  const Json events = RecordedEvents(recorded);
  EXPECT_EQ(CountNamed(events, "LevelComplete"), 3u);
  flow::LaunchOptions heard = Quiet();
  heard.audio_out = folder_->path() / "replayed.wav";
  const flow::ReplayVerdict verdict = PlayAgain(File(), heard);
  EXPECT_TRUE(verdict.same()) << Differences(verdict);
  EXPECT_EQ(verdict.events, events.size());
  // What a player heard, too, to the sample.
  const std::string recorded_sound = test_support::ReadFile(folder_->path() / "recorded.wav");
  EXPECT_GT(recorded_sound.size(), 1000000u);
  EXPECT_TRUE(recorded_sound == test_support::ReadFile(folder_->path() / "replayed.wav"));
}

TEST_F(BotReplay, AnotherRunIsCaughtWhereItFirstDiffers) {
  struct Case {
    const char* what;
    std::function<void(replay::Replay&)> change;
    std::string first;  // the first difference told
  };
  const std::vector<Case> cases = {
      // The consent tap lands beside its button: the consent question is never answered.
      {"the consent tap moved",
       [](replay::Replay& r) {
         for (replay::Input& input : r.frames[1].inputs) {
           auto& event = std::get<input::InputEvent>(input);
           event.point = {5, 5};
         }
       },
       "frame 2: the recording logged Random_Ads, the playback nothing"},
      // One frame in the first level takes a tenth of a second: the enemies are elsewhere when
      // the bot's recorded shots come, and the level does not end when it did.
      {"a frame time stretched", [](replay::Replay& r) { r.frames[899].dt = 0.1; },
       "the recording logged LevelComplete, the playback nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path tampered = folder_->path() / "other-run.jsonl";
    Rewrite(File(), tampered, c.change);
    std::string error;
    auto player = flow::ReplayPlayer::Open(tampered, Quiet(), &error);
    ASSERT_TRUE(player) << error;
    const flow::ReplayVerdict verdict = player->Finish();
    ASSERT_FALSE(verdict.same());
    EXPECT_NE(verdict.differences.front().find(c.first), std::string::npos) << Differences(verdict);
  }
}

TEST_F(BotReplay, OtherContentAnotherStartingProfileOrVersionIsRefusedByName) {
  TempFolder content, profile;
  fs::copy(ShippedContent(), content.path(), fs::copy_options::recursive);
  { std::ofstream(content.path() / "game.json", std::ios::app) << "\n"; }
  {
    std::string error;
    auto store = prefs::PrefStore::Open(profile.path(), prefs::Access::ReadWrite, [](const std::string&) {}, &error);
    ASSERT_TRUE(store) << error;
    store->SetInt("Cash", 1);
    store->Sync();
  }
  const fs::path other_version = folder_->path() / "other-version.jsonl";
  Rewrite(File(), other_version, [](replay::Replay& r) { r.header.game = "9.9"; });
  struct Case {
    const char* what;
    fs::path file;
    flow::LaunchOptions options;
    std::string error;
  };
  flow::LaunchOptions other_content = Quiet(), other_profile = Quiet();
  other_content.content = content.path();
  other_profile.profile = profile.path();
  for (const Case& c : {Case{"content", File(), other_content, "the content differs from the recording's: " + content.path().string()},
                        Case{"profile", File(), other_profile, "the starting profile differs from the recording's: the profile in " + profile.path().string()},
                        Case{"version", other_version, Quiet(), "it was recorded by Strikeline 9.9"}}) {
    std::string error;
    EXPECT_FALSE(flow::ReplayPlayer::Open(c.file, c.options, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // The profile given was only read.
  std::string error;
  auto store = prefs::PrefStore::Open(profile.path(), prefs::Access::ReadOnly, [](const std::string&) {}, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->Entries().size(), 1u);
}

// --- the window's input ----------------------------------------------------------------------

// A window session without a display: SDL's events as the window gets them, through the
// window's own translation (a 1600x900 window, so every point is scaled), the window's options
// (someone at the controls from the start), and uneven frame times as a real window has.
class WindowHands {
 public:
  WindowHands(const fs::path& record) {
    flow::LaunchOptions options = Quiet();
    options.player_present = true;
    options.recorded_by = "window";
    options.record = record;
    options.profile = profile_.path();
    std::string error;
    app_ = flow::Application::Launch(std::move(options), &error);
    if (!app_) throw std::runtime_error(error);
  }
  flow::Application& app() { return *app_; }
  engine::Engine& engine() { return app_->engine(); }

  void Frames(int n) {
    static constexpr double kTimes[] = {1.0 / 60, 1.0 / 45, 1.0 / 75, 0.1};
    for (int i = 0; i < n; ++i) app_->Frame(kTimes[(frame_++ * 7) % 4]);
  }
  // Frames until `ready`, at most ten seconds of them.
  bool FramesUntil(const std::function<bool()>& ready) {
    for (int i = 0; i < 600; ++i) {
      if (ready()) return true;
      Frames(1);
    }
    return ready();
  }

  void Send(const SDL_Event& event) {
    const input::WindowEvent translated =
        input::Translate(event, input::WindowGeometry{box_, 1, 1600, 900}, app_->input().bindings());
    if (translated.input) app_->input().Handle(*translated.input);
  }
  void MoveTo(engine::Vec2 canvas) {
    const SDL_FRect at = box_.ToPixels({canvas.x, canvas.y, 0, 0});
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    e.motion.xrel = e.motion.x - pointer_x_;
    e.motion.yrel = e.motion.y - pointer_y_;
    pointer_x_ = e.motion.x;
    pointer_y_ = e.motion.y;
    Send(e);
  }
  void Look(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = pointer_x_;
    e.motion.y = pointer_y_;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Send(e);
  }
  void Button(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = pointer_x_;
    e.button.y = pointer_y_;
    Send(e);
  }
  void Click(engine::Vec2 canvas) {
    MoveTo(canvas);
    Button(true);
    Button(false);
  }
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    Send(e);
  }
  void Press(SDL_Scancode key) {
    Key(key, true);
    Key(key, false);
  }
  void LoseFocus() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
  }

  // Where the widget at `path` is drawn, when a tap there reaches it.
  std::optional<engine::Vec2> Reachable(const std::string& path) {
    std::string error;
    const auto parsed = automation::ParseObjectPath(path, &error);
    const engine::GameObject* object = parsed ? automation::ResolveObjectPath(*parsed, engine(), &error) : nullptr;
    if (!object) return std::nullopt;
    const auto drawn = render::FindDrawn(render::LayoutScene(engine()), *object);
    if (!drawn || !drawn->reachable || AdOnShow()) return std::nullopt;
    return drawn->Center();
  }
  bool ClickWhenReachable(const std::string& path) {
    if (!FramesUntil([&] { return Reachable(path).has_value(); })) return false;
    Click(*Reachable(path));
    Frames(1);
    return true;
  }
  bool AdOnShow() { return app_->engine().services().Get<ads::AdMediation>()->OnShow() != ads::AdOnShow::None; }
  // The ad's close button clicked once it shows.
  bool CloseAd() {
    const auto* ads = app_->engine().services().Get<ads::AdMediation>();
    const auto shown = [&] { return render::ShownAdButton(*ads) == render::AdButton::CloseInterstitial; };
    if (!FramesUntil(shown)) return false;
    const render::CanvasRect close = render::AdButtonRect(render::ShownAdButton(*ads));
    Click({close.x + close.w / 2, close.y + close.h / 2});
    Frames(1);
    return true;
  }

 private:
  TempFolder profile_;
  std::unique_ptr<flow::Application> app_;
  render::Letterbox box_ = render::Letterbox::Fit(1600, 900);
  int frame_ = 0;
  Sint32 pointer_x_ = 800, pointer_y_ = 450;
};

TEST(WindowReplay, ASessionOfTheWindowsOwnInputPlaysAgainToTheSameEnd) {
  TempFolder folder;
  const fs::path file = folder.path() / "window.jsonl";
  {
    WindowHands hands(file);
    ASSERT_TRUE(hands.ClickWhenReachable(paths::kConsentPersonal));
    ASSERT_TRUE(hands.ClickWhenReachable(paths::kMenuPlay));
    ASSERT_TRUE(hands.ClickWhenReachable(paths::StoryEntry(0)));
    ASSERT_TRUE(hands.ClickWhenReachable(paths::LevelEntry(0)));
    ASSERT_TRUE(hands.ClickWhenReachable(paths::kLevelPlay));
    ASSERT_TRUE(hands.CloseAd());  // the Play button's interstitial
    // In play: walk, turn, shoot, pause and resume, lose the window's focus with a key held.
    hands.Key(SDL_SCANCODE_W, true);
    hands.Frames(40);
    hands.Key(SDL_SCANCODE_W, false);
    for (int i = 0; i < 10; ++i) {
      hands.Look(i % 2 == 0 ? 37 : -12, 3);
      hands.Button(true);
      hands.Frames(3);
      hands.Button(false);
      hands.Frames(5);
    }
    hands.Press(SDL_SCANCODE_ESCAPE);  // the HUD's pause button
    hands.Frames(2);
    ASSERT_TRUE(hands.CloseAd());      // the pause's interstitial
    hands.Press(SDL_SCANCODE_ESCAPE);  // resume
    hands.Key(SDL_SCANCODE_D, true);
    hands.LoseFocus();
    hands.Frames(60);
  }  // the window closes: the replay gets its end line

  const replay::Replay recorded = ReadReplayFile(file);
  EXPECT_EQ(recorded.header.recordedBy, "window");
  EXPECT_TRUE(recorded.header.playerPresent);
  const Json events = RecordedEvents(recorded);
  for (const char* name : {"Level_Start_1", "PauseGame", "ResumeGame"}) EXPECT_EQ(CountNamed(events, name), 1u) << name;
  const flow::ReplayVerdict verdict = PlayAgain(file);
  EXPECT_TRUE(verdict.same()) << Differences(verdict);
}

// --- a QA script through the driver ----------------------------------------------------------

TEST(DriverReplay, AScriptsCommandsAndTapsPlayAgainToTheSameEnd) {
  TempFolder folder, profile;
  const fs::path file = folder.path() / "driver.jsonl";
  {
    LaunchSettings settings;
    settings.profile = profile.path();
    settings.record = file;
    GameSession game(settings);
    game.Ok(Cmd("set_pref", {{"key", "Cash"}, {"int", 5000}}));  // before the launch's first frame
    ReachMenu(game);
    game.Ok(Cmd("ads", {{"rewarded", false}}));
    PlayLevel(game, 0, 0);
    game.Ok(Cmd("key_down", {{"key", "W"}}));
    game.Ok(Cmd("step", {{"frames", 20}}));
    game.Ok(Cmd("key_up", {{"key", "W"}}));
    game.Ok(Cmd("mouse_move", {{"dx", 120}, {"dy", 0}}));
    game.Ok(Cmd("tap", {{"x", 640}, {"y", 360}}));
    game.Ok(Cmd("step", {{"frames", 10}, {"dt", 0.02}}));
    WinLevel(game, true);
    LeaveLevel(game, "CompleteScreen", "MenuButton", "Menu");
    game.Ok(Cmd("state"));  // reads are not kept
  }
  const replay::Replay recorded = ReadReplayFile(file);
  EXPECT_EQ(recorded.header.recordedBy, "driver");
  std::size_t commands = 0;
  for (const replay::Frame& f : recorded.frames)
    for (const replay::Input& input : f.inputs)
      if (const auto* command = std::get_if<Json>(&input)) {
        ++commands;
        EXPECT_NE((*command)["cmd"], "state");
        EXPECT_NE((*command)["cmd"], "step");
        EXPECT_NE((*command)["cmd"], "tap");  // kept as the input events it made
      }
  EXPECT_GT(commands, 5u);
  const flow::ReplayVerdict verdict = PlayAgain(file);
  EXPECT_TRUE(verdict.same()) << Differences(verdict);

  // Another run, with its first kill no head shot: the win reports one fewer.
  const fs::path tampered = folder.path() / "other-run.jsonl";
  Rewrite(file, tampered, [](replay::Replay& r) {
    KeptCommand(r, [](const Json& c) { return c.value("hitBody", "") == "NeckHead"; })["hitBody"] = "Torso";
  });
  std::string error;
  auto player = flow::ReplayPlayer::Open(tampered, Quiet(), &error);
  ASSERT_TRUE(player) << error;
  const flow::ReplayVerdict edited = player->Finish();
  ASSERT_FALSE(edited.same());
  EXPECT_NE(edited.differences.front().find("LevelComplete with other params"), std::string::npos) << Differences(edited);
  EXPECT_NE(edited.differences.front().find("\"headShots\""), std::string::npos) << Differences(edited);
}

// --- the executable --------------------------------------------------------------------------

TEST(ReplayCommandLine, RecordsPlaysAgainAndRefusesACutReplayInOneLine) {
  TempFolder folder;
  const std::string file = (folder.path() / "bot.jsonl").string();
  const auto recorded = test_support::RunProgram({STRIKELINE_BINARY, "--bot", "1", "--seed", "5", "--record", file});
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  const auto played = test_support::RunProgram({STRIKELINE_BINARY, "--replay", file});
  EXPECT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("the recorded run"), std::string::npos) << played.output;

  // Each damaged copy is refused in one line that says where and why.
  const auto refused = [&](const std::string& name, const std::vector<std::string>& lines, const std::string& why) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(folder.path() / name, text);
    const auto run = test_support::RunProgram({STRIKELINE_BINARY, "--replay", (folder.path() / name).string()});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.output.find(name + ": " + why), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  };
  std::vector<std::string> cut = ReadLines(file);
  cut.resize(cut.size() / 2);
  refused("cut.jsonl", cut, "it ends after line " + std::to_string(cut.size()) + " without its end line: the recording was cut short");
  // A hand edit of one value, however well-formed, breaks the chain of checks at its line.
  std::vector<std::string> edited = ReadLines(file);
  const auto at = edited[1].find("\"dt\":");
  ASSERT_NE(at, std::string::npos) << edited[1];
  edited[1].replace(at, 5, "\"dt\":0.5,\"was\":");
  refused("edited.jsonl", edited, "line 2: its check does not match");
}

// The window, the driver and --screenshot end by closing the game, which saves the profile for
// the last time and takes the engine down: the end line has to be written before that.
TEST(ReplayCommandLine, ARunThatEndsByClosingTheGameKeepsItsEndLine) {
  TempFolder folder;
  const fs::path script = folder.path() / "script.jsonl";
  WriteFile(script, "{\"cmd\":\"step\",\"frames\":40}\n{\"cmd\":\"set_pref\",\"key\":\"Cash\",\"int\":900}\n{\"cmd\":\"step\",\"frames\":5}\n");
  const std::string file = (folder.path() / "shot.jsonl").string();
  const auto recorded = test_support::RunProgram({STRIKELINE_BINARY, "--profile", (folder.path() / "profile").string(), "--screenshot",
                                                  (folder.path() / "shot.png").string(), "--script", script.string(), "--record", file});
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  const std::vector<std::string> lines = ReadLines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("{\"end\":true", 0), 0u) << lines.back();
  const auto played = test_support::RunProgram({STRIKELINE_BINARY, "--replay", file});
  EXPECT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("the recorded run: 45 frames"), std::string::npos) << played.output;
}

}  // namespace
}  // namespace scenario
