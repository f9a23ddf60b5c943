#pragma once
// The engine: scenes of objects and behaviours, one frame at a time, on a game clock.
// Headless; renderers, audio and input back ends read the same objects.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/link_opener.h"
#include "platform/engine/log_ring.h"
#include "platform/engine/service_registry.h"

namespace prefs {
class PrefStore;
}

namespace engine {

class SceneBuilder;

using LogSink = std::function<void(const std::string&)>;

// Log lines the engine keeps (the newest); the sink and the listeners still hear every line.
inline constexpr std::size_t kLogLinesKept = 1000;

struct EngineConfig {
  std::filesystem::path content;  // scene files are content/scenes/NAME.json
  int load_frames = 5;            // frames an asynchronous load reports progress before it is done
  std::uint32_t seed = 0;
  prefs::PrefStore* prefs = nullptr;  // not owned; an in-memory store when none is given
  LogSink log_sink;                   // where log lines go besides the kept list
  std::size_t log_lines_kept = kLogLinesKept;
  std::string application_id = "games.strikeline.fps";
  LinkOpener* link_opener = nullptr;  // not owned; links are only recorded when none is given
};

// The state of an asynchronous scene load, as its requester sees it.
class AsyncLoad {
 public:
  // What progress() reports once the scene is loaded but not yet activated.
  static constexpr float kLoadedProgress = 0.9f;

  bool done() const { return done_; }
  float progress() const { return progress_; }
  // The scene could not be loaded (unknown name or broken file); the current scene stays.
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  std::string scene_;
  int frames_ = 0;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of `unscaled_seconds`, in this order: scene change, input, platform pumps,
  // first-frame stages, per-frame stages, due timers then due sequences, deferred destruction,
  // clocks.
  void Step(double unscaled_seconds);
  std::uint64_t frame() const { return frame_; }

  // --- scenes
  // Replaces every loaded scene at the start of the next frame. Of several requests before a
  // load happens, direct or asynchronous, the latest wins; an interrupted AsyncLoad reports failed.
  void LoadScene(std::string_view name);
  // Starts a load that reports progress over the configured frames and then activates itself.
  std::shared_ptr<const AsyncLoad> LoadSceneAsync(std::string_view name);
  bool HasScene(std::string_view name) const;
  const std::string& ActiveSceneName() const { return active_scene_; }
  // The active scene has run its first frame.
  bool ActiveSceneStarted() const { return scene_started_; }
  // Scene text that takes the place of a file (tests, tools).
  void AddSceneText(std::string name, std::string json_text);
  // Reads and checks a scene file without loading it.
  ContentErrors CheckScene(std::string_view name);

  // --- objects
  // The first active object of that name: the loaded scene, then the persistent objects.
  GameObject* Find(std::string_view name) const;
  // The first running behaviour of type T.
  template <class T>
  T* FindBehaviour() const {
    for (const auto& e : behaviours_)
      if (e.object.get() && e.behaviour->IsRunning())
        if (auto* t = dynamic_cast<T*>(e.behaviour)) return t;
    return nullptr;
  }
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies a template object with its children and behaviours; references inside the copied
  // tree are pointed at the copies. An active copy runs its creation stages during the call.
  GameObject& Instantiate(const GameObject& original, GameObject* parent);
  // Deferred to the end of the frame; the object reads as empty from now on.
  void Destroy(GameObject& object);
  // The object (moved to the top level) survives every later scene load.
  void DontDestroyOnLoad(GameObject& object);
  // Scene roots, then persistent roots.
  std::vector<GameObject*> Roots() const;

  // --- clock
  float timeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale; }
  // Game-clock time of this frame: the frame's duration times the scale, 0 while the clock is held.
  float deltaTime() const { return clock_held_ ? 0.0f : static_cast<float>(unscaled_delta_ * time_scale_); }
  // Asked at the start of every frame and again before the clocks move: while it says so, the
  // game clock stands still whatever the scale (a full-screen ad covers the game). Frames still
  // run, with their frame-counted waits and loads; the scale itself is not touched.
  void SetClockHold(std::function<bool()> held) { clock_hold_ = std::move(held); }
  bool ClockHeld() const { return clock_held_; }
  float unscaledDeltaTime() const { return static_cast<float>(unscaled_delta_); }
  double time() const { return game_time_; }
  double realTime() const { return real_time_; }

  // --- widgets and input
  GameObject* SelectedObject() const { return selected_.get(); }
  void SetSelectedObject(GameObject* object) { selected_ = object ? object->handle() : ObjectHandle(); }
  bool BackKeyDown() const { return back_down_; }
  // The back key goes down during the next frame.
  void PressBackKey() { back_pressed_ = true; }

  // --- services
  // Uniform in [min, max) (min when max <= min).
  int RandomRange(int min, int max);
  void Log(const std::string& line);
  // The newest kLogLinesKept lines (EngineConfig::log_lines_kept), oldest first.
  const LogRing& LogLines() const { return log_lines_; }
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  void OpenURL(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return urls_; }
  const std::string& ApplicationId() const { return config_.application_id; }
  prefs::PrefStore& Prefs() const { return *prefs_; }
  ServiceRegistry& services() { return services_; }
  const ServiceRegistry& services() const { return services_; }
  const std::filesystem::path& ContentFolder() const { return config_.content; }
  void SetLoadFrames(int frames) { config_.load_frames = frames < 0 ? 0 : frames; }

  // Platform services run once per frame before the first-frame stages (ad callbacks, ...).
  void AddFramePump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }
  // Hear each log line and each opened link as it happens, in order (the driver's timeline).
  void AddLogListener(std::function<void(const std::string&)> listener) { log_listeners_.push_back(std::move(listener)); }
  void AddUrlListener(std::function<void(const std::string&)> listener) { url_listeners_.push_back(std::move(listener)); }
  // Runs before the objects of the old scene go (durable profile, music that does not persist).
  void AddSceneChangeListener(std::function<void()> listener) { scene_listeners_.push_back(std::move(listener)); }

  // Runs a registered method; an error message when the method is not one of the target's type
  // or the argument does not fit (an int fits a float).
  std::optional<std::string> Invoke(Behaviour& target, const MethodInfo& method, const MethodArg& arg);

 private:
  friend class Behaviour;
  friend class GameObject;
  struct BehaviourEntry {
    ObjectHandle object;
    Behaviour* behaviour;
    const TypeInfo* type;  // the behaviour's, read without touching it (it may be gone)
  };
  struct SequenceEntry {
    Sequence::Handle coroutine;
    ObjectHandle object;
    Behaviour* owner;
    double wake_time = 0;
    std::uint64_t wake_frame = 0;
    bool running = false;
    bool dead = false;
  };
  struct Timer {
    ObjectHandle object;
    Behaviour* owner;
    const MethodInfo* method;
    double due;
    double period;
    std::uint64_t first_frame;
  };

  // frame steps
  void ApplySceneChange();
  void SampleInput();
  void RunPumps();
  void RunFirstFrameStages();
  void RunPerFrameStages();
  void RunDueTimers();
  void ResumeDueSequences();
  void FlushDestroyed();
  void AdvanceClocks();

  // scenes
  bool ActivateScene(const std::string& name);
  std::optional<std::string> SceneText(std::string_view name, std::string* file) const;
  // The scene's text parsed, kept while the text stays the same: a game goes back and forth
  // between the same few scenes, and parsing is half the cost of a load. Nothing (the errors in
  // `builder`) when the text does not parse.
  const Json* ParsedScene(const std::string& name, std::string text, SceneBuilder& builder);
  void DestroyNow(GameObject& object);
  // Destroys every object of `roots`, running their stages, and leaves it empty.
  void TearDown(std::vector<std::unique_ptr<GameObject>>& roots);
  static constexpr int kTearDownRounds = 8;

  // stages
  void RefreshActivity(GameObject& object);
  void Activate(GameObject& object);
  void ActivateTree(GameObject& object);
  void Deactivate(GameObject& object);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void Register(GameObject& object);  // a draft tree joins the engine
  void Attach(GameObject& object, Behaviour& b);
  bool RunStage(Behaviour& b, void (Behaviour::*stage)(), const char* stage_name);

  // sequences and timers
  void StartSequence(Behaviour& owner, Sequence sequence);
  void ResumeSequence(std::size_t index);
  void EndSequencesOf(const GameObject& object);
  void EndSequencesOf(const Behaviour& owner);
  void EndSequence(SequenceEntry& entry);
  bool ClockReached(double due) const;
  void DropSequence(SequenceEntry& entry);
  bool AddTimer(Behaviour& owner, const MethodInfo& method, double delay, double period);

  static void FlagDestroyed(GameObject& object);
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, std::vector<std::pair<ObjectHandle, ObjectHandle>>& map);
  GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) const;

  EngineConfig config_;
  std::unique_ptr<prefs::PrefStore> own_prefs_;
  prefs::PrefStore* prefs_;
  ServiceRegistry services_;
  int activation_depth_ = 0;
  std::vector<ObjectHandle> deferred_activation_;
  // Kept lists of the activity walks, so that showing and hiding objects allocates nothing.
  std::vector<GameObject*> deactivated_;
  std::vector<ObjectHandle> activating_;

  std::vector<std::unique_ptr<GameObject>> scene_roots_;
  std::vector<std::unique_ptr<GameObject>> persistent_roots_;
  std::string active_scene_;
  bool scene_started_ = false;
  std::optional<std::string> pending_scene_;
  std::shared_ptr<AsyncLoad> async_load_;
  std::map<std::string, std::string, std::less<>> scene_texts_;
  struct ParsedText {
    std::string text;
    std::unique_ptr<Json> doc;  // kept by pointer: the engine's header names Json without defining it
  };
  std::map<std::string, ParsedText, std::less<>> parsed_scenes_;

  std::vector<BehaviourEntry> behaviours_;
  std::vector<BehaviourEntry> pending_start_;
  std::vector<SequenceEntry> sequences_;
  std::vector<Timer> timers_;
  std::vector<ObjectHandle> pending_destroy_;

  std::uint64_t frame_ = 0;
  double unscaled_delta_ = 0;
  double game_time_ = 0;
  double real_time_ = 0;
  float time_scale_ = 1;
  std::function<bool()> clock_hold_;
  bool clock_held_ = false;  // this frame's answer of clock_hold_

  ObjectHandle selected_;
  bool back_pressed_ = false;
  bool back_down_ = false;
  std::mt19937 random_;
  LogRing log_lines_;
  std::vector<std::string> urls_;
  bool quit_ = false;
  std::vector<std::function<void()>> pumps_;
  std::vector<std::function<void()>> scene_listeners_;
  std::vector<std::function<void(const std::string&)>> log_listeners_;
  std::vector<std::function<void(const std::string&)>> url_listeners_;
};

}  // namespace engine
