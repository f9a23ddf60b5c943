/*
 * Plays the game from JSON command lines. Run passes each line to Handle, which parses it and
 * gives a well-formed request to Dispatch, which finds the handler in commands_. Built-in commands
 * are registered through the same AddCommand that other parts use. The built-in handlers check
 * their arguments before acting and throw CommandError to refuse; Dispatch turns that into an
 * answer with "ok" false. Game time moves only when step or run_until call frame_; the other
 * built-ins act between frames.
 */
#include "platform/automation/automation_driver.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/automation/object_description.h"
#include "platform/automation/object_path.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"

namespace automation {
namespace {

// Commands whose owners (ads, analytics, catalogues, the shooter kits) live outside the engine;
// they answer "not available yet" until their owner adds them.
constexpr std::array<std::string_view, 6> kReservedCommands{"events", "ads", "ad_finish", "ad_close", "catalog", "kit"};
// The keys State and FrameSummary write themselves. Keep the list in step with them: State writes
// added entries last, so an entry under one of these names would overwrite the built-in value.
constexpr std::array<std::string_view, 6> kBuiltInState{"scene", "timeScale", "frame", "selected", "urls", "quit"};
constexpr double kDefaultDt = 1.0 / 60.0;
// A larger scale is a slip in a script: one frame would pass minutes of game time.
constexpr double kMaxTimeScale = 100;
// A run_until or step longer than this many frames is a mistake in the script, not a wait.
constexpr double kMaxRunFrames = 1e8;
// A longer frame is no frame: the sound mixes all of it at once and the game stalls.
constexpr double kLongestFrame = 1.0;

// Indent -1 keeps the output on one line, as the protocol needs. Invalid UTF-8 is replaced,
// because a throw here would leave a line unanswered.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Failure(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The JSON spelling picks the type: 1 becomes an int and 1.0 a float. An integer beyond 32 bits,
// such as 3000000000, is refused rather than rounded to a float, and so are null, arrays and
// objects.
engine::MethodArg MethodArgFrom(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (IsInt32(value)) return value.get<std::int32_t>();
  if (value.is_number_float() && std::isfinite(value.get<double>()) && std::fabs(value.get<double>()) <= FLT_MAX)
    return value.get<float>();
  if (value.is_string()) return value.get<std::string>();
  throw BadArgument("args", "a bool, 32-bit integer, number or string", value);
}

// A frame lasts some time and at most a second: a longer one would have the mixer mix all of it
// at once and stall the game.
double FrameDuration(const Command& c) {
  const double dt = c.Number("dt", kDefaultDt);
  // The default passes this test, so the throw is reached only when "dt" was given. That matters
  // because operator[] on a const JSON object needs the key to exist.
  if (!(dt > 0) || dt > kLongestFrame) throw BadArgument("dt", "seconds, more than 0 and at most 1", c.json()["dt"]);
  return dt;
}

}  // namespace

AutomationDriver::AutomationDriver(engine::Engine& engine, FrameRunner frame)
    : engine_(engine), frame_(std::move(frame)) {
  // This default and the built-in handlers capture `this`, so the driver must stay at the address
  // where it was constructed.
  if (!frame_) frame_ = [this](double dt) { engine_.Step(dt); };
  RegisterBuiltIns();
}

void AutomationDriver::RegisterBuiltIns() {
  // Wraps a member function as a CommandHandler bound to this driver.
  const auto bind = [this](Json (AutomationDriver::*fn)(const Command&)) {
    return [this, fn](const Command& c) { return (this->*fn)(c); };
  };
  // Commands registered without a third argument take InReplay::Command and reach the replay
  // listener when they succeed.
  AddCommand("step", bind(&AutomationDriver::Step), InReplay::Nothing);
  AddCommand("run_until", bind(&AutomationDriver::RunUntil), InReplay::Nothing);
  AddCommand("set_time_scale", bind(&AutomationDriver::SetTimeScale));
  AddCommand("click", bind(&AutomationDriver::Click));
  AddCommand("call", bind(&AutomationDriver::Call));
  AddCommand("slider", bind(&AutomationDriver::SetSlider));
  AddCommand("key", bind(&AutomationDriver::Key));
  AddCommand("get", bind(&AutomationDriver::Get), InReplay::Nothing);
  AddCommand("prefs", bind(&AutomationDriver::Prefs), InReplay::Nothing);
  AddCommand("set_pref", bind(&AutomationDriver::SetPref));
  AddCommand("log", bind(&AutomationDriver::Log), InReplay::Nothing);
  AddCommand("state", bind(&AutomationDriver::State), InReplay::Nothing);
  AddCommand("quit", bind(&AutomationDriver::Quit), InReplay::Nothing);
}

// A reserved name is accepted here: Dispatch looks in commands_ first, so adding "ads" ends its
// "not available yet" answer.
void AutomationDriver::AddCommand(std::string name, CommandHandler handler, InReplay kept) {
  if (name.empty() || !handler) throw std::invalid_argument("a driver command needs a name and a handler");
  // Needed because emplace on a taken key would quietly keep the old handler and drop the new one.
  if (commands_.contains(name)) throw std::invalid_argument("the driver command \"" + name + "\" exists already");
  commands_.emplace(std::move(name), Registered{std::move(handler), kept});
}

void AutomationDriver::AddState(std::string key, StateEntry entry) {
  if (key.empty() || !entry) throw std::invalid_argument("a state entry needs a key and a function");
  // A key counts as taken when the driver writes it itself or when an earlier AddState used it.
  const bool taken = std::find(kBuiltInState.begin(), kBuiltInState.end(), key) != kBuiltInState.end() ||
                     std::any_of(state_.begin(), state_.end(), [&](const auto& e) { return e.first == key; });
  if (taken) throw std::invalid_argument("the state entry \"" + key + "\" exists already");
  state_.emplace_back(std::move(key), std::move(entry));
}

// ---------------------------------------------------------------------------------------------
// Lines in, lines out

std::string AutomationDriver::Handle(std::string_view line) {
  Json answer;
  try {
    if (IsBlank(line)) {
      answer = Failure("malformed line: it is empty");
    } else {
      // With exceptions off, bad input comes back as a discarded value, which the next test picks
      // out.
      const Json request = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
      if (request.is_discarded()) answer = Failure("malformed line: not JSON");
      else if (!request.is_object()) answer = Failure("malformed line: not a JSON object");
      else if (!request.contains("cmd")) answer = Failure("malformed line: no \"cmd\"");
      else if (!request["cmd"].is_string()) answer = Failure("malformed line: \"cmd\" is not a string");
      else answer = Dispatch(request);
    }
  } catch (const std::exception& e) {
    // Reached by exceptions other than CommandError, for example from a handler or state entry
    // added by another part. The line still gets its one answer and the session goes on.
    answer = Failure(std::string("internal error: ") + e.what());
  }
  // "ok" first, for people reading a transcript.
  const std::string ok = answer.value("ok", false) ? R"({"ok":true)" : R"({"ok":false)";
  // Removed so that "ok" is not written twice when the rest is joined on.
  answer.erase("ok");
  const std::string rest = Dump(answer);
  // The rest loses its opening brace and follows "ok": {"frame":3} becomes {"ok":true,"frame":3}.
  // An empty rest would leave a stray comma, so it is closed directly.
  return rest == "{}" ? ok + "}" : ok + "," + rest.substr(1);
}

Json AutomationDriver::Dispatch(const Json& request) {
  const Command command(request);
  auto it = commands_.find(command.name());
  // Scripts can tell a command that is merely not added yet from a misspelt one.
  if (it == commands_.end()) {
    const bool reserved =
        std::find(kReservedCommands.begin(), kReservedCommands.end(), command.name()) != kReservedCommands.end();
    return Failure(reserved ? Quoted(command.name()) + " is not available yet"
                            : "unknown command " + Quoted(command.name()));
  }
  // Only a refusal by the handler is answered here; other exceptions pass up to Handle.
  try {
    Json fields = it->second.handler(command);
    // A handler may return a null Json when it has nothing to tell; the answer is then just "ok".
    Json answer = fields.is_object() ? std::move(fields) : Json::object();
    answer["ok"] = true;
    // The listener gets the request as it was parsed, "cmd" included, and hears nothing of refused
    // commands.
    if (replay_listener_ && it->second.kept == InReplay::Command) replay_listener_(request);
    return answer;
  } catch (const CommandError& e) {
    return Failure(e.what());
  }
}

void AutomationDriver::Run(std::istream& in, std::ostream& out) {
  // quit_ is tested before the next read, so the answer to "quit" is still written and later lines
  // stay unread. The flush lets a script wait for each answer before it sends the next line.
  std::string line;
  while (!quit_ && std::getline(in, line)) out << Handle(line) << '\n' << std::flush;
}

// ---------------------------------------------------------------------------------------------
// Time

Json AutomationDriver::FrameSummary() const {
  return Json{{"frame", engine_.frame()}, {"scene", engine_.ActiveSceneName()}, {"timeScale", engine_.timeScale()}};
}

Json AutomationDriver::Step(const Command& c) {
  // Unknown arguments are refused first, so a misspelt name cannot silently leave a default in
  // force.
  c.AllowOnly({"frames", "dt"});
  const std::int32_t frames = c.Int("frames", 1);
  // 0 is allowed and returns the summary without running a frame. The default of 1 passes, so the
  // message reads "frames" only when it was given.
  if (frames < 0 || frames > kMaxRunFrames)
    throw BadArgument("frames", "a number of frames from 0 to 100000000", c.json()["frames"]);
  const double dt = FrameDuration(c);
  for (std::int32_t i = 0; i < frames; ++i) frame_(dt);
  return FrameSummary();
}

Json AutomationDriver::RunUntil(const Command& c) {
  c.AllowOnly({"scene", "active", "max_seconds", "dt"});
  const std::string scene = c.String("scene");
  if (scene.empty()) throw BadArgument("scene", "a scene name", c.json()["scene"]);
  std::optional<ObjectPath> active;
  // The path is parsed once, before any frame runs, so a malformed one fails without moving the
  // game.
  if (c.Has("active")) {
    std::string error;
    active = ParseObjectPath(c.String("active"), &error);
    if (!active) throw CommandError(error);
  }
  const double max_seconds = c.Number("max_seconds", 30);
  if (max_seconds <= 0) throw BadArgument("max_seconds", "seconds, more than 0", c.json()["max_seconds"]);
  const double dt = FrameDuration(c);
  // A part of a frame counts as a whole one: 1 s at a dt of 0.3 allows 4 frames. The small
  // subtraction absorbs division error, so 1800.0000000000002 stays 1800 instead of becoming 1801.
  const double max_frames = std::ceil(max_seconds / dt - 1e-9);
  if (max_frames > kMaxRunFrames) throw CommandError("bad argument \"max_seconds\": more than 100000000 frames of dt");

  // Holds the reason the latest check failed, for the timeout message.
  std::string why;
  // Tests from the outside in: the right scene, then its first frame, then the object. Each
  // failing step leaves its reason in `why`.
  const auto reached = [&] {
    if (engine_.ActiveSceneName() != scene) {
      why = "the active scene is " + Quoted(engine_.ActiveSceneName());
      return false;
    }
    if (!engine_.ActiveSceneStarted()) {
      why = "scene " + Quoted(scene) + " has not run its first frame";
      return false;
    }
    if (!active) return true;
    std::string error;
    // Looked up again at each check, since the object may appear or go away as frames run; a
    // pointer kept across frames could dangle.
    const engine::GameObject* object = ResolveObjectPath(*active, engine_, &error);
    if (!object) why = error;
    else if (!object->activeInHierarchy()) why = Quoted(active->text) + " is inactive in the hierarchy";
    return object && object->activeInHierarchy();
  };
  std::int64_t frames = 0;
  // Checked before the first frame, so a condition that already holds costs 0 frames, and once
  // more after the last allowed one. With max_frames 2 it is checked after 0, 1 and 2 frames.
  // Frames run before a timeout are not undone.
  while (!reached()) {
    if (static_cast<double>(frames) >= max_frames)
      throw CommandError("run_until timed out after " + Dump(max_seconds) + " s waiting for scene " + Quoted(scene) +
                         ": " + why);
    frame_(dt);
    ++frames;
  }
  Json answer = FrameSummary();
  answer["frames"] = frames;
  return answer;
}

Json AutomationDriver::SetTimeScale(const Command& c) {
  c.AllowOnly({"scale"});
  const double scale = c.Number("scale");
  // 0 is a valid scale. NaN and infinity need no test here because Number refuses them.
  if (scale < 0 || scale > kMaxTimeScale)
    throw BadArgument("scale", "a game-clock scale from 0 to 100", c.json()["scale"]);
  engine_.SetTimeScale(static_cast<float>(scale));
  return FrameSummary();
}

// ---------------------------------------------------------------------------------------------
// Input

Json AutomationDriver::Click(const Command& c) {
  c.AllowOnly({"path"});
  const std::string path = c.String("path");
  engine::GameObject& object = FindObject(engine_, path);
  auto* button = object.Get<engine::Button>();
  // The first reason that applies is reported. The missing button is tested before the branches
  // that dereference it.
  std::string refusal;
  if (!object.activeInHierarchy()) refusal = "it is inactive in the hierarchy";
  else if (!button) refusal = "it has no button";
  else if (!button->enabled()) refusal = "its button is disabled";
  else if (!button->interactable) refusal = "its button is not interactable";
  if (!refusal.empty()) throw CommandError("not clickable: " + Quoted(path) + ": " + refusal);
  button->Click();
  return Json::object();
}

Json AutomationDriver::Call(const Command& c) {
  c.AllowOnly({"path", "method", "args"});
  const std::string path = c.String("path");
  const std::string method_name = c.String("method");
  // Gives `args` something lasting to refer to when the command has none.
  static const Json kNoArgs = Json::array();
  const Json& args = c.Has("args") ? c.json()["args"] : kNoArgs;
  if (!args.is_array() || args.size() > 1) throw BadArgument("args", "an array of at most one argument", args);
  // Converted before the object is looked up, so a bad argument is reported ahead of a bad path.
  const engine::MethodArg arg = args.empty() ? engine::MethodArg{} : MethodArgFrom(args[0]);
  engine::GameObject& object = FindObject(engine_, path);

  // Splits at the first dot: "Door.Open" gives type "Door" and method "Open". A missing dot,
  // ".Open" and "Door." are refused.
  const std::size_t dot = method_name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == method_name.size())
    throw BadArgument("method", "\"Type.Method\"", c.json()["method"]);
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(std::string_view(method_name).substr(0, dot));
  const engine::MethodInfo* method = type ? type->Method(std::string_view(method_name).substr(dot + 1)) : nullptr;
  // An unknown type and an unknown method of a known type end in the same message. Past this point
  // `type` is not null.
  if (!method) throw CommandError("unknown method " + Quoted(method_name) + ": it is not registered");
  engine::Behaviour* target = object.GetByType(*type);
  if (!target) throw CommandError("unknown method " + Quoted(method_name) + ": " + Quoted(path) + " has no " + type->name);
  // A returned string is an error and is passed on as a fault of "args"; an empty result means the
  // call was made.
  if (auto error = engine_.Invoke(*target, *method, arg)) throw CommandError("bad argument \"args\": " + *error);
  return Json::object();
}

Json AutomationDriver::SetSlider(const Command& c) {
  c.AllowOnly({"path", "value"});
  const std::string path = c.String("path");
  const double value = c.Number("value");
  // Converting a double outside the float range is undefined, so the range is checked before the
  // cast.
  if (std::fabs(value) > FLT_MAX) throw BadArgument("value", "a float", c.json()["value"]);
  engine::GameObject& object = FindObject(engine_, path);
  auto* slider = object.Get<engine::Slider>();
  if (!slider) throw CommandError("no slider: " + Quoted(path) + " has no Slider");
  const float before = slider->value;
  slider->SetValue(static_cast<float>(value));
  // Reads the slider back instead of echoing the request, so a script sees the value it really
  // holds. "changed" is false when that equals the value before the call.
  return Json{{"value", slider->value}, {"changed", slider->value != before}};
}

Json AutomationDriver::Key(const Command& c) {
  c.AllowOnly({"key"});
  const std::string key = c.String("key", "back");
  // "back" is also the default, so this fails only for a key that was given.
  if (key != "back") throw BadArgument("key", "\"back\"", c.json()["key"]);
  engine_.PressBackKey();
  return Json::object();
}

// ---------------------------------------------------------------------------------------------
// Reading the game

Json AutomationDriver::Get(const Command& c) {
  c.AllowOnly({"path", "behaviour"});
  const engine::GameObject& object = FindObject(engine_, c.String("path"));
  Json answer = DescribeObject(object);
  // Without "behaviour" the answer describes the object alone and has no "fields".
  if (c.Has("behaviour")) answer["fields"] = DescribeFields(ChosenBehaviour(object, c));
  return answer;
}

// "behaviour" names a behaviour of the object by its type name (the first of that type) or by its
// index in the object's list.
const engine::Behaviour& AutomationDriver::ChosenBehaviour(const engine::GameObject& object, const Command& c) {
  // The caller must have made sure that "behaviour" is present.
  const Json& which = c.json()["behaviour"];
  const auto& behaviours = object.behaviours();
  if (IsInt32(which)) {
    const std::int32_t index = which.get<std::int32_t>();
    // The sign is tested before the cast, which would turn -1 into a huge index. With 3
    // behaviours, 0 to 2 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= behaviours.size())
      throw CommandError("no behaviour " + std::to_string(index) + " on " + Quoted(engine::ObjectPathOf(&object)) +
                         ": it has " + std::to_string(behaviours.size()));
    return *behaviours[static_cast<std::size_t>(index)];
  }
  // Also catches 1.0 and integers beyond 32 bits, which IsInt32 does not accept as an index.
  if (!which.is_string()) throw BadArgument("behaviour", "a behaviour type name or index", which);
  const std::string type = which.get<std::string>();
  for (const auto& b : behaviours)
    if (type == BehaviourTypeName(*b)) return *b;
  throw CommandError("no behaviour " + Quoted(type) + " on " + Quoted(engine::ObjectPathOf(&object)));
}

// Without "since": every kept line. With it (the "next" of an earlier answer): the lines that came
// after, "next" for the following call, and "dropped", how many of them the log no longer keeps.
Json AutomationDriver::Log(const Command& c) {
  c.AllowOnly({"since"});
  const engine::LogRing& kept = engine_.LogLines();
  // This form has no "next"; a script that wants to follow the log starts with "since" 0.
  if (!c.Has("since")) return Json{{"log", std::vector<std::string>(kept.begin(), kept.end())}};
  const std::int32_t since = c.Int("since");
  if (since < 0) throw BadArgument("since", "a number of lines, 0 or more", c.json()["since"]);
  engine::LogRing::Newer newer = kept.Since(static_cast<std::uint64_t>(since));
  return Json{{"log", std::move(newer.lines)}, {"next", kept.total()}, {"dropped", newer.dropped}};
}

Json AutomationDriver::State(const Command& c) {
  c.AllowOnly({});
  const engine::GameObject* selected = engine_.SelectedObject();
  Json answer = FrameSummary();
  // Nothing selected is written as null, so the key is present either way.
  answer["selected"] = selected ? Json(engine::ObjectPathOf(selected)) : Json();
  answer["urls"] = engine_.OpenedUrls();
  answer["quit"] = engine_.QuitRequested();
  // Entries are called anew for each "state" command. One that throws fails the whole answer.
  for (const auto& [key, entry] : state_) answer[key] = entry();
  return answer;
}

Json AutomationDriver::Quit(const Command& c) {
  c.AllowOnly({});
  // Only stops Run. It is separate from the engine's own quit request, which State reports as
  // "quit".
  quit_ = true;
  return Json::object();
}

// ---------------------------------------------------------------------------------------------
// The profile

Json AutomationDriver::Prefs(const Command& c) {
  c.AllowOnly({});
  // Starts as an object so that an empty store prints {} and not null. Each value is wrapped with
  // its type, as in {"lives":{"int":3}}, because 3 alone would not tell an int from a float.
  Json entries = Json::object();
  for (const auto& [key, value] : engine_.Prefs().Entries()) {
    // A float widened to double prints every digit it needs, so it reads back as the same float.
    if (const auto* i = std::get_if<std::int32_t>(&value)) entries[key] = {{"int", *i}};
    else entries[key] = {{"float", static_cast<double>(std::get<float>(value))}};
  }
  return Json{{"prefs", std::move(entries)}};
}

Json AutomationDriver::SetPref(const Command& c) {
  c.AllowOnly({"key", "int", "float"});
  const std::string key = c.String("key");
  if (key.empty()) throw BadArgument("key", "a preference key", c.json()["key"]);
  // "int" and "float" are checked, along with the value's range, before the store is touched, so a
  // refused command leaves the preference as it was.
  if (c.Has("int") && c.Has("float")) throw CommandError("bad argument: give \"int\" or \"float\", not both");
  if (c.Has("int")) {
    engine_.Prefs().SetInt(key, c.Int("int"));
  } else if (c.Has("float")) {
    const double value = c.Number("float");
    if (std::fabs(value) > FLT_MAX) throw BadArgument("float", "a 32-bit float", c.json()["float"]);
    engine_.Prefs().SetFloat(key, static_cast<float>(value));
  } else {
    throw CommandError("missing argument \"int\" or \"float\" of \"set_pref\"");
  }
  // Written to memory, but the profile is not all on disk: a script must not count on it.
  if (engine_.Prefs().SaveFailure()) return Json{{"durable", false}};
  return Json::object();
}

}  // namespace automation
