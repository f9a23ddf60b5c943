#pragma once
// The application host: the player's profile, the engine and the platform services of one run
// of the game, from launch to quit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flow/game_config.h"
#include "flow/profile_notices.h"
#include "platform/ads/ad_mediation.h"
#include "platform/analytics/analytics_service.h"
#include "platform/engine/engine.h"
#include "platform/input/key_bindings.h"
#include "platform/input/player_input.h"
#include "platform/prefs/pref_store.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"

namespace automation {
class AutomationDriver;
class Timeline;
}
namespace level {
class LevelWorld;
}
namespace sound {
class SoundReport;
}

namespace flow {

class ReplayRecorder;

struct LaunchOptions {
  std::optional<std::filesystem::path> profile;  // the player's profile folder (created when missing)
  bool scratch_profile = false;  // the profile is thrown away after the run: nothing is fsynced
  std::optional<std::filesystem::path> content;  // the shipped content when not given
  std::uint32_t seed = 0;                        // the engine's random
  int load_frames = 5;                           // frames an asynchronous scene load takes
  engine::LogSink log;                           // where log lines go (standard error when empty)
  engine::LinkOpener* link_opener = nullptr;     // links are only recorded when none is given
  std::optional<std::filesystem::path> audio_out;  // the mix written to this WAV file
  // Where the mix goes when there is no audio_out (none: headless, the mix still runs).
  std::function<std::unique_ptr<sound::AudioBackend>()> make_audio;
  bool player_present = false;  // someone sits at the controls from the start (the window)
  // A replay of the run is written to this file (replay_recorder.h); `recorded_by` names the
  // way the game ran in it ("window", "bot", "driver").
  std::optional<std::filesystem::path> record;
  std::string recorded_by = "driver";
};

class Application {
 public:
  // Opens the profile, reads the content's configuration and asks for the first scene, which is
  // loaded in the first frame. Nothing, with `*error` set to one line, when the profile is in
  // use or cannot be made, or the content is missing or broken.
  static std::unique_ptr<Application> Launch(LaunchOptions options, std::string* error);
  // Quitting: everything goes, then the profile is made durable and closed.
  ~Application();
  // Quits as the destructor does, and says why the profile is not all on disk when it is not.
  std::optional<std::string> Close();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // One frame of `unscaled_seconds`: the level takes the player's controls, the engine steps,
  // sound and ads move on in real time. While a full-screen ad is on show the game clock is held.
  void Frame(double unscaled_seconds);

  engine::Engine& engine() { return *engine_; }
  // Where the window's, the driver's and the bot's input events go.
  input::PlayerInput& input() { return *input_; }
  sound::SoundKit& sound() { return *sound_; }
  prefs::PrefStore& prefs() { return *profile_.store; }
  analytics::AnalyticsService& analytics() { return *analytics_; }
  const GameConfig& config() const { return config_; }

  // Lets the platform services and the game add their driver commands and state entries.
  void ExposeTo(automation::AutomationDriver& driver);

  // A write to the profile from outside the game (the bot choosing its level as the story screen
  // would): the driver's set_pref, and kept as one in a replay being recorded.
  void WriteProfileKey(std::string_view key, std::int32_t value);

 private:
  Application(std::unique_ptr<prefs::PrefStore> store, std::filesystem::path profile_folder, GameConfig config,
              input::KeyBindings keys, engine::EngineConfig engine_config, std::unique_ptr<sound::AudioBackend> audio);
  void StartServices(std::unique_ptr<sound::AudioBackend> audio);
  // A full-screen ad covers the game: as on a phone, nothing of the game moves under it.
  bool AdCoversGame() const;
  // The level's world on show, if any; and what it wants of the player's input, as of now.
  level::LevelWorld* PlayedWorld() const;
  input::PlayerInput::LevelState LevelNow() const;
  void HandControlsToLevel();

  // Closes the store after everything that could still write to it is gone.
  struct ClosingStore {
    std::unique_ptr<prefs::PrefStore> store;
    ~ClosingStore() {
      if (store) store->Close();
    }
  };

  // Members go in reverse order: the engine first (the game's destroy stages still run then),
  // then the services, then the profile, made durable last.
  ClosingStore profile_;
  std::filesystem::path profile_folder_;
  GameConfig config_;
  ProfileNotices notices_;

  // Made by ExposeTo(); the engine calls it up to its last log line, so it goes after the engine.
  std::unique_ptr<automation::Timeline> timeline_;
  // Made by Launch() when recording; it hears events up to the engine's last stage.
  std::unique_ptr<ReplayRecorder> recorder_;
  // Made by ExposeTo(); it hears the sound kit's starts, so it outlives the kit.
  std::unique_ptr<sound::SoundReport> sound_report_;

  // --- Platform services -----------------------------------------------------------------
  // Made in StartServices() once the engine exists and shown to the driver in ExposeTo().
  // Declared before the engine so they outlive the objects that call them; a service's
  // destructor must not use the engine.
  std::unique_ptr<sound::SoundKit> sound_;
  std::unique_ptr<sound::ClipLibrary> clips_;
  std::unique_ptr<ads::AdMediation> ads_;
  std::unique_ptr<analytics::AnalyticsService> analytics_;
  input::KeyBindings keys_;

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<input::PlayerInput> input_;
  mutable engine::Ref<level::LevelWorld> world_;  // as found in frame world_frame_
  mutable std::uint64_t world_frame_ = ~std::uint64_t{0};
};

}  // namespace flow
