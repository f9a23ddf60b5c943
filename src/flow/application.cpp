#include "flow/application.h"

#include <iostream>
#include <system_error>

#include "platform/automation/automation_driver.h"
#include "platform/paths.h"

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

  const std::filesystem::path profile = platform::ProfileFolder(options.profile);
  std::error_code ec;
  std::filesystem::create_directories(profile, ec);
  if (ec) {
    *error = "cannot make the profile folder " + profile.string() + ": " + ec.message();
    return nullptr;
  }
  std::string store_error;
  auto store = prefs::PrefStore::Open(profile, prefs::Access::ReadWrite, log, &store_error);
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

  auto app = std::unique_ptr<Application>(new Application(std::move(store), *config, std::move(engine_config)));
  // Loaded in the first frame, so whatever is done to the profile before it is what the launch finds.
  app->engine_->LoadScene(config->firstScene);
  return app;
}

Application::Application(std::unique_ptr<prefs::PrefStore> store, GameConfig config, engine::EngineConfig engine_config)
    : profile_{std::move(store)}, config_(std::move(config)) {
  engine_config.prefs = profile_.store.get();
  engine_ = std::make_unique<engine::Engine>(std::move(engine_config));
  // A scene change is where the game's own writes are made durable.
  engine_->AddSceneChangeListener([store = profile_.store.get()] { store->Sync(); });
  StartServices();
}

Application::~Application() = default;

void Application::StartServices() {
  // Each platform service is made here, in the order they use each other.
}

void Application::ExposeTo(automation::AutomationDriver&) {
  // Each platform service adds its driver commands and state entries here.
}

void Application::Frame(double unscaled_seconds) { engine_->Step(unscaled_seconds); }

}  // namespace flow
