/*
 * Writes a run as sealed JSON lines and reads such lines back with strict checks. On the way out a
 * struct becomes ordered JSON, then text, and LineChain puts a check at its end. On the way in
 * ReadReplay has the chain open each line before it is parsed, and the header, frame and end
 * readers then test the fields. The chain carries state from line to line, so one LineChain must
 * meet the lines once each and in file order. A reader reports trouble by throwing BadLine, which
 * ReadReplay turns into a message with the line's number.
 */
#include "platform/replay/replay_file.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <istream>
#include <stdexcept>
#include <string_view>

#include "platform/digest.h"
#include "platform/input/keys.h"
#include "platform/line_reader.h"
#include "platform/replay/replay_profile.h"

namespace replay {
namespace {

using input::InputEvent;
using Kind = input::InputEvent::Kind;

// The longest frame a run can take: the driver's own limit.
constexpr double kLongestFrame = 1.0;

// A name's place in the array is its Axis value: the writer indexes by the axis and the reader
// casts the index back, so the order must follow the enum.
constexpr std::array<std::string_view, input::kAxisCount> kAxisNames{"MoveForward", "MoveRight"};

// What is wrong with the line being read.
class BadLine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lines are written with their fields in a fixed order, for people reading them.
using Line = nlohmann::ordered_json;

// Indent -1 keeps the value on one line, which a format of one record a line depends on. Invalid
// UTF-8 is replaced, where the default handler would throw.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }
std::string Dump(const Line& value) { return value.dump(-1, ' ', false, Line::error_handler_t::replace); }

// ---------------------------------------------------------------------------------------------
// Writing

Json KeyJson(input::KeyCode key) {
  const std::string name = input::KeyName(key);
  const auto back = input::KeyFromName(name);
  // The name is used only if it leads back to this very key. A key whose name is unknown to
  // KeyFromName, or belongs to another code, is written as its number, so that reading restores
  // the same key.
  return back && *back == key ? Json(name) : Json(key);
}

Json Point(engine::Vec2 p) { return Json::array({p.x, p.y}); }

// EventOf and InputsOf read these shapes back. A field added here must also go into their
// AllowOnly lists, or the reader refuses the game's own lines.
Line InputJson(const Input& input) {
  if (const auto* command = std::get_if<Json>(&input)) return Line{{"driver", *command}};
  const InputEvent& e = std::get<InputEvent>(input);
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
      Line out{{e.kind == Kind::KeyDown ? "down" : "up", KeyJson(e.key)}, {"at", Point(e.point)}};
      // Written only when true; a line without it leaves the flag as InputEvent::Down or Up set
      // it.
      if (e.repeat) out["repeat"] = true;
      return out;
    }
    case Kind::PointerMove: return Line{{"move", Point(e.point)}, {"by", Point(e.motion)}};
    case Kind::Wheel: return Line{{"wheel", e.wheel}};
    case Kind::AxisMove: return Line{{"axis", kAxisNames[static_cast<std::size_t>(e.axis)]}, {"value", e.value}};
    case Kind::FocusLost: return Line{{"focusLost", true}};
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
      return Line{{"touch", e.kind == Kind::TouchDown ? "down" : e.kind == Kind::TouchMove ? "move" : "up"},
                  {"finger", e.finger},
                  {"at", Point(e.point)}};
    case Kind::PadLost: return Line{{"padLost", true}};
  }
  return Line::object();
}

void PutInputs(Line& line, const std::vector<Input>& inputs) {
  // InputsOf refuses an empty list, so the field has to be left out altogether. PutEvents does the
  // same for EventsOf.
  if (inputs.empty()) return;
  Line list = Line::array();
  for (const Input& input : inputs) list.push_back(InputJson(input));
  line["input"] = std::move(list);
}

void PutEvents(Line& line, const Json& events) {
  if (!events.empty()) line["events"] = events;
}

// ---------------------------------------------------------------------------------------------
// Reading: every field checked, none unknown, so an edited line is caught where it was edited.

void AllowOnly(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& what) {
  for (const auto& [name, _] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || name == a;
    if (!known) throw BadLine(what + " has an unknown field \"" + name + "\"");
  }
}

// The result refers into `object` and lives no longer than it does.
const Json& Field(const Json& object, std::string_view name, const std::string& what) {
  const auto it = object.find(name);
  if (it == object.end()) throw BadLine(what + " has no \"" + std::string(name) + "\"");
  return *it;
}

std::string String(const Json& object, std::string_view name, const std::string& what) {
  const Json& v = Field(object, name, what);
  if (!v.is_string()) throw BadLine(what + ": \"" + std::string(name) + "\" is not a string: " + Dump(v));
  return v.get<std::string>();
}

std::uint64_t Count(const Json& object, std::string_view name, const std::string& what) {
  const Json& v = Field(object, name, what);
  // The parser marks whole numbers without a sign as unsigned, so -1 and 1.0 are both refused
  // here.
  if (!v.is_number_unsigned()) throw BadLine(what + ": \"" + std::string(name) + "\" is not a count: " + Dump(v));
  return v.get<std::uint64_t>();
}

std::string Digest(const Json& object, std::string_view name, const std::string& what) {
  const std::string text = String(object, name, what);
  // The length must be 71: 7 for the prefix and 64 digits. Capital hex digits are refused, as the
  // later comparison is of plain text.
  const bool hex = text.size() == 7 + 64 && text.starts_with("sha256:") &&
                   text.find_first_not_of("0123456789abcdef", 7) == std::string::npos;
  if (!hex) throw BadLine(what + ": \"" + std::string(name) + "\" is not a digest (\"sha256:\" and 64 hex digits)");
  return text;
}

float FloatOf(const Json& v, const std::string& what) {
  // The range is tested as a double, before narrowing: 1e39 is finite as a double but beyond
  // FLT_MAX, about 3.4e38.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > FLT_MAX)
    throw BadLine(what + " is not a number a float holds: " + Dump(v));
  return v.get<float>();
}

engine::Vec2 PointOf(const Json& v, const std::string& what) {
  if (!v.is_array() || v.size() != 2) throw BadLine(what + " is not a point [x, y]: " + Dump(v));
  return {FloatOf(v[0], what), FloatOf(v[1], what)};
}

input::KeyCode KeyOf(const Json& v, const std::string& what) {
  if (v.is_string()) {
    if (const auto key = input::KeyFromName(v.get<std::string>())) return *key;
  } else if (v.is_number_integer() && v >= 0 && v < input::kKeyCodeCount) {
    return v.get<input::KeyCode>();
  }
  throw BadLine(what + " names no key: " + Dump(v));
}

// The first field recognised picks the kind of input, and AllowOnly then refuses whatever does not
// belong to it. An entry with both "down" and "up" is taken as "down" and fails on the unknown
// field "up".
InputEvent EventOf(const Json& entry, const std::string& what) {
  if (entry.contains("down") || entry.contains("up")) {
    const bool down = entry.contains("down");
    const char* name = down ? "down" : "up";
    AllowOnly(entry, {name, "at", "repeat"}, what);
    const input::KeyCode key = KeyOf(entry[name], what);
    const engine::Vec2 at = PointOf(Field(entry, "at", what), what + " \"at\"");
    InputEvent e = down ? InputEvent::Down(key, at) : InputEvent::Up(key, at);
    if (entry.contains("repeat")) {
      if (!entry["repeat"].is_boolean()) throw BadLine(what + ": \"repeat\" is not true or false");
      e.repeat = entry["repeat"].get<bool>();
    }
    return e;
  }
  if (entry.contains("move")) {
    AllowOnly(entry, {"move", "by"}, what);
    return InputEvent::Move(PointOf(entry["move"], what + " \"move\""), PointOf(Field(entry, "by", what), what + " \"by\""));
  }
  if (entry.contains("wheel")) {
    AllowOnly(entry, {"wheel"}, what);
    const Json& v = entry["wheel"];
    if (!v.is_number_integer() || v < INT32_MIN || v > INT32_MAX) throw BadLine(what + ": \"wheel\" is not a count of notches");
    return InputEvent::Scroll(v.get<std::int32_t>());
  }
  if (entry.contains("axis")) {
    AllowOnly(entry, {"axis", "value"}, what);
    const std::string name = String(entry, "axis", what);
    for (std::size_t i = 0; i < kAxisNames.size(); ++i) {
      if (name != kAxisNames[i]) continue;
      const float value = FloatOf(Field(entry, "value", what), what + " \"value\"");
      // Both ends are allowed, so a stick pushed fully over, at exactly -1 or 1, passes.
      if (value < -1 || value > 1) throw BadLine(what + ": \"value\" is outside -1 .. 1");
      return InputEvent::Stick(static_cast<input::Axis>(i), value);
    }
    throw BadLine(what + ": no axis is called \"" + name + "\"");
  }
  if (entry.contains("touch")) {
    AllowOnly(entry, {"touch", "finger", "at"}, what);
    const std::string phase = String(entry, "touch", what);
    // A throw can stand as the last branch because it has no value, so the expression keeps the
    // type Kind and no default is needed.
    const Kind kind = phase == "down"   ? Kind::TouchDown
                      : phase == "move" ? Kind::TouchMove
                      : phase == "up"   ? Kind::TouchUp
                                        : throw BadLine(what + ": \"touch\" is not \"down\", \"move\" or \"up\"");
    const Json& finger = Field(entry, "finger", what);
    if (!finger.is_number_integer()) throw BadLine(what + ": \"finger\" is not a whole number");
    return InputEvent::Touch(kind, finger.get<std::int64_t>(), PointOf(Field(entry, "at", what), what + " \"at\""));
  }
  if (entry.contains("padLost")) {
    AllowOnly(entry, {"padLost"}, what);
    // The comparison looks at the type as well: the number 1 is not equal to true and is refused.
    if (entry["padLost"] != true) throw BadLine(what + ": \"padLost\" is not true");
    return InputEvent::PadGone();
  }
  if (entry.contains("focusLost")) {
    AllowOnly(entry, {"focusLost"}, what);
    if (entry["focusLost"] != true) throw BadLine(what + ": \"focusLost\" is not true");
    return InputEvent::FocusGone();
  }
  throw BadLine(what + " is no input this game knows: " + Dump(entry));
}

// A line without "input" gives an empty vector, the counterpart of PutInputs leaving the field
// out. Order is kept, and messages count the entries from 1.
std::vector<Input> InputsOf(const Json& line) {
  std::vector<Input> inputs;
  if (!line.contains("input")) return inputs;
  const Json& list = line["input"];
  if (!list.is_array() || list.empty()) throw BadLine("\"input\" is not a list of inputs (an empty one is left out)");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string what = "input " + std::to_string(i + 1);
    const Json& entry = list[i];
    if (!entry.is_object() || entry.empty()) throw BadLine(what + " is not an object");
    if (entry.contains("driver")) {
      AllowOnly(entry, {"driver"}, what);
      const Json& command = entry["driver"];
      // Only the command's outline is checked here: an object with a string "cmd". Its other
      // fields pass through as they are.
      if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
        throw BadLine(what + ": \"driver\" is not a driver command");
      inputs.emplace_back(command);
    } else {
      inputs.emplace_back(EventOf(entry, what));
    }
  }
  return inputs;
}

Json EventsOf(const Json& line) {
  if (!line.contains("events")) return Json::array();
  const Json& events = line["events"];
  if (!events.is_array() || events.empty()) throw BadLine("\"events\" is not a list of events (an empty one is left out)");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string what = "event " + std::to_string(i + 1);
    const Json& e = events[i];
    if (!e.is_object()) throw BadLine(what + " is not an object");
    AllowOnly(e, {"name", "params"}, what);
    // Called for its check alone; the name stays in `events`, which is returned as parsed.
    String(e, "name", what);
    if (!Field(e, "params", what).is_object()) throw BadLine(what + ": \"params\" is not an object");
  }
  return events;
}

Header HeaderOf(const Json& line) {
  const std::string what = "the header";
  if (!line.contains("strikelineReplay")) throw BadLine("not a replay: the first line has no \"strikelineReplay\"");
  const Json& format = line["strikelineReplay"];
  // The format is compared before the field names, so a replay of another format is reported as
  // such and not as having an unknown field.
  if (format != kFormatVersion)
    throw BadLine("a replay of format " + Dump(format) + "; this game reads format " + std::to_string(kFormatVersion));
  AllowOnly(line, {"strikelineReplay", "game", "recordedBy", "seed", "loadFrames", "playerPresent", "content", "profile",
                   "startProfile"},
            what);
  Header h;
  h.game = String(line, "game", what);
  h.recordedBy = String(line, "recordedBy", what);
  const std::uint64_t seed = Count(line, "seed", what);
  // The seed is read as 64 bits and compared before narrowing: 4294967296 would otherwise become
  // seed 0 and start a different run.
  if (seed > UINT32_MAX) throw BadLine("the header: \"seed\" is larger than a seed");
  h.seed = static_cast<std::uint32_t>(seed);
  const std::uint64_t load_frames = Count(line, "loadFrames", what);
  if (load_frames > INT32_MAX) throw BadLine("the header: \"loadFrames\" is too large");
  h.loadFrames = static_cast<int>(load_frames);
  const Json& present = Field(line, "playerPresent", what);
  if (!present.is_boolean()) throw BadLine("the header: \"playerPresent\" is not true or false");
  h.playerPresent = present.get<bool>();
  h.content = Digest(line, "content", what);
  h.profile = Digest(line, "profile", what);
  h.startProfile = Field(line, "startProfile", what);
  std::string error;
  if (!ProfileFromJson(h.startProfile, &error)) throw BadLine("the header's starting profile: " + error);
  // The digest is computed anew from the parsed profile, so this holds apart from the line's own
  // check: resealing an edited line does not get it past here unless "profile" was changed to
  // match.
  if (ProfileDigest(h.startProfile) != h.profile)
    throw BadLine("the header's starting profile does not match its digest: the line was edited");
  return h;
}

// `expected` is the number of frames read so far plus one. Messages use it because the line's own
// number is still to be checked.
Frame FrameOf(const Json& line, std::uint64_t expected) {
  const std::string what = "frame " + std::to_string(expected);
  AllowOnly(line, {"frame", "dt", "input", "events"}, what);
  Frame f;
  f.number = Count(line, "frame", what);
  if (f.number != expected)
    throw BadLine("frame " + std::to_string(f.number) + " where frame " + std::to_string(expected) +
                  " comes next: a line was lost, added or edited");
  const Json& dt = Field(line, "dt", what);
  // The type is tested first, since get<double> throws on a value that is no number. Exactly 0 and
  // exactly 1 second are both accepted.
  if (!dt.is_number() || !std::isfinite(dt.get<double>()) || dt.get<double>() < 0 || dt.get<double>() > kLongestFrame)
    throw BadLine(what + ": \"dt\" is not a frame time from 0 to 1 s: " + Dump(dt));
  f.dt = dt.get<double>();
  f.inputs = InputsOf(line);
  f.events = EventsOf(line);
  return f;
}

End EndOf(const Json& line, std::uint64_t frames) {
  const std::string what = "the end line";
  AllowOnly(line, {"end", "frames", "input", "events", "profile", "frameHash"}, what);
  if (line["end"] != true) throw BadLine("the end line: \"end\" is not true");
  End e;
  e.frames = Count(line, "frames", what);
  // `frames` is what the reader has collected, so with 120 frames read the end line must say 120.
  if (e.frames != frames)
    throw BadLine("the end line counts " + std::to_string(e.frames) + " frames, the replay holds " + std::to_string(frames));
  e.inputs = InputsOf(line);
  e.events = EventsOf(line);
  e.profile = Field(line, "profile", what);
  std::string error;
  if (!ProfileFromJson(e.profile, &error)) throw BadLine("the end line's profile: " + error);
  e.frameHash = Digest(line, "frameHash", what);
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The chain of checks

constexpr std::string_view kCheckField = ",\"check\":\"";
constexpr std::size_t kCheckDigits = 16;

// Hashes the previous line's check followed by this text, which ties each line to all before it.
// It leaves last_ alone; Seal and Open move the chain on. On the first line last_ is still empty,
// so the text stands alone.
std::string LineChain::Check(std::string_view text) const {
  platform::Sha256 digest;
  digest.Add(last_);
  digest.Add(text);
  return digest.Text().substr(7, kCheckDigits);  // after "sha256:"
}

// For example {"a":1} loses its brace, the check is taken over {"a":1 and the result is
// {"a":1,"check":"<16 digits>"}. Sealing changes last_, so sealing the same text twice gives two
// different lines.
std::string LineChain::Seal(const std::string& text) {
  if (text.empty() || text.back() != '}') return text;  // no object: nothing to seal it into
  // The object's closing brace makes way for the check.
  const std::string body = text.substr(0, text.size() - 1);
  last_ = Check(body);
  return body + std::string(kCheckField) + last_ + "\"}";
}

std::optional<std::string> LineChain::Open(const std::string& line) {
  // That is 10 + 16 + 2 = 28 characters. In a line of 100 the body is 0 to 71, the field starts at
  // 72, the digits at 82 and the closing quote and brace at 98.
  const std::size_t tail = kCheckField.size() + kCheckDigits + 2;  // the field, its digits, "}
  if (line.size() <= tail || !line.ends_with("\"}")) return std::nullopt;
  const std::size_t at = line.size() - tail;
  // The field is looked for at its fixed place and not searched for, as a driver command or an
  // event may hold a "check" field of its own further in.
  if (std::string_view(line).substr(at, kCheckField.size()) != kCheckField) return std::nullopt;
  const std::string body = line.substr(0, at);
  const std::string check = Check(body);
  if (std::string_view(line).substr(at + kCheckField.size(), kCheckDigits) != check) return std::nullopt;
  // Reached only when the check matched, so a refused line leaves the chain where it was.
  last_ = check;
  // The brace Seal took off is put back, so the result parses, and without "check" in it the
  // AllowOnly lists need not name that field.
  return body + "}";
}

// ---------------------------------------------------------------------------------------------
// Lines

std::string HeaderLine(const Header& h, LineChain& chain) {
  return chain.Seal(Dump(Line{{"strikelineReplay", kFormatVersion}, {"game", h.game}, {"recordedBy", h.recordedBy},
                   {"seed", h.seed}, {"loadFrames", h.loadFrames}, {"playerPresent", h.playerPresent},
                   {"content", h.content}, {"profile", h.profile}, {"startProfile", h.startProfile}}));
}

std::string FrameLine(const Frame& f, LineChain& chain) {
  Line line{{"frame", f.number}, {"dt", f.dt}};
  PutInputs(line, f.inputs);
  PutEvents(line, f.events);
  return chain.Seal(Dump(line));
}

std::string EndLine(const End& e, LineChain& chain) {
  Line line{{"end", true}, {"frames", e.frames}};
  PutInputs(line, e.inputs);
  PutEvents(line, e.events);
  line["profile"] = e.profile;
  line["frameHash"] = e.frameHash;
  return chain.Seal(Dump(line));
}

// The lines are sealed in the order they are joined, header first and end last; another order
// would break the chain on reading. Line ends are added after sealing and are not part of a check.
std::string ReplayText(const Replay& r) {
  LineChain chain;
  std::string text = HeaderLine(r.header, chain) + "\n";
  for (const Frame& f : r.frames) text += FrameLine(f, chain) + "\n";
  return text + EndLine(r.end, chain) + "\n";
}

Json EventJson(const std::string& name, const Json& params) {
  // EventsOf demands an object for "params", so null or any other value is stored as {}.
  return Json{{"name", name}, {"params", params.is_object() ? params : Json::object()}};
}

std::optional<Replay> ReadReplay(std::istream& in, std::string* error) {
  Replay replay;
  std::string text;
  bool too_long = false;
  std::uint64_t number = 0;
  bool ended = false;
  LineChain chain;
  while (platform::ReadLineAtMost(in, text, kMaxLineBytes, too_long)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    try {
      // Tested before `text` is used at all. The shift turns the limit back into MiB: 64 << 20
      // bytes prints as 64.
      if (too_long) throw BadLine("longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB: not a line the game writes");
      // Even a line whose check would match is refused once the end line has been read.
      if (ended) throw BadLine("nothing follows the end line");
      if (text.empty()) throw BadLine("empty");
      const std::optional<std::string> body = chain.Open(text);
      if (!body) {
        // This only chooses the message: a line that still looks sealed was changed or follows a
        // change, while one without the field and its ending was probably cut.
        const bool sealed = text.ends_with("\"}") && text.find(kCheckField) != std::string::npos;
        throw BadLine(sealed ? "its check does not match: the line was edited, or one before it lost or put in"
                             : "no check at its end: the replay is cut short here, or the line was edited");
      }
      // With exceptions off, bad JSON comes back as a discarded value, which the next test turns
      // into a BadLine.
      const Json line = Json::parse(*body, nullptr, /*allow_exceptions=*/false);
      if (line.is_discarded() || !line.is_object()) throw BadLine("not a JSON object");
      // The first line is read as the header whatever it holds, so a file that starts with a frame
      // is reported as no replay.
      if (number == 1) {
        replay.header = HeaderOf(line);
      } else if (line.contains("end")) {
        replay.end = EndOf(line, replay.frames.size());
        ended = true;
      } else {
        // After two frames the next must be number 3, so a gap or a repeat is refused before the
        // frame is stored.
        replay.frames.push_back(FrameOf(line, replay.frames.size() + 1));
      }
    } catch (const BadLine& bad) {
      *error = where + bad.what();
      return std::nullopt;
    } catch (const Json::exception& bad) {
      *error = where + bad.what();
      return std::nullopt;
    }
  }
  // Comes before the two tests below, which would otherwise report a failed read as an empty or
  // cut-short replay. The line that failed was never counted, hence the + 1.
  if (in.bad()) {
    *error = "cannot read all of it (line " + std::to_string(number + 1) + ")";
    return std::nullopt;
  }
  if (number == 0) {
    *error = "it is empty: not a replay";
    return std::nullopt;
  }
  // The chain cannot notice lines missing from the end, because those that remain still match one
  // another. Only the absent end line shows a recording cut off between two lines.
  if (!ended) {
    *error = "it ends after line " + std::to_string(number) + " without its end line: the recording was cut short";
    return std::nullopt;
  }
  return replay;
}

}  // namespace replay
