// The first level from a fresh profile, played the way a player at the window plays it: only taps
// where the buttons and the ad's close button are drawn, keys by name and mouse motion, through
// the window's own input path, with the mix recorded as --audio-out records it. It fails if an ad
// keeps the player from its close button, if the level clock moves under an ad, if a shot is not
// heard in the recording, or if an earned star looks like an unearned one. The recording also
// gives the mix's figures: a shot over the level's music, clipped samples, the music's loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "flow/application.h"
#include "level/bot_pilot.h"
#include "level/game_controller.h"
#include "level/level_world.h"
#include "platform/render/surface_canvas.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/wav_reader.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kSettingsButton = "/Canvas/MenuScreen/SettingsButton";
constexpr const char* kAutoFireOff = "/Canvas/SettingScreen/Panel/GamePage/AutoFireRow/AutoFireOff";
constexpr const char* kSettingsBack = "/Canvas/SettingScreen/BackButton";
constexpr int kMostPlayFrames = 120 * 60;
constexpr int kFramesBetweenClicks = 8;  // a player's finger, and above the carbine's rate of fire

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// A span of the recorded mix, both channels.
struct Stretch {
  std::size_t first = 0, frames = 0;
};

class Recording {
 public:
  explicit Recording(sound::ClipRef mix) : mix_(std::move(mix)) {}
  std::size_t Frames() const { return mix_->FrameCount(); }
  float At(std::size_t frame, int channel) const { return mix_->samples[frame * 2 + static_cast<std::size_t>(channel)]; }
  double Peak(Stretch s) const {
    double peak = 0;
    for (std::size_t f = s.first; f < std::min(s.first + s.frames, Frames()); ++f)
      peak = std::max({peak, std::abs(double{At(f, 0)}), std::abs(double{At(f, 1)})});
    return peak;
  }
  double Rms(Stretch s) const {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = s.first; f < std::min(s.first + s.frames, Frames()); ++f, n += 2)
      sum += double{At(f, 0)} * At(f, 0) + double{At(f, 1)} * At(f, 1);
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
  }
  // Samples at full scale, and the longest run of them on one side.
  std::pair<std::size_t, std::size_t> FullScale() const {
    std::size_t count = 0, longest = 0;
    for (int channel = 0; channel < 2; ++channel)
      for (std::size_t f = 0, run = 0; f < Frames(); ++f) {
        run = std::abs(At(f, channel)) >= 0.999f ? run + 1 : 0;
        count += run > 0;
        longest = std::max(longest, run);
      }
    return {count, longest};
  }
  // The step from one frame to the next at `frame`, over the usual step around it (the 95th
  // percentile within 40 ms either side): a seamless loop is no larger than the music's own.
  double JumpAt(std::size_t frame) const {
    std::vector<double> steps;
    const std::size_t around = 1920;
    for (std::size_t f = frame > around ? frame - around : 1; f < std::min(frame + around, Frames()); ++f)
      if (f != frame) steps.push_back(std::abs(double{At(f, 0)} - At(f - 1, 0)));
    if (steps.empty() || frame == 0 || frame >= Frames()) return 0;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 95 / 100), steps.end());
    const double usual = std::max(steps[steps.size() * 95 / 100], 1e-6);
    return std::abs(double{At(frame, 0)} - At(frame - 1, 0)) / usual;
  }

 private:
  sound::ClipRef mix_;
};

// How much of a star's rectangle carries the earned-star colour: the share of its pixels that are
// that colour at some brightness (a tinted picture shaded light and dark), at least half as bright
// as the colour itself. A filled, tinted star is largely that; a hollow, dim one hardly.
double StarColourShare(render::SurfaceCanvas& canvas, const Json& rect, engine::Color color) {
  const int x0 = static_cast<int>(rect.value("x", 0.0)), y0 = static_cast<int>(rect.value("y", 0.0));
  const int w = static_cast<int>(rect.value("w", 0.0)), h = static_cast<int>(rect.value("h", 0.0));
  const double cr = color.r, cg = color.g, cb = color.b, cc = cr * cr + cg * cg + cb * cb;
  int tinted = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const engine::Color p = canvas.PixelAt(x, y);
      const double k = (p.r * cr + p.g * cg + p.b * cb) / cc;  // how bright, in the colour's own terms
      const double dr = p.r - k * cr, dg = p.g - k * cg, db = p.b - k * cb;
      tinted += k >= 0.5 && dr * dr + dg * dg + db * db < 40 * 40;
    }
  return w > 0 && h > 0 ? static_cast<double>(tinted) / (w * h) : 0;
}

class PlayByInput : public ::testing::Test {
 protected:
  PlayByInput() {
    game = std::make_unique<GameSession>(LaunchSettings{.profile = profile.path(), .audioOut = wav(), .drawn = true});
  }
  std::filesystem::path wav() const { return scratch.path() / "play.wav"; }

  Json State() { return game->Ok(Cmd("state")); }
  void Step(int frames = 1) { game->Ok(Cmd("step", {{"frames", frames}})); }
  // A tap where the widget is drawn; it must be there to be tapped.
  void TapOn(const std::string& path) {
    const Json where = game->Ok(Cmd("locate", {{"path", path}}));
    ASSERT_TRUE(where.value("reachable", false)) << path << " is covered: " << where.dump();
    game->Ok(Cmd("tap", {{"x", where["center"][0]}, {"y", where["center"][1]}}));
    Step();
  }
  // Waits for the ad's close button and taps it where it is drawn; the ad must go.
  void CloseAdByItsButton() {
    std::optional<Json> where;
    for (int frame = 0; frame < 400 && !where; ++frame) {
      const Json answer = game->Send(Cmd("locate", {{"ad", "close"}}));
      if (answer.value("ok", false)) where = answer;
      else Step();
    }
    ASSERT_TRUE(where) << "the ad's close button never showed";
    game->Ok(Cmd("tap", {{"x", (*where)["center"][0]}, {"y", (*where)["center"][1]}}));
    EXPECT_EQ(State()["ad"], "none") << "a tap on the ad's close button did not close it";
  }
  std::size_t MixedFrames() { return static_cast<std::size_t>(game->app().sound().FramesMixed()); }
  GameController& Controller() { return *game->engine().FindBehaviour<GameController>(); }
  level::LevelWorld& World() { return *game->engine().FindBehaviour<level::LevelWorld>(); }

  void HoldKey(const char* key, bool held, bool& now) {
    if (held == now) return;
    game->Ok(Cmd(held ? "key_down" : "key_up", {{"key", key}}));
    now = held;
  }

  test_support::TempFolder profile, scratch;
  std::unique_ptr<GameSession> game;
};

TEST_F(PlayByInput, AFreshPlayerWinsTheFirstLevelWithTheMouseAndKeysAlone) {
  // --- consent, auto-fire off (every shot is a click), the first level
  Step();
  TapOn(paths::kConsentPersonal);
  game->Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  TapOn(kSettingsButton);
  TapOn(kAutoFireOff);
  TapOn(kSettingsBack);
  TapOn(paths::kMenuPlay);
  TapOn(paths::StoryEntry(0));
  TapOn(paths::LevelEntry(0));
  const Json play = game->Ok(Cmd("locate", {{"path", paths::kLevelPlay}}));
  game->Ok(Cmd("tap", {{"x", play["center"][0]}, {"y", play["center"][1]}}));
  ASSERT_EQ(State()["ad"], "interstitial") << "the Play button's interstitial";
  game->Ok(Cmd("run_until", {{"scene", "StoryDustwall"}}));
  if (HasFatalFailure()) return;

  // --- the level has loaded under the ad: nothing of it moves, and the ad takes every tap
  const Json under = game->Ok(Cmd("locate", {{"path", paths::kPauseButton}}));
  EXPECT_FALSE(under.value("reachable", true)) << "the HUD is under the ad";
  game->Ok(Cmd("tap", {{"x", under["center"][0]}, {"y", under["center"][1]}}));
  game->Ok(Cmd("key_down", {{"key", "Escape"}}));
  game->Ok(Cmd("key_up", {{"key", "Escape"}}));
  const float clock = Controller().levelTime;
  const engine::Vec3 enemy = World().enemies().at(0).object.get()->transform().position;
  Step(72);  // the story music's fade-in is over after 1 s
  const Stretch music{MixedFrames(), 0};
  Step(60);
  const Stretch music_alone{music.first, MixedFrames() - music.first};
  EXPECT_EQ(Controller().levelTime, clock) << "the level clock moved under the ad";
  EXPECT_EQ(World().enemies().at(0).object.get()->transform().position, enemy);
  EXPECT_TRUE(State()["gameClockHeld"].get<bool>());
  EXPECT_EQ(State()["timeScale"], 1.0) << "the hold is not the game's clock scale";
  EXPECT_FALSE(scenario::Shown(*game, "/GameUI/PauseScreen")) << "a tap or a key reached the game under the ad";
  CloseAdByItsButton();
  if (HasFatalFailure()) return;
  Step();
  EXPECT_TRUE(game->Ok(Cmd("locate", {{"path", paths::kPauseButton}})).value("reachable", false));

  // --- play: the bot's eye aims, the test's hand moves the mouse, holds keys and clicks
  level::BotPilot pilot(5);
  std::vector<std::size_t> shots;  // where in the mix each shot went off
  bool w = false, s = false, a = false, d = false, shift = false;
  int last_click = -kFramesBetweenClicks;
  bool captured = false;
  const auto& complete = Controller().gameCompleteScreen;
  int frame = 0;
  for (; frame < kMostPlayFrames && !complete.get()->activeInHierarchy(); ++frame) {
    ASSERT_FALSE(Controller().gameFailScreen.get()->activeInHierarchy()) << "lost the level";
    const world::PlayerControls c = pilot.Decide(World());
    if (c.lookX != 0 || c.lookY != 0)
      captured = game->Ok(Cmd("mouse_move", {{"dx", c.lookX}, {"dy", c.lookY}}))["captured"].get<bool>();
    HoldKey("W", c.forward > 0.5f, w);
    HoldKey("S", c.forward < -0.5f, s);
    HoldKey("D", c.strafe > 0.5f, d);
    HoldKey("A", c.strafe < -0.5f, a);
    HoldKey("Left Shift", c.sprint, shift);
    const int fired_before = World().shotsFired;
    const std::size_t mixed_before = MixedFrames();
    if (c.fire && frame - last_click >= kFramesBetweenClicks) {
      EXPECT_TRUE(game->Ok(Cmd("tap", {{"x", 640}, {"y", 360}}))["captured"].get<bool>()) << "a click in play is a shot";
      last_click = frame;
    }
    Step();
    if (World().shotsFired > fired_before) shots.push_back(mixed_before);
  }
  EXPECT_TRUE(captured) << "the level held the mouse in play";
  ASSERT_TRUE(complete.get()->activeInHierarchy()) << "the level was not won in " << frame << " frames";
  EXPECT_GT(shots.size(), 0u);
  EXPECT_EQ(World().shotsFired, static_cast<std::int32_t>(shots.size())) << "every shot came from a click";

  // --- the stars on the completion screen: as many look earned as were earned
  const int stars = IntPref(*game, "0StoryLevelStars0");
  ASSERT_GE(stars, 1);
  const engine::Color star_color = Controller().starColor;
  render::SurfaceCanvas& canvas = game->Draw();
  for (int i = 0; i < 3; ++i) {
    const Json rect = game->Ok(Cmd("locate", {{"path", "/GameUI/CompleteScreen/Stars/Star" + std::to_string(i)}}));
    const double share = StarColourShare(canvas, rect, star_color);
    if (i < stars) EXPECT_GE(share, 0.1) << "earned star " << i << " on the completion screen does not look earned";
    else EXPECT_LT(share, 0.02) << "unearned star " << i << " on the completion screen looks earned";
  }

  // --- back to the menu through the end screen's interstitial; the level list shows the stars
  TapOn("/GameUI/CompleteScreen/MenuButton");
  CloseAdByItsButton();
  game->Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  TapOn(paths::kMenuPlay);
  render::SurfaceCanvas& menu = game->Draw();
  const auto star_in_row = [&](int row, int star) {
    return StarColourShare(menu, game->Ok(Cmd("locate", {{"path", paths::LevelEntry(row) + "/Stars/Star" + std::to_string(star)}})),
                           star_color);
  };
  const double earned = star_in_row(0, 0), unearned = star_in_row(1, 0);
  EXPECT_GE(earned, 0.1) << "the won level's star does not look earned in the level list";
  EXPECT_LT(unearned, 0.02) << "the next level's star looks earned before it is won";
  EXPECT_GT(earned, 5 * unearned) << "earned and unearned stars look alike in the level list";
  std::printf("stars: %d earned; in the level list an earned star is %.0f%% star colour, an unearned one %.0f%%\n", stars,
              earned * 100, unearned * 100);

  // --- the menu's music alone for longer than its loop, to hear the loop point
  TapOn("/Canvas/StoryAndLevelScreen/BackButton");
  Step(90);  // the click has ended and the music is at full
  std::optional<std::size_t> loop_at;
  for (const sound::MusicTrack& track : game->app().sound().PlayingMusic())
    if (track.clip == "menu_music" && !track.fadingOut) loop_at = MixedFrames() + (track.clipFrames - track.position);
  ASSERT_TRUE(loop_at) << "no menu music";
  while (MixedFrames() < *loop_at + 48000) Step(30);

  // --- the recording
  game.reset();  // the WAV's header is complete once the game has quit
  const sound::ClipResult recorded = sound::LoadWavFile(wav(), "play");
  ASSERT_TRUE(recorded.ok()) << recorded.error;
  const Recording mix(recorded.clip);
  const double music_rms = mix.Rms(music_alone);
  ASSERT_GT(music_rms, 0.001) << "the level's music is not heard";
  double quietest_shot = 1e9;
  for (std::size_t at : shots) {
    const double over = Db(mix.Peak({at, 4800}) / music_rms);
    quietest_shot = std::min(quietest_shot, over);
    EXPECT_GE(over, 6.0) << "a shot at mix frame " << at << " is not heard over the music";
  }
  const auto [full_scale, longest_run] = mix.FullScale();
  EXPECT_EQ(full_scale, 0u) << "samples at full scale (longest run " << longest_run << ")";
  const double jump = mix.JumpAt(*loop_at);
  EXPECT_LE(jump, 2.0) << "the menu music clicks at its loop point";
  std::printf("mix: %zu shots, the quietest %.1f dB over the level music (RMS %.1f dBFS, loudest peak %.1f dBFS); "
              "%zu samples at full scale; loop point step %.2f x the music's usual step\n",
              shots.size(), quietest_shot, Db(music_rms), Db(mix.Peak({0, mix.Frames()})), full_scale, jump);
  RecordProperty("quietestShotOverMusicDb", std::to_string(quietest_shot));
  RecordProperty("fullScaleSamples", std::to_string(full_scale));
  RecordProperty("loopPointJump", std::to_string(jump));
}

}  // namespace
}  // namespace scenario
