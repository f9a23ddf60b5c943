#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/scene_loader.h"
#include "platform/prefs/pref_store.h"

namespace engine {
namespace {
// Game-clock sums of frame durations carry rounding, and waits are often authored as floats
// (10.1f is 10.1000004): a wait is over this close to its end, in absolute and relative terms.
constexpr double kClockSlack = 1e-7;
constexpr double kClockRelativeSlack = 2.5e-7;

// A scene name is a plain file name; nothing else may reach outside the scenes folder.
bool IsPlainSceneName(std::string_view name) {
  constexpr std::string_view kSeparators("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), log_lines_(config_.log_lines_kept) {
  if (config_.prefs) {
    prefs_ = config_.prefs;
  } else {
    own_prefs_ = prefs::PrefStore::InMemory();
    prefs_ = own_prefs_.get();
  }
}

Engine::~Engine() {
  // Objects go with the engine; their destroy stages still run so nothing is left half-done.
  TearDown(scene_roots_);
  TearDown(persistent_roots_);
  for (auto& entry : sequences_)
    if (entry.coroutine) entry.coroutine.destroy();
  sequences_.clear();
}

void Engine::TearDown(std::vector<std::unique_ptr<GameObject>>& roots) {
  // Every object is flagged before any stage runs, so a disable or destroy stage can neither
  // find nor mark persistent an object that is going; objects such a stage creates meanwhile
  // go in a later round. The list is moved out first because those stages may add to it.
  for (int round = 0; round < kTearDownRounds && !roots.empty(); ++round) {
    auto going = std::move(roots);
    roots.clear();
    for (auto& root : going) FlagDestroyed(*root);
    for (auto& root : going) DestroyNow(*root);
  }
  roots.clear();
}

bool Engine::ClockReached(double due) const {
  return game_time_ + kClockSlack + std::abs(due) * kClockRelativeSlack >= due;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(double unscaled_seconds) {
  ++frame_;
  unscaled_delta_ = unscaled_seconds > 0 ? unscaled_seconds : 0;
  clock_held_ = clock_hold_ && clock_hold_();
  ApplySceneChange();
  SampleInput();
  RunPumps();
  RunFirstFrameStages();
  RunPerFrameStages();
  RunDueTimers();
  ResumeDueSequences();
  FlushDestroyed();
  AdvanceClocks();
}

void Engine::ApplySceneChange() {
  if (pending_scene_) {
    const std::string name = *std::exchange(pending_scene_, std::nullopt);
    if (async_load_) {
      async_load_->failed_ = true;  // a direct load overrides one in progress
      async_load_.reset();
    }
    ActivateScene(name);
    return;
  }
  if (!async_load_) return;
  AsyncLoad& load = *async_load_;
  if (++load.frames_ <= config_.load_frames) {
    // The last loading frame reports the loaded value itself: the product can fall one float
    // step short of it, and a bar reading "98 %" when full.
    load.progress_ = load.frames_ == config_.load_frames
                         ? AsyncLoad::kLoadedProgress
                         : AsyncLoad::kLoadedProgress * static_cast<float>(load.frames_) /
                               static_cast<float>(config_.load_frames);
    return;
  }
  auto finished = std::move(async_load_);
  if (ActivateScene(finished->scene_)) {
    finished->progress_ = 1.0f;
    finished->done_ = true;
  } else {
    finished->failed_ = true;
  }
}

void Engine::SampleInput() {
  back_down_ = std::exchange(back_pressed_, false);
}

void Engine::RunPumps() {
  for (std::size_t i = 0; i < pumps_.size(); ++i) pumps_[i]();
}

void Engine::RunFirstFrameStages() {
  // A first-frame stage may enable more behaviours; they start in this same frame.
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    const BehaviourEntry entry = pending_start_[i];
    if (!entry.object.get()) continue;
    Behaviour& b = *entry.behaviour;
    b.pending_start_ = false;
    if (b.IsRunning() && !b.started_) {
      b.started_ = true;
      RunStage(b, &Behaviour::OnFirstFrame, "first frame");
    }
  }
  pending_start_.clear();
  if (!active_scene_.empty()) scene_started_ = true;
}

void Engine::RunPerFrameStages() {
  // Behaviours added during the pass wait for their own first frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Most behaviours (widgets, hit zones, vitals) have no per-frame stage; once their type is
    // known to have none they cost one look at the type.
    if (const TypeInfo* type = behaviours_[i].type; type && type->frameless.load(std::memory_order_relaxed)) continue;
    const BehaviourEntry entry = behaviours_[i];  // a copy: a stage may add entries
    if (!entry.object.get()) continue;
    Behaviour& b = *entry.behaviour;
    if (b.enable_state_ && b.started_) RunStage(b, &Behaviour::OnFrame, "per frame");
  }
}

void Engine::RunDueTimers() {
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Timer& t = timers_[i];
    if (!t.object.get() || frame_ < t.first_frame || !ClockReached(t.due)) continue;
    if (t.period > 0) t.due += t.period;
    else t.object = ObjectHandle();  // one-shot
    Behaviour* owner = t.owner;
    const MethodInfo* method = t.method;
    Invoke(*owner, *method, {});
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.object.get(); });
}

void Engine::ResumeDueSequences() {
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& entry = sequences_[i];
    if (!entry.coroutine || entry.dead || !entry.object.get()) continue;
    if (frame_ < entry.wake_frame || !ClockReached(entry.wake_time)) continue;
    ResumeSequence(i);
  }
  std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.coroutine; });
}

void Engine::FlushDestroyed() {
  // Destruction happens last so that nothing that ran this frame sees an object vanish.
  const bool any = !pending_destroy_.empty();
  for (std::size_t i = 0; i < pending_destroy_.size(); ++i) {
    GameObject* object = ObjectTable::Resolve(pending_destroy_[i]);
    if (!object) continue;
    DestroyNow(*object);
    auto& siblings = object->parent_ ? object->parent_->children_
                     : object->persistent_ ? persistent_roots_
                                           : scene_roots_;
    std::erase_if(siblings, [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  }
  pending_destroy_.clear();
  // Only a destruction leaves entries of gone objects; a story scene has thousands of entries,
  // so a frame that destroyed nothing does not walk them.
  if (any) std::erase_if(behaviours_, [](const BehaviourEntry& e) { return !ObjectTable::Resolve(e.object); });
  std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.coroutine; });
}

void Engine::AdvanceClocks() {
  // An ad that came up during the frame holds the clock from now, not from the next frame.
  if (!clock_held_ && clock_hold_) clock_held_ = clock_hold_();
  if (!clock_held_) game_time_ += unscaled_delta_ * time_scale_;
  real_time_ += unscaled_delta_;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::AddSceneText(std::string name, std::string json_text) { scene_texts_[std::move(name)] = std::move(json_text); }

std::optional<std::string> Engine::SceneText(std::string_view name, std::string* file) const {
  if (auto it = scene_texts_.find(name); it != scene_texts_.end()) {
    *file = std::string(name) + ".json";
    return it->second;
  }
  if (!IsPlainSceneName(name)) return std::nullopt;
  const auto path = config_.content / "scenes" / (std::string(name) + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  *file = path.string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Engine::HasScene(std::string_view name) const {
  if (scene_texts_.contains(name)) return true;
  if (!IsPlainSceneName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(config_.content / "scenes" / (std::string(name) + ".json"), ec);
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log("Scene \"" + std::string(name) + "\" is not in the content; staying in \"" + active_scene_ + "\"");
    return;
  }
  // The latest request wins: a direct load overrides an asynchronous one in progress.
  pending_scene_ = std::string(name);
}

std::shared_ptr<const AsyncLoad> Engine::LoadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene_ = std::string(name);
  if (!HasScene(name)) {
    Log("Scene \"" + std::string(name) + "\" is not in the content; staying in \"" + active_scene_ + "\"");
    load->failed_ = true;
    return load;
  }
  // The latest request wins over an earlier direct or asynchronous one.
  if (async_load_) async_load_->failed_ = true;
  pending_scene_.reset();
  async_load_ = load;
  return load;
}

ContentErrors Engine::CheckScene(std::string_view name) {
  std::string file;
  auto text = SceneText(name, &file);
  if (!text) return {{std::string(name), "", "", "no such scene"}};
  SceneBuilder builder(*this, file);
  builder.Build(*text);
  return builder.errors();
}

const Json* Engine::ParsedScene(const std::string& name, std::string text, SceneBuilder& builder) {
  if (const auto kept = parsed_scenes_.find(name); kept != parsed_scenes_.end() && kept->second.text == text)
    return kept->second.doc.get();
  std::optional<Json> doc = builder.Parse(text);
  if (!doc) return nullptr;
  ParsedText& kept = parsed_scenes_[name];
  kept.text = std::move(text);
  kept.doc = std::make_unique<Json>(std::move(*doc));
  return kept.doc.get();
}

bool Engine::ActivateScene(const std::string& name) {
  std::string file;
  auto text = SceneText(name, &file);
  if (!text) {
    Log("Scene \"" + name + "\" is not in the content; staying in \"" + active_scene_ + "\"");
    return false;
  }
  SceneBuilder builder(*this, file);
  const Json* doc = ParsedScene(name, std::move(*text), builder);
  auto roots = doc ? builder.BuildFrom(*doc) : std::vector<std::unique_ptr<GameObject>>{};
  if (!builder.errors().empty()) {
    for (const auto& error : builder.errors()) Log(error.ToString());
    Log("Scene \"" + name + "\" was not loaded; staying in \"" + active_scene_ + "\"");
    return false;
  }
  for (std::size_t i = 0; i < scene_listeners_.size(); ++i) scene_listeners_[i]();
  // Everything that is not persistent goes with the old scene, its sequences included.
  TearDown(scene_roots_);
  std::erase_if(behaviours_, [](const BehaviourEntry& e) { return !ObjectTable::Resolve(e.object); });
  std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.coroutine; });
  std::erase_if(timers_, [](const Timer& t) { return !ObjectTable::Resolve(t.object); });
  std::erase_if(pending_start_, [](const BehaviourEntry& e) { return !ObjectTable::Resolve(e.object); });

  active_scene_ = name;
  scene_started_ = false;
  // Every object exists (and can be found) before the first creation stage runs.
  const std::size_t first = scene_roots_.size();
  for (auto& root : roots) {
    root->parent_ = nullptr;
    scene_roots_.push_back(std::move(root));
  }
  std::vector<ObjectHandle> new_roots;
  for (std::size_t i = first; i < scene_roots_.size(); ++i) {
    Register(*scene_roots_[i]);
    new_roots.push_back(scene_roots_[i]->handle_);
  }
  // A creation stage may move its object out of the scene (persistent), so walk a snapshot.
  for (ObjectHandle root : new_roots)
    if (GameObject* object = root.get(); object && object->active_in_hierarchy_) Activate(*object);
  return true;
}

void Engine::Register(GameObject& object) {
  object.in_scene_ = true;
  object.active_in_hierarchy_ = object.active_self_ && (!object.parent_ || object.parent_->active_in_hierarchy_);
  for (auto& b : object.behaviours_) behaviours_.push_back({object.handle_, b.get(), b->type_});
  for (auto& child : object.children_) {
    child->parent_ = &object;
    Register(*child);
  }
}

void Engine::DestroyNow(GameObject& object) {
  FlagDestroyed(object);
  // Indexed loops: a stage may add a child or a behaviour to the object that is going.
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyNow(*object.children_[i]);
  EndSequencesOf(object);
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (b.enable_state_) {
      b.enable_state_ = false;
      RunStage(b, &Behaviour::OnDisable, "disable");
    }
  }
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (b.created_) {
      b.created_ = false;
      RunStage(b, &Behaviour::OnDestroy, "destroy");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) const {
  for (const auto& object : list) {
    if (!object->activeInHierarchy()) continue;
    if (object->name_ == name) return object.get();
    if (GameObject* found = FindIn(object->children_, name)) return found;
  }
  return nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
  if (GameObject* found = FindIn(scene_roots_, name)) return found;
  return FindIn(persistent_roots_, name);
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  for (const auto* roots : {&scene_roots_, &persistent_roots_})
    for (const auto& root : *roots)
      if (!root->destroyed_) out.push_back(root.get());
  return out;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.parent_ = parent;
  (parent ? parent->children_ : scene_roots_).push_back(std::move(owned));
  Register(object);
  if (object.active_in_hierarchy_) Activate(object);
  return object;
}


class CopyRemap final : public RefRemap {
 public:
  explicit CopyRemap(const std::vector<std::pair<ObjectHandle, ObjectHandle>>& map) : map_(map) {}
  ObjectHandle Map(ObjectHandle original) const override {
    for (const auto& [from, to] : map_)
      if (from == original) return to;
    return original;
  }

 private:
  const std::vector<std::pair<ObjectHandle, ObjectHandle>>& map_;
};

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original,
                                              std::vector<std::pair<ObjectHandle, ObjectHandle>>& map) {
  auto copy = std::make_unique<GameObject>(*this, original.name());
  map.emplace_back(original.handle(), copy->handle());
  copy->SetActive(original.activeSelf());
  copy->transform() = original.transform();
  for (const auto& b : original.behaviours()) {
    if (b->type().clone) copy->Attach(b->type().clone(*b), &b->type());
    else Log(b->type().name + " on " + ObjectPathOf(&original) + " cannot be copied; the copy goes without it");
  }
  for (const auto& child : original.children()) {
    if (child->IsDestroyed()) continue;
    copy->children_.push_back(CloneTree(*child, map));
    copy->children_.back()->parent_ = copy.get();
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  std::vector<std::pair<ObjectHandle, ObjectHandle>> map;
  auto copy = CloneTree(original, map);
  // References into the copied tree now point at the copies.
  CopyRemap remap(map);
  for (const auto& [from, to] : map) {
    GameObject* object = ObjectTable::Resolve(to);
    for (const auto& b : object->behaviours_)
      for (const FieldInfo& field : b->type().fields)
        if (field.remap) field.remap(b.get(), remap);
  }
  GameObject& object = *copy;
  object.parent_ = parent;
  (parent ? parent->children_ : scene_roots_).push_back(std::move(copy));
  Register(object);
  if (object.active_in_hierarchy_) Activate(object);
  return object;
}

void Engine::FlagDestroyed(GameObject& object) {
  object.destroyed_ = true;
  ObjectTable::FlagDestroyed(object.handle_);
  for (auto& child : object.children_) FlagDestroyed(*child);
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  FlagDestroyed(object);
  pending_destroy_.push_back(object.handle_);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.destroyed_ || object.persistent_) return;
  std::unique_ptr<GameObject> owned;
  auto& siblings = object.parent_ ? object.parent_->children_ : scene_roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (it->get() == &object) {
      owned = std::move(*it);
      siblings.erase(it);
      break;
    }
  if (!owned) return;
  object.parent_ = nullptr;
  object.persistent_ = true;
  persistent_roots_.push_back(std::move(owned));
  const bool was_active = object.active_in_hierarchy_;
  RefreshActivity(object);
  // Moved out of a scene whose creation walk has not reached it yet: that walk no longer will,
  // so its creation runs once the walk is over (never inside the stage that asked for the move).
  if (was_active && object.in_scene_) {
    if (activation_depth_ > 0) deferred_activation_.push_back(object.handle_);
    else Activate(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Stages

bool Engine::RunStage(Behaviour& b, void (Behaviour::*stage)(), const char* stage_name) {
  try {
    (b.*stage)();
    return true;
  } catch (const std::exception& e) {
    Log(std::string("Error in the ") + stage_name + " stage of " + b.type().name + " on " + ObjectPathOf(&b.object()) +
        ": " + e.what());
  } catch (...) {
    Log(std::string("Error in the ") + stage_name + " stage of " + b.type().name + " on " + ObjectPathOf(&b.object()));
  }
  return false;
}

void Engine::RefreshActivity(GameObject& object) {
  const bool parent_active = !object.parent_ || object.parent_->active_in_hierarchy_;
  const bool now = parent_active && object.active_self_ && !object.destroyed_;
  if (now == object.active_in_hierarchy_) return;
  // The objects that stopped go on a kept list, above whatever an outer call (this one's
  // disable stages may deactivate more) still has on it.
  const std::size_t first = deactivated_.size();
  auto set_flags = [&](auto& self, GameObject& o, bool parent_on) -> void {
    const bool on = parent_on && o.active_self_;
    if (on != o.active_in_hierarchy_ && !now) deactivated_.push_back(&o);
    o.active_in_hierarchy_ = on;
    for (auto& child : o.children_) self(self, *child, on);
  };
  set_flags(set_flags, object, parent_active);
  if (now) {
    Activate(object);
    return;
  }
  const std::size_t last = deactivated_.size();
  for (std::size_t i = first; i < last; ++i) Deactivate(*deactivated_[i]);
  deactivated_.resize(first);
}

void Engine::Activate(GameObject& object) {
  ++activation_depth_;
  ActivateTree(object);
  if (--activation_depth_ > 0) return;
  // Objects made persistent during the walk, which it may no longer reach.
  while (!deferred_activation_.empty()) {
    const auto pending = std::exchange(deferred_activation_, {});
    for (ObjectHandle handle : pending)
      if (GameObject* moved = handle.get(); moved && moved->active_in_hierarchy_) Activate(*moved);
  }
}

void Engine::ActivateTree(GameObject& object) {
  if (object.destroyed_ || !object.active_in_hierarchy_) return;
  object.created_ = true;
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (!b.created_) {
      b.created_ = true;
      RunStage(b, &Behaviour::OnCreate, "creation");
    }
    // A creation stage that destroyed or deactivated its object ends that object's stages.
    if (object.destroyed_ || !object.active_in_hierarchy_) return;
    if (b.enabled_ && !b.enable_state_) EnableBehaviour(b);
    if (object.destroyed_ || !object.active_in_hierarchy_) return;
  }
  if (object.children_.empty()) return;
  // A snapshot of the children (a stage may add or remove some), on a kept list above the
  // snapshots of the parents being walked.
  const std::size_t first = activating_.size();
  for (const auto& child : object.children_) activating_.push_back(child->handle_);
  const std::size_t last = activating_.size();
  for (std::size_t i = first; i < last; ++i) {
    GameObject* child = activating_[i].get();
    if (child && child->active_in_hierarchy_) ActivateTree(*child);
    if (object.destroyed_ || !object.active_in_hierarchy_) break;
  }
  activating_.resize(first);
}

void Engine::Deactivate(GameObject& object) {
  if (object.active_in_hierarchy_) return;
  // Indexed: a disable stage may add a behaviour to its object.
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i)
    if (object.behaviours_[i]->enable_state_) DisableBehaviour(*object.behaviours_[i]);
  EndSequencesOf(object);
}

void Engine::EnableBehaviour(Behaviour& b) {
  b.enable_state_ = true;
  RunStage(b, &Behaviour::OnEnable, "enable");
  if (!b.started_ && !b.pending_start_ && b.enable_state_) {
    b.pending_start_ = true;
    pending_start_.push_back({b.object_->handle_, &b, b.type_});
  }
}

void Engine::DisableBehaviour(Behaviour& b) {
  b.enable_state_ = false;
  RunStage(b, &Behaviour::OnDisable, "disable");
}

void Engine::Attach(GameObject& object, Behaviour& b) {
  behaviours_.push_back({object.handle_, &b, b.type_});
  if (!object.destroyed_ && object.active_in_hierarchy_) {
    b.created_ = true;
    RunStage(b, &Behaviour::OnCreate, "creation");
    if (b.enabled_ && !object.destroyed_ && object.active_in_hierarchy_) EnableBehaviour(b);
  }
}

// ---------------------------------------------------------------------------------------------
// Sequences and timers

void Engine::StartSequence(Behaviour& owner, Sequence sequence) {
  if (!sequence) return;
  if (!owner.object_->activeInHierarchy()) {
    Log("A sequence of " + owner.type().name + " on inactive " + ObjectPathOf(owner.object_) + " was not started");
    return;  // the Sequence's destructor frees the coroutine
  }
  sequences_.push_back({sequence.Release(), owner.object_->handle_, &owner});
  ResumeSequence(sequences_.size() - 1);
}

void Engine::ResumeSequence(std::size_t index) {
  Sequence::Handle coroutine = sequences_[index].coroutine;
  sequences_[index].running = true;
  coroutine.resume();
  SequenceEntry& entry = sequences_[index];  // the list may have grown meanwhile
  entry.running = false;
  if (coroutine.done() || entry.dead) {
    if (coroutine.done() && coroutine.promise().error) {
      try {
        std::rethrow_exception(coroutine.promise().error);
      } catch (const std::exception& e) {
        Log("A sequence of " + entry.owner->type().name + " ended with an error: " + e.what());
      } catch (...) {
        Log("A sequence of " + entry.owner->type().name + " ended with an error");
      }
    }
    DropSequence(entry);
    return;
  }
  auto& promise = coroutine.promise();
  entry.wake_frame = frame_ + 1;
  entry.wake_time = promise.wait == WaitKind::Seconds ? game_time_ + promise.seconds : 0;
}

void Engine::DropSequence(SequenceEntry& entry) {
  if (entry.coroutine) entry.coroutine.destroy();
  entry.coroutine = {};
}

void Engine::EndSequencesOf(const GameObject& object) {
  const ObjectHandle handle = object.handle_;
  for (auto& entry : sequences_)
    if (entry.coroutine && entry.object == handle) EndSequence(entry);
}

void Engine::EndSequencesOf(const Behaviour& owner) {
  for (auto& entry : sequences_)
    if (entry.coroutine && entry.owner == &owner) EndSequence(entry);
}

void Engine::EndSequence(SequenceEntry& entry) {
  if (entry.running) entry.dead = true;  // freed once it suspends
  else DropSequence(entry);
}

bool Engine::AddTimer(Behaviour& owner, const MethodInfo& method, double delay, double period) {
  timers_.push_back({owner.object_->handle_, &owner, &method, game_time_ + std::max(0.0, delay), period, frame_ + 1});
  return true;
}

std::optional<std::string> Engine::Invoke(Behaviour& target, const MethodInfo& method, const MethodArg& arg) {
  // A method reaches its target through a cast to its own type; any other target is refused.
  if (method.owner && !method.owner->is_instance(target))
    return method.owner->name + "." + method.name + " is not a method of " + target.type().name;
  MethodArg value = arg;
  if (method.arg == ArgKind::Float && KindOf(arg) == ArgKind::Int) value = static_cast<float>(std::get<std::int32_t>(arg));
  if (KindOf(value) != method.arg)
    return target.type().name + "." + method.name + " takes " + ArgKindName(method.arg) + ", not " +
           ArgKindName(KindOf(value));
  try {
    method.invoke(target, value);
  } catch (const std::exception& e) {
    Log("Error in " + target.type().name + "." + method.name + ": " + e.what());
  } catch (...) {
    Log("Error in " + target.type().name + "." + method.name);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Services

int Engine::RandomRange(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> pick(min, max - 1);
  return pick(random_);
}

void Engine::Log(const std::string& line) {
  log_lines_.Push(line);
  if (config_.log_sink) config_.log_sink(line);
  for (const auto& listener : log_listeners_) listener(line);
}

void Engine::OpenURL(const std::string& url) {
  urls_.push_back(url);
  if (config_.link_opener && IsWebLink(url)) config_.link_opener->Open(url);
  for (const auto& listener : url_listeners_) listener(url);
}

}  // namespace engine
