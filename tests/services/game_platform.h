#pragma once
// The platform services a launch of the game hands to the engine, owned by the test: a sound kit
// that keeps its mix, clips written to a temporary content folder, the ad network on the engine's
// preference store and the analytics service on the temporary folder. Launch() starts a fresh
// engine on the same store, as a new run of the application would.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "../platform/sound/sound_test_support.h"
#include "platform/ads/ad_mediation.h"
#include "platform/analytics/analytics_service.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/format.h"
#include "platform/sound/sound_kit.h"

namespace fronts_test {

// A stereo float WAV of `seconds` holding `level` in every sample, as content/audio/NAME.wav.
inline void WriteConstantClip(const std::filesystem::path& content, const std::string& name, float level,
                              double seconds) {
  std::filesystem::create_directories(content / "audio");
  const std::size_t frames = sound::testing::FramesOf(seconds);
  sound::testing::WavFields fields;
  fields.format = 3;
  fields.channels = 2;
  fields.bits = 32;
  fields.rate = sound::kSampleRate;
  fields.data = sound::testing::Float32(std::vector<float>(frames * 2, level));
  const std::vector<std::uint8_t> bytes = sound::testing::WavBytes(fields);
  test_support::WriteFile(content / "audio" / (name + ".wav"), std::string(bytes.begin(), bytes.end()));
}

class GamePlatform {
 public:
  // Scenes added by AddScene are given to every later launch.
  void AddScene(std::string name, std::string json) { scenes_.emplace_back(std::move(name), std::move(json)); }

  // A new run: the previous engine (and every object and instance of it) goes first.
  engine::Engine& Launch(std::string first_scene) {
    engine_.reset();
    network_ = std::make_unique<ads::AdMediation>(*store_, [this](const std::string& line) { Log(line); });
    engine::EngineConfig config;
    config.content = folder_.path();
    config.prefs = store_.get();
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *engine_;
    for (const auto& [name, json] : scenes_) e.AddSceneText(name, json);
    e.services().Provide(&kit_);
    e.services().Provide(&clips_);
    e.services().Provide(network_.get());
    e.services().Provide(&analytics_);
    e.AddFramePump([this] {
      network_->Pump();
      kit_.Advance(engine_->unscaledDeltaTime());
    });
    e.AddSceneChangeListener([this] { kit_.OnSceneChange(); });
    e.LoadScene(first_scene);
    e.Step(kFrame);
    return e;
  }

  // Steps frames of kFrame until `seconds` of real time have passed.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine_->Step(kFrame);
  }

  // Mean left-channel level of the last `seconds` mixed.
  double RecentLevel(double seconds) const {
    const auto now = static_cast<std::size_t>(kit_.FramesMixed());
    const std::size_t count = std::min(sound::testing::FramesOf(seconds), now);
    return sound::testing::MeanLevel(mix_, now - count, count);
  }

  // Log lines of the engine that contain `text`.
  int LogLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : engine_->LogLines()) count += line.find(text) != std::string::npos;
    return count;
  }

  static constexpr double kFrame = 0.1;

  const std::filesystem::path& content() const { return folder_.path(); }
  engine::Engine& engine() { return *engine_; }
  prefs::PrefStore& store() { return *store_; }
  sound::SoundKit& kit() { return kit_; }
  ads::AdMediation& network() { return *network_; }
  analytics::AnalyticsService& analytics() { return analytics_; }

 private:
  void Log(const std::string& line) {
    if (engine_) engine_->Log(line);
  }

  test_support::TempFolder folder_;
  std::unique_ptr<prefs::PrefStore> store_ = prefs::PrefStore::InMemory();
  std::vector<float> mix_;
  sound::SoundKit kit_{std::make_unique<sound::testing::CaptureBackend>(&mix_)};
  sound::ClipLibrary clips_{folder_.path()};
  analytics::AnalyticsService analytics_{folder_.path(), [this](const std::string& line) { Log(line); }};
  std::unique_ptr<ads::AdMediation> network_;
  std::vector<std::pair<std::string, std::string>> scenes_;
  std::unique_ptr<engine::Engine> engine_;  // last, so it goes before the services it was handed
};

}  // namespace fronts_test
