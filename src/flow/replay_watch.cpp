// A replay played again in a window, to be watched: the recorded frames at their recorded times
// (or two or four times as fast, or paused, or a frame at a time), the recorded pointer shown
// where it went, and the verdict shown at the end. The watcher's own mouse and keys never reach
// the game: it plays only what was recorded.
#include <SDL.h>

#include <cstdio>
#include <optional>
#include <ostream>

#include "flow/frame_pacing.h"
#include "flow/game_window.h"
#include "flow/replay_player.h"
#include "flow/run_modes.h"
#include "platform/sound/sdl_audio_backend.h"

namespace flow {
namespace {

// Frames played between two draws at most: a replay that cannot keep up slows down rather than
// leaping ahead unseen.
constexpr int kMostFramesADraw = 16;

constexpr engine::Color kBarColour{0, 0, 0, 170};
constexpr engine::Color kTextColour{235, 235, 235, 255};
constexpr engine::Color kSameColour{120, 230, 120, 255};
constexpr engine::Color kDifferentColour{255, 120, 110, 255};
constexpr int kFontSize = 16;
constexpr render::CanvasRect kBar{0, 0, 1280, 26};

// The sound at the watcher's pace only: two or four times as much mix as the device plays would
// be cut to pieces by its queue, so faster playback is silent.
class WatchedSound : public sound::AudioBackend {
 public:
  WatchedSound(std::unique_ptr<sound::AudioBackend> device, const int& speed) : device_(std::move(device)), speed_(speed) {}
  void Write(std::span<const float> interleaved) override {
    if (speed_ == 1) device_->Write(interleaved);
  }

 private:
  std::unique_ptr<sound::AudioBackend> device_;
  const int& speed_;
};

struct Watch {
  bool running = true;
  bool paused = false;
  int speed = 1;
  bool step = false;  // one frame, while paused
};

void HandleKey(SDL_Scancode key, Watch& watch, GameWindow& window) {
  switch (key) {
    case SDL_SCANCODE_SPACE: watch.paused = !watch.paused; break;
    case SDL_SCANCODE_1: watch.speed = 1; break;
    case SDL_SCANCODE_2: watch.speed = 2; break;
    case SDL_SCANCODE_4: watch.speed = 4; break;
    case SDL_SCANCODE_RIGHT: watch.step = watch.paused; break;
    case SDL_SCANCODE_ESCAPE: watch.running = false; break;
    case SDL_SCANCODE_F11: window.ToggleFullScreen(); break;
    case SDL_SCANCODE_F12: window.SaveScreenshot(); break;
    default: break;
  }
}

std::string BarText(const ReplayPlayer& player, const Watch& watch) {
  char text[200];
  std::snprintf(text, sizeof text, "Replay  x%d%s   frame %llu / %llu   Space pause   1 2 4 speed   Right: one frame   Esc: end",
                watch.speed, watch.paused ? "  paused" : "", static_cast<unsigned long long>(player.FramesPlayed()),
                static_cast<unsigned long long>(player.FrameCount()));
  return text;
}

void DrawOverlay(render::UiRenderer& ui, ReplayPlayer& player, const Watch& watch, const std::optional<ReplayVerdict>& verdict) {
  // Where the recorded pointer is, while it is a pointer (in play the crosshair shows the aim).
  input::PlayerInput& input = player.app().input();
  if (!input.MouseCaptured()) {
    const engine::Vec2 p = input.Pointer();
    ui.FillRect({p.x - 6, p.y - 6, 12, 12}, {0, 0, 0, 255});
    ui.FillRect({p.x - 4, p.y - 4, 8, 8}, {255, 255, 255, 255});
  }
  ui.FillRect(kBar, kBarColour);
  render::CanvasRect text = kBar;
  text.x += 10;
  text.w -= 20;
  if (!verdict) {
    ui.DrawLabel(BarText(player, watch), kFontSize, kTextColour, text, engine::TextAlignment::MiddleLeft);
  } else if (verdict->same()) {
    ui.DrawLabel("Replay ended: the recorded run, frame for frame. Esc ends.", kFontSize, kSameColour, text,
                 engine::TextAlignment::MiddleLeft);
  } else {
    ui.DrawLabel("Replay ended: NOT the recorded run: " + verdict->differences.front(), kFontSize, kDifferentColour, text,
                 engine::TextAlignment::MiddleLeft);
  }
}

}  // namespace

int WatchReplay(LaunchOptions options, const std::filesystem::path& replay, std::ostream& out, std::ostream& err) {
  auto window = GameWindow::Open(err);
  if (!window) return 1;

  Watch watch;
  std::string audio_error;
  if (!options.audio_out && !options.make_audio) {
    options.make_audio = [&watch, &audio_error]() -> std::unique_ptr<sound::AudioBackend> {
      auto device = sound::SdlAudioBackend::Open(&audio_error);
      if (!device) return nullptr;
      return std::make_unique<WatchedSound>(std::move(device), watch.speed);
    };
  }
  std::string error;
  auto player = ReplayPlayer::Open(replay, std::move(options), &error);
  if (!player) {
    err << "strikeline: cannot replay " << replay.string() << ": " << error << '\n';
    return 1;
  }
  engine::Engine& engine = player->app().engine();
  if (!audio_error.empty()) engine.Log("No audio device (" + audio_error + "); the replay plays silent");
  window->Show(engine);

  std::optional<ReplayVerdict> verdict;
  const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double owed = 0;  // seconds of the recording due to be played
  while (watch.running) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (event.type == SDL_QUIT) watch.running = false;
      if (event.type == SDL_KEYDOWN && !event.key.repeat) HandleKey(event.key.keysym.scancode, watch, *window);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = FrameSeconds(last, now, ticks_per_second);
    last = now;
    if (watch.paused) {
      owed = 0;
      if (watch.step && !player->AtEnd()) player->PlayFrame();
      watch.step = false;
    } else if (!player->AtEnd()) {
      owed += real * watch.speed;
      int played = 0;
      while (!player->AtEnd() && owed >= player->NextFrameSeconds() && played < kMostFramesADraw) {
        owed -= player->NextFrameSeconds();
        player->PlayFrame();
        ++played;
      }
      if (played == kMostFramesADraw) owed = 0;
    }
    if (player->AtEnd() && !verdict) {
      verdict = player->Finish();
      TellVerdict(replay, *verdict, out, err);
      out << std::flush;  // the watcher may be reading the terminal, not only the window
    }
    window->Draw(player->app().input().Feedback(), now,
                 [&](render::UiRenderer& ui) { DrawOverlay(ui, *player, watch, verdict); });
  }
  if (!verdict) {
    out << "replay " << replay.string() << ": watched to frame " << player->FramesPlayed() << " of " << player->FrameCount()
        << ", not to its end\n";
    return 0;
  }
  return verdict->same() ? 0 : 1;
}

}  // namespace flow
