/*
 * Registers driver commands that act on the game as input events. Each handler first checks its
 * arguments and works out a canvas point where it needs one, then hands events to the one
 * PlayerInput, and answers with JSON. The checks throw before the first event goes out, so a
 * refused command leaves the input as it was. Widgets are found through the scene's layout and ad
 * buttons through the ad service. An ad on show makes a widget under it unreachable, and a
 * captured mouse turns an aimed move into nothing.
 */
#include "flow/input_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_mediation.h"
#include "platform/automation/automation_driver.h"
#include "platform/automation/object_path.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/canvas_layout.h"

namespace flow {
namespace {

using automation::Command;
using automation::CommandError;
using automation::Json;
using automation::Quoted;

using Located = render::DrawnWidget;

// Tenths, rounded up: "0.0 s to go" would read as ready.
std::string Seconds(double seconds) {
  char text[32];
  // 2.31 becomes ceil(23.1) / 10 and prints as "2.4 s"; 0.04 prints as "0.1 s".
  std::snprintf(text, sizeof text, "%.1f s", std::ceil(seconds * 10) / 10);
  return text;
}

// Null both when the engine has no ad service and when no ad is up, so callers test one pointer
// for either case.
const ads::AdMediation* AdOnShow(const engine::Engine& engine) {
  const auto* ads = engine.services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None ? ads : nullptr;
}

// Compares the button asked for with the one the ad shows at this moment, and refuses with the
// reason and, where waiting helps, the time left. With a delay of 5 s, say, and 3.25 s on show,
// the message ends in "1.8 s to go".
Located LocateAdButton(const engine::Engine& engine, const std::string& which) {
  if (which != "close" && which != "skip")
    throw CommandError("bad argument \"ad\": expected \"close\" or \"skip\", got " + Quoted(which));
  const ads::AdMediation* ads = AdOnShow(engine);
  if (!ads) throw CommandError("no ad is on show");
  const render::AdButton shown = render::ShownAdButton(*ads);
  if (ads->OnShow() == ads::AdOnShow::Interstitial) {
    if (which == "skip") throw CommandError("an interstitial has no skip button; \"close\" ends it");
    if (shown == render::AdButton::None)
      throw CommandError("the ad's close button is not shown yet: it shows " +
                         Seconds(ads::AdMediation::kInterstitialCloseButtonDelay) + " after the ad comes up (" +
                         Seconds(ads::AdMediation::kInterstitialCloseButtonDelay - ads->SecondsOnShow()) + " to go)");
  } else if (shown == render::AdButton::SkipVideo && which == "close") {
    throw CommandError("the video's close button shows once it has run (" + Seconds(ads->RewardedSecondsLeft()) +
                       " to go); \"skip\" ends it now");
  } else if (shown == render::AdButton::CloseVideo && which == "skip") {
    throw CommandError("the video has run: \"close\" ends it");
  }
  // The button belongs to the ad itself, so it stays reachable while the widgets under the same ad
  // are not.
  return {render::AdButtonRect(shown), true};
}

// The inactive check comes before the layout search, so that the second error can put the failure
// down to the object having nothing to draw. The layout is asked for at each call and gives the
// rectangle for the scene as it stands now.
Located LocateWidget(const engine::Engine& engine, const std::string& path) {
  engine::GameObject& object = automation::FindObject(engine, path);
  if (!object.activeInHierarchy()) throw CommandError("not drawn: " + Quoted(path) + ": it is inactive in the hierarchy");
  auto drawn = render::FindDrawn(render::LayoutScene(engine), object);
  if (!drawn) throw CommandError("not drawn: " + Quoted(path) + ": it carries no image, text, button or slider");
  // An ad on show takes every tap.
  if (AdOnShow(engine)) drawn->reachable = false;
  // An unreachable widget is still returned rather than refused: "locate" reports the flag, while
  // "tap" uses only the centre and presses there whatever lies on top.
  return *drawn;
}

Located Locate(const engine::Engine& engine, const Command& c) {
  // The two sides are equal when both targets are named or neither is, so one test refuses both
  // mistakes.
  if (c.Has("path") == c.Has("ad")) throw CommandError("name one target: \"path\" (a widget) or \"ad\" (\"close\" or \"skip\")");
  return c.Has("path") ? LocateWidget(engine, c.String("path")) : LocateAdButton(engine, c.String("ad"));
}

Json Point(engine::Vec2 p) { return Json::array({p.x, p.y}); }

// Both edges count as on the canvas: 0 and 1280 are accepted for x, 0 and 720 for y. The range is
// tested on the double, before it is narrowed to float.
engine::Vec2 CanvasPoint(const Command& c) {
  const double x = c.Number("x"), y = c.Number("y");
  if (x < 0 || x > render::kFullCanvas.w) throw automation::BadArgument("x", "a canvas x from 0 to 1280", c.json()["x"]);
  if (y < 0 || y > render::kFullCanvas.h) throw automation::BadArgument("y", "a canvas y from 0 to 720", c.json()["y"]);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Mouse buttons are key codes too, so "Mouse Left" goes through the same lookup as "W"; callers
// that care tell them apart with IsMouseButton.
input::KeyCode KeyArgument(const Command& c) {
  const std::string name = c.String("key");
  const auto key = input::KeyFromName(name);
  if (!key)
    throw CommandError("unknown key " + Quoted(name) +
                       ": expected a key name such as \"W\", \"Escape\", \"Left Alt\", \"F1\" or \"Mouse Left\"");
  return *key;
}

// The pointer goes to `to` first, as a hand moves the mouse before it clicks; while the level
// holds the mouse there is no pointer to move (the motion would turn the player), and a click is
// a shot wherever it was aimed.
void MoveTo(input::PlayerInput& input, engine::Vec2 to) {
  if (input.MouseCaptured()) return;
  // The event carries the target and the way to it: from (100, 50) to (640, 360) the motion is
  // (540, 310).
  const engine::Vec2 from = input.Pointer();
  input.Handle(input::InputEvent::Move(to, {to.x - from.x, to.y - from.y}));
}

// Called after the event has been handled, so the answer shows where the input ended up, not what
// was asked for.
Json Pointer(const input::PlayerInput& input) {
  return Json{{"pointer", Point(input.Pointer())}, {"captured", input.MouseCaptured()}};
}

}  // namespace

// The handlers keep references to the engine and the input, so both must live as long as the
// driver can still run a command.
void AddInputCommands(automation::AutomationDriver& driver, input::PlayerInput& input) {
  engine::Engine& engine = driver.engine();

  driver.AddCommand("locate", [&engine](const Command& c) {
    c.AllowOnly({"path", "ad"});
    const Located found = Locate(engine, c);
    return Json{{"x", found.rect.x}, {"y", found.rect.y}, {"w", found.rect.w}, {"h", found.rect.h},
                {"center", Point(found.Center())}, {"reachable", found.reachable}};
  }, automation::InReplay::Nothing);

  driver.AddCommand("tap", [&engine, &input](const Command& c) {
    c.AllowOnly({"x", "y", "path", "ad"});
    // One coordinate is enough to count as a point: a lone "x" then goes to CanvasPoint, which
    // reads both, instead of being taken for a missing target.
    const bool at_point = c.Has("x") || c.Has("y");
    if (at_point && (c.Has("path") || c.Has("ad"))) throw CommandError("tap at \"x\" and \"y\", or on a \"path\" or an \"ad\" button, not both");
    const engine::Vec2 at = at_point ? CanvasPoint(c) : Locate(engine, c).Center();
    MoveTo(input, at);
    // Read after the move and before the press, so the answer tells how the press was taken even
    // if the press itself changes the capture.
    const bool captured = input.MouseCaptured();  // then the tap is a shot
    // Press and release follow each other with no frame between them, at the same point.
    input.Handle(input::InputEvent::Down(input::kMouseLeft, at));
    input.Handle(input::InputEvent::Up(input::kMouseLeft, at));
    return Json{{"at", Point(at)}, {"captured", captured}};
  }, automation::InReplay::Nothing);

  // Builds the handler for both directions. The inner lambda copies `down`, because the outer call
  // has long returned when the command runs.
  const auto key_command = [&input](bool down) {
    return [&input, down](const Command& c) {
      c.AllowOnly({"key", "x", "y"});
      const input::KeyCode key = KeyArgument(c);
      const bool at_point = c.Has("x") || c.Has("y");
      if (at_point && !input::IsMouseButton(key))
        throw CommandError("\"x\" and \"y\" go with a mouse button, not with the key " + Quoted(c.String("key")));
      // Without a point the event happens where the pointer already is; with one the pointer is
      // moved there first, so the press finds it in place.
      const engine::Vec2 at = at_point ? CanvasPoint(c) : input.Pointer();
      if (at_point) MoveTo(input, at);
      input.Handle(down ? input::InputEvent::Down(key, at) : input::InputEvent::Up(key, at));
      return Pointer(input);
    };
  };
  // A key_down sends no release of its own, so a key held over several frames needs a later
  // key_up.
  driver.AddCommand("key_down", key_command(true), automation::InReplay::Nothing);
  driver.AddCommand("key_up", key_command(false), automation::InReplay::Nothing);

  driver.AddCommand("mouse_move", [&input](const Command& c) {
    c.AllowOnly({"dx", "dy", "x", "y"});
    const bool relative = c.Has("dx") || c.Has("dy");
    // As with the targets, equality means both forms or neither was given.
    if (relative == (c.Has("x") || c.Has("y"))) throw CommandError("move by \"dx\" and \"dy\" (mouse counts) or to \"x\" and \"y\" (a canvas point)");
    if (relative) {
      const auto dx = static_cast<float>(c.Number("dx")), dy = static_cast<float>(c.Number("dy"));
      const engine::Vec2 from = input.Pointer();
      // Sent even while the mouse is captured, unlike MoveTo, since this motion is what turns the
      // player. With the pointer at (100, 50), a dx of -30 and a dy of 0 give the position (70,
      // 50) and the motion (-30, 0).
      input.Handle(input::InputEvent::Move({from.x + dx, from.y + dy}, {dx, dy}));
    } else {
      MoveTo(input, CanvasPoint(c));
    }
    return Pointer(input);
  }, automation::InReplay::Nothing);

  driver.AddCommand("wheel", [&input](const Command& c) {
    c.AllowOnly({"notches"});
    input.Handle(input::InputEvent::Scroll(c.Int("notches")));
    return Pointer(input);
  }, automation::InReplay::Nothing);

  driver.AddCommand("touch", [&input](const Command& c) {
    c.AllowOnly({"finger", "phase", "x", "y"});
    using Kind = input::InputEvent::Kind;
    const std::string phase = c.String("phase");
    // The last branch throws, which a conditional expression allows without changing its type, so
    // `kind` is set for the three known phases and no event is made for another word.
    const Kind kind = phase == "down" ? Kind::TouchDown : phase == "move" ? Kind::TouchMove : phase == "up" ? Kind::TouchUp
                      : throw automation::BadArgument("phase", "\"down\", \"move\" or \"up\"", c.json()["phase"]);
    // Finger 0 stands in when none is named, which is enough for one finger. Touches that overlap
    // need different numbers, each kept from "down" to "up".
    const std::int64_t finger = c.Has("finger") ? c.Int("finger") : 0;
    input.Handle(input::InputEvent::Touch(kind, finger, CanvasPoint(c)));
    return Json{{"captured", input.MouseCaptured()}, {"device", input::DeviceName(input.devices().device())}};
  }, automation::InReplay::Nothing);

  driver.AddCommand("stick", [&input](const Command& c) {
    c.AllowOnly({"axis", "value"});
    const std::string name = c.String("axis");
    const std::pair<const char*, input::Axis> axes[] = {{"moveForward", input::Axis::MoveForward},
                                                        {"moveRight", input::Axis::MoveRight},
                                                        {"lookRight", input::Axis::LookRight},
                                                        {"lookDown", input::Axis::LookDown}};
    const auto* found = std::find_if(std::begin(axes), std::end(axes), [&](const auto& a) { return name == a.first; });
    if (found == std::end(axes))
      throw automation::BadArgument("axis", "\"moveForward\", \"moveRight\", \"lookRight\" or \"lookDown\"", c.json()["axis"]);
    const double value = c.Number("value");
    // Written as a negation so that NaN is refused as well: both comparisons are false for it,
    // while `value < -1 || value > 1` would let it through.
    if (!(value >= -1 && value <= 1)) throw automation::BadArgument("value", "a stick position from -1 to 1", c.json()["value"]);
    input.Handle(input::InputEvent::Stick(found->second, static_cast<float>(value)));
    return Json{{"captured", input.MouseCaptured()}, {"device", input::DeviceName(input.devices().device())}};
  }, automation::InReplay::Nothing);
}

}  // namespace flow
