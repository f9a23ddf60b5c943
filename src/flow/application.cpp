#include "flow/application.h"

#include <iostream>
#include <system_error>

#include "flow/game_commands.h"
#include "flow/input_commands.h"
#include "flow/replay_recorder.h"
#include "level/level_world.h"
#include "platform/analytics/event_record.h"
#include "platform/automation/automation_driver.h"
#include "platform/automation/timeline.h"
#include "platform/paths.h"
#include "platform/prefs/file_ops.h"
#include "platform/render/ad_overlay.h"
#include "platform/sound/sound_report.h"
#include "platform/sound/wav_file_backend.h"
#include "profile/stored_bindings.h"

namespace flow {

std::unique_ptr<Application> Application::Launch(LaunchOptions options, std::string* error) {
  engine::LogSink log = options.log ? std::move(options.log) : [](const std::string& line) { std::cerr << line << '\n'; };

  const std::filesystem::path content = platform::ContentFolder(options.content);
  auto config = ReadGameConfig(content, error);
  if (!config) return nullptr;
  engine::EngineConfig probe;
  probe.content = content;
  if (!engine::Engine(probe).HasScene(config->firstScene)) {
    *error = (content / "game.json").string() + ": the first scene \"" + config->firstScene + "\" is not in " +
             (content / "scenes").string();
    return nullptr;
  }

  auto keys = input::KeyBindings::Load(content, error);
  if (!keys) return nullptr;

  const std::filesystem::path profile = platform::ProfileFolder(options.profile);
  std::error_code ec;
  std::filesystem::create_directories(profile, ec);
  if (ec) {
    *error = "cannot make the profile folder " + profile.string() + ": " + ec.message();
    return nullptr;
  }
  std::string store_error;
  prefs::OpenOptions store_options;
  // A scratch profile is removed when its run ends, so no crash could need it back: never fsynced.
  // Its snapshots are still the worker's, off the frame.
  if (options.scratch_profile) store_options.file_ops = prefs::FileOps::SystemWithoutFsync();
  auto store = prefs::PrefStore::Open(profile, prefs::Access::ReadWrite, log, &store_error, store_options);
  if (!store) {
    *error = "cannot open the profile " + profile.string() + ": " + store_error;
    return nullptr;
  }

  engine::EngineConfig engine_config;
  engine_config.content = content;
  engine_config.load_frames = options.load_frames < 0 ? 0 : options.load_frames;
  engine_config.seed = options.seed;
  engine_config.log_sink = std::move(log);
  engine_config.application_id = config->applicationId;
  engine_config.link_opener = options.link_opener;

  std::unique_ptr<sound::AudioBackend> audio = options.make_audio ? options.make_audio() : nullptr;
  if (options.audio_out) {
    std::string audio_error;
    audio = sound::WavFileBackend::Create(*options.audio_out, &audio_error);
    if (!audio) {
      *error = audio_error;
      return nullptr;
    }
  }

  auto app = std::unique_ptr<Application>(
      new Application(std::move(store), profile, *config, std::move(*keys), std::move(engine_config), std::move(audio)));
  if (options.player_present) app->input_->SetPlayerPresent();
  if (options.record) {
    app->recorder_ = ReplayRecorder::Start(*app, options, *options.record, error);
    if (!app->recorder_) return nullptr;
    ReplayRecorder* recorder = app->recorder_.get();
    app->input_->SetListener([recorder](const input::InputEvent& event) { recorder->Input(event); });
    app->analytics_->AddListener(
        [recorder](const analytics::EventRecord& record) { recorder->Event(record.name, record.params); });
  }
  // Loaded in the first frame, so whatever is done to the profile before it is what the launch finds.
  app->engine_->LoadScene(config->firstScene);
  return app;
}

Application::Application(std::unique_ptr<prefs::PrefStore> store, std::filesystem::path profile_folder,
                         GameConfig config, input::KeyBindings keys, engine::EngineConfig engine_config,
                         std::unique_ptr<sound::AudioBackend> audio)
    : profile_{std::move(store)},
      profile_folder_(std::move(profile_folder)),
      config_(std::move(config)),
      notices_(*profile_.store),
      keys_(std::move(keys)) {
  engine_config.prefs = profile_.store.get();
  engine_ = std::make_unique<engine::Engine>(std::move(engine_config));
  engine_->services().Provide(notices_.board());
  // A scene change is where the game's own writes are made durable: the store hands the fsync to
  // its worker, so the new scene loads without waiting on the disk.
  engine_->AddSceneChangeListener([store = profile_.store.get()] { store->Sync(); });
  StartServices(std::move(audio));
}

Application::~Application() {
  // The run ends here, however it ended: the replay gets its end line while everything is there.
  if (recorder_) recorder_->Finish();
}

void Application::WriteProfileKey(std::string_view key, std::int32_t value) {
  profile_.store->SetInt(key, value);
  if (recorder_) recorder_->Input(automation::Json{{"cmd", "set_pref"}, {"key", key}, {"int", value}});
}

std::optional<std::string> Application::Close() {
  // The replay's end line takes the profile and the last frame, so it goes before anything does.
  if (recorder_) recorder_->Finish();
  // The order of the members' own destruction: the engine's destroy stages may still write.
  world_ = {};
  input_.reset();
  engine_.reset();
  analytics_.reset();
  ads_.reset();
  clips_.reset();
  sound_.reset();
  timeline_.reset();
  return profile_.store ? profile_.store->Close() : std::nullopt;
}

namespace {

// Where the banner shows on the 1280x720 canvas (y down), as the window draws it; null when hidden.
automation::Json BannerRect(const ads::AdMediation& ads) {
  const auto placement = ads.ShownBanner();
  if (!placement) return nullptr;
  const render::CanvasRect rect = render::BannerRect(ads);
  return {{"position", placement->position == ads::BannerPosition::TOP ? "TOP" : "BOTTOM"},
          {"type", placement->type == ads::BannerType::SmartBanner ? "SmartBanner" : "Banner"},
          {"x", rect.x}, {"y", rect.y}, {"width", rect.w}, {"height", rect.h}};
}

}  // namespace

void Application::StartServices(std::unique_ptr<sound::AudioBackend> audio) {
  engine::Engine& e = *engine_;
  auto log = [&e](const std::string& line) { e.Log(line); };

  sound_ = std::make_unique<sound::SoundKit>(std::move(audio));
  clips_ = std::make_unique<sound::ClipLibrary>(e.ContentFolder());
  ads_ = std::make_unique<ads::AdMediation>(*profile_.store, log);
  analytics_ = std::make_unique<analytics::AnalyticsService>(profile_folder_, log);

  e.services().Provide(sound_.get());
  e.services().Provide(clips_.get());
  e.services().Provide(ads_.get());
  e.services().Provide(analytics_.get());
  // The player's own keys over the controls file's, before anything reads them.
  profile::ApplyStoredBindings(*profile_.store, keys_, log);
  e.services().Provide(&keys_);
  input_ = std::make_unique<input::PlayerInput>(e, keys_, [this] { return LevelNow(); });
  e.services().Provide(&input_->capture());
  e.services().Provide(&input_->devices());

  // Ad callbacks run on the main thread in the frame after their ad ended.
  e.AddFramePump([ads = ads_.get()] { ads->Pump(); });
  // Music started without persist ends with its scene.
  e.AddSceneChangeListener([sound = sound_.get()] { sound->OnSceneChange(); });
  // The hold is the application's, not the game's clock scale: timeScale stays as the game set it.
  e.SetClockHold([this] { return AdCoversGame(); });
}

bool Application::AdCoversGame() const { return ads_->OnShow() != ads::AdOnShow::None; }

void Application::ExposeTo(automation::AutomationDriver& driver) {
  using automation::Command;
  using automation::CommandError;
  using automation::Json;

  driver.AddCommand("events", [this](const Command& c) {
    c.AllowOnly({});
    return Json{{"events", analytics_->Events()}};
  }, automation::InReplay::Nothing);
  driver.AddCommand("ads", [this](const Command& c) {
    c.AllowOnly({"interstitial", "rewarded"});
    const bool interstitial = c.Bool("interstitial", ads_->InterstitialReady());
    const bool rewarded = c.Bool("rewarded", ads_->RewardedReady());
    ads_->SetInterstitialReady(interstitial);
    ads_->SetRewardedReady(rewarded);
    return Json{{"interstitial", interstitial}, {"rewarded", rewarded}};
  });
  driver.AddCommand("ad_finish", [this](const Command& c) {
    c.AllowOnly({"completed"});
    const bool completed = c.Bool("completed");
    if (auto error = ads_->Finish(completed)) throw CommandError(*error);
    return Json::object();
  });
  driver.AddCommand("ad_close", [this](const Command& c) {
    c.AllowOnly({});
    if (auto error = ads_->Close()) throw CommandError(*error);
    return Json::object();
  });

  AddGameCommands(driver);
  AddInputCommands(driver, *input_);
  if (recorder_) driver.SetReplayListener([recorder = recorder_.get()](const Json& command) { recorder->Input(command); });

  timeline_ = std::make_unique<automation::Timeline>(*engine_);
  analytics_->AddListener([timeline = timeline_.get()](const analytics::EventRecord& record) {
    timeline->AddEvent(record.name, record.params);
  });
  timeline_->ExposeTo(driver);

  driver.AddState("banner", [this] { return Json(ads_->BannerShown()); });
  driver.AddState("bannerRect", [this] { return BannerRect(*ads_); });
  driver.AddState("ad", [this] { return Json(std::string(ads::AdOnShowName(ads_->OnShow()))); });
  driver.AddState("gameClockHeld", [this] { return Json(AdCoversGame()); });
  driver.AddState("music", [this] {
    Json tracks = Json::array();
    for (const auto& track : sound_->PlayingMusic()) {
      if (track.fadingOut) continue;  // stopped: only its fade is still heard
      tracks.push_back({{"clip", track.clip}, {"volume", track.volume}, {"loop", track.loop}, {"persist", track.persist}});
    }
    return tracks;
  });
  driver.AddState("notices", [this] { return Json(notices_.board()->lines); });
  driver.AddState("volumes", [this] {
    const auto v = sound_->Volumes();
    return Json{{"music", v.music}, {"sounds", v.sounds}, {"ui", v.ui}};
  });
  sound_report_ = std::make_unique<sound::SoundReport>(*sound_, [engine = engine_.get()] { return engine->frame(); });
  sound_report_->ExposeTo(driver);
}

level::LevelWorld* Application::PlayedWorld() const {
  // Asked at every input event (a mouse reports hundreds a second) and every frame: the search
  // over the scene's behaviours is made at most once a frame, and not at all while the world
  // found still runs.
  if (world_frame_ != engine_->frame()) {
    level::RunningWorld(*engine_, world_);
    world_frame_ = engine_->frame();
  }
  return world_.get();
}

input::PlayerInput::LevelState Application::LevelNow() const {
  const level::LevelWorld* world = PlayedWorld();
  return {world && world->Ready(), world && world->WantsMouseCaptured()};
}

void Application::HandControlsToLevel() {
  const world::PlayerControls controls = input_->TakeControls();
  if (!input_->PlayerPresent()) return;
  if (level::LevelWorld* world = PlayedWorld()) world->SetControls(controls);
}

void Application::Frame(double unscaled_seconds) {
  HandControlsToLevel();
  engine_->Step(unscaled_seconds);
  notices_.Advance(unscaled_seconds);
  // Fades and ads run on real time, whatever the game clock's scale.
  sound_->Advance(unscaled_seconds);
  ads_->Advance(unscaled_seconds);
  if (recorder_) recorder_->FrameDone(unscaled_seconds);
}

}  // namespace flow
