#pragma once
// A replay: one run of the game as JSON lines, enough to play it again to the same end.
//
//   {"strikelineReplay":1,"game":"0.1","recordedBy":"bot","seed":1,"loadFrames":5,
//    "playerPresent":false,"content":"sha256:...","profile":"sha256:...","startProfile":{...}}
//   {"frame":1,"dt":0.016666666666666666,"input":[...],"events":[...]}
//   ...one line a frame...
//   {"end":true,"frames":N,"input":[...],"events":[...],"profile":{...},"frameHash":"sha256:..."}
//
// A frame's "input" is what reached the game since the frame before, in order; its "events" the
// analytics events logged since then, the frame's own included. The end line holds what came
// after the last frame, then the profile (replay_profile.h) and the digest of the frame as drawn
// when the run ended. "input" and "events" are left out when empty. Input entries:
//
//   {"down":"W","at":[640,360]}  {"up":"Mouse Left","at":[x,y]}   a key or button ("repeat":true
//                                                                  for the keyboard's own repeat)
//   {"move":[x,y],"by":[dx,dy]}                                    the pointer, and the counts moved
//   {"wheel":-1}  {"axis":"MoveForward","value":0.5}  {"focusLost":true}
//   {"driver":{"cmd":"set_pref","key":"Cash","int":500}}           a driver command, run again
//
// Keys are named as the controls file names them; a key with no name that reads back is its code.
//
// Every line ends with "check": 16 hex digits of the SHA-256 of the check of the line before and
// this line's text before it. A line edited, lost or put in is refused where the chain breaks.
// It guards against accidents and hand edits, not against someone who recomputes the chain.
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/input_event.h"

namespace replay {

using Json = nlohmann::json;

inline constexpr int kFormatVersion = 1;
// A line longer than this is damaged: the longest the game writes holds a whole profile.
inline constexpr std::size_t kMaxLineBytes = 64u << 20;

// One thing that reached the game: a player's input event, or a driver command run again.
using Input = std::variant<input::InputEvent, Json>;

struct Header {
  std::string game;        // the version that recorded it
  std::string recordedBy;  // "window", "bot", "driver": for people reading it
  std::uint32_t seed = 0;
  int loadFrames = 5;
  bool playerPresent = false;  // someone sat at the controls from the start (the window)
  std::string content;         // digest of the content folder
  std::string profile;         // digest of startProfile
  Json startProfile = Json::object();
};

struct Frame {
  std::uint64_t number = 0;  // from 1
  double dt = 0;
  std::vector<Input> inputs;
  Json events = Json::array();  // [{"name","params"}]
};

struct End {
  std::uint64_t frames = 0;
  std::vector<Input> inputs;
  Json events = Json::array();
  Json profile = Json::object();
  std::string frameHash;
};

struct Replay {
  Header header;
  std::vector<Frame> frames;
  End end;
};

// The chain of checks through a replay's lines, from its first line on.
class LineChain {
 public:
  // `text`, a JSON object's text, with its check added as its last field.
  std::string Seal(const std::string& text);
  // The line's text without its check, when the check is the chain's; nothing otherwise. The
  // chain moves on only past a line that was in it.
  std::optional<std::string> Open(const std::string& line);

 private:
  std::string Check(std::string_view text) const;
  std::string last_;  // the check of the line before
};

// Each line as the recorder writes it, without its line end, sealed in `chain`.
std::string HeaderLine(const Header& header, LineChain& chain);
std::string FrameLine(const Frame& frame, LineChain& chain);
std::string EndLine(const End& end, LineChain& chain);
// The whole replay as the recorder would have written it.
std::string ReplayText(const Replay& replay);
// An event as the lines hold it.
Json EventJson(const std::string& name, const Json& params);

// The whole replay, checked before anything of it is used. Nothing, with `*error` saying
// "line N: ..." at the first line that is not as the recorder writes it (cut short, edited, not
// a replay), or that the replay ends without its end line.
std::optional<Replay> ReadReplay(std::istream& in, std::string* error);

}  // namespace replay
