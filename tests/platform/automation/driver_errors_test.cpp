// Every bad input gets one line with "ok": false and a message that says what was wrong, and
// changes nothing.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "platform/prefs/pref_store.h"

namespace automation_test {
namespace {

// Sends a table of unacceptable command lines to the driver and compares the engine and the probe
// before and after each one. A table row becomes a test case of its own with a freshly built
// fixture, so no row can be disturbed by an earlier one. Two further tests build input that suits
// a table less well: a path holding control characters, and brackets nested 100000 deep. Nearly
// all of it passes through Fails, which itself checks for a single line, a false "ok" and an
// "error" string, so the tests here only look at the wording and the side effects.
struct BadLine {
  // Turned into a std::string when it is sent, so a row ends at its first NUL byte and cannot hold
  // one.
  const char* line;
  // Looked up with find, so a row can give just the part that matters, such as "bad path". An
  // empty fragment would be found in any message and so check nothing about the wording.
  const char* error;  // a fragment of the expected message
};

// Many numbers sit just past a limit, so changing a limit means changing its rows. 4294967296 is
// 2^32, too big for any 32-bit integer; 3000000000 would fit an unsigned one but is above
// 2147483647, the largest signed value. 100000001 frames is one more than allowed, and a dt of
// 1.0001 is just over the one second. 1e40 and 1e300 are finite as double but beyond float, which
// ends near 3.4e38.
const BadLine kBadLines[] = {
    // malformed lines
    {"", "malformed line: it is empty"},
    {"   \t", "malformed line: it is empty"},
    {"step", "malformed line: not JSON"},
    {R"({"cmd":"step")", "malformed line: not JSON"},
    {R"({"cmd":"step"} {"cmd":"step"})", "malformed line: not JSON"},
    {"\xff\xfe", "malformed line: not JSON"},
    {"{\"cmd\":\"get\",\"path\":\"\xff\"}", "malformed line: not JSON"},
    {R"(["step"])", "malformed line: not a JSON object"},
    {R"("step")", "malformed line: not a JSON object"},
    {"42", "malformed line: not a JSON object"},
    {R"({"frames":3})", R"(malformed line: no "cmd")"},
    {R"({"cmd":7})", R"(malformed line: "cmd" is not a string)"},
    {R"({"cmd":null})", R"(malformed line: "cmd" is not a string)"},
    // commands
    {R"({"cmd":"jump"})", R"(unknown command "jump")"},
    {R"({"cmd":"STEP"})", R"(unknown command "STEP")"},
    {R"({"cmd":"events"})", R"("events" is not available yet)"},
    {R"({"cmd":"ads","interstitial":true})", R"("ads" is not available yet)"},
    {R"({"cmd":"ad_finish","completed":true})", R"("ad_finish" is not available yet)"},
    {R"({"cmd":"ad_close"})", R"("ad_close" is not available yet)"},
    {R"({"cmd":"catalog"})", R"("catalog" is not available yet)"},
    {R"({"cmd":"kit","action":"rig"})", R"("kit" is not available yet)"},
    {R"({"cmd":"step","frame":3})", R"(unknown argument "frame" of "step")"},
    {R"({"cmd":"state","verbose":true})", R"(unknown argument "verbose" of "state")"},
    // missing arguments
    {R"({"cmd":"click"})", R"(missing argument "path" of "click")"},
    {R"({"cmd":"get"})", R"(missing argument "path" of "get")"},
    {R"({"cmd":"call","path":"/Probe"})", R"(missing argument "method" of "call")"},
    {R"({"cmd":"slider","path":"/Canvas/Volume"})", R"(missing argument "value" of "slider")"},
    {R"({"cmd":"run_until"})", R"(missing argument "scene" of "run_until")"},
    {R"({"cmd":"set_pref","int":3})", R"(missing argument "key" of "set_pref")"},
    {R"({"cmd":"set_pref","key":"Cash"})", R"(missing argument "int" or "float" of "set_pref")"},
    // arguments of the wrong kind
    {R"({"cmd":"step","frames":"3"})", R"(bad argument "frames": expected a 32-bit integer, got "3")"},
    {R"({"cmd":"step","frames":1.5})", R"(bad argument "frames": expected a 32-bit integer)"},
    {R"({"cmd":"step","frames":-1})", R"(bad argument "frames")"},
    {R"({"cmd":"step","frames":4294967296})", R"(bad argument "frames")"},
    {R"({"cmd":"step","dt":-0.5})", R"(bad argument "dt")"},
    {R"({"cmd":"step","dt":"fast"})", R"(bad argument "dt": expected a number)"},
    // frames too long to mix or too many to wait for: a stalled game, not a test step
    {R"({"cmd":"step","dt":0})", R"(bad argument "dt": expected seconds, more than 0 and at most 1, got 0)"},
    {R"({"cmd":"step","dt":1.0001})", R"(bad argument "dt": expected seconds, more than 0 and at most 1, got 1.0001)"},
    {R"({"cmd":"step","dt":100000})", R"(bad argument "dt")"},
    {R"({"cmd":"step","dt":1e308})", R"(bad argument "dt")"},
    {R"({"cmd":"step","frames":100000001})", R"(bad argument "frames": expected a number of frames from 0 to 100000000)"},
    {R"({"cmd":"step","frames":2147483647,"dt":0.5})", R"(bad argument "frames")"},
    {R"({"cmd":"run_until","scene":"Other","dt":1e308})", R"(bad argument "dt")"},
    {R"({"cmd":"run_until","scene":"Other","max_seconds":100,"dt":2})", R"(bad argument "dt")"},
    {R"({"cmd":"run_until","scene":"Other","dt":0})", R"(bad argument "dt")"},
    {R"({"cmd":"run_until","scene":"Other","max_seconds":-1})", R"(bad argument "max_seconds")"},
    {R"({"cmd":"run_until","scene":"Other","max_seconds":1e12})", R"(bad argument "max_seconds")"},
    {R"({"cmd":"run_until","scene":3})", R"(bad argument "scene": expected a string)"},
    {R"({"cmd":"run_until","scene":"Other","active":"/A//B"})", "bad path"},
    {R"({"cmd":"click","path":5})", R"(bad argument "path": expected a string)"},
    {R"({"cmd":"slider","path":"/Canvas/Volume","value":"loud"})", R"(bad argument "value": expected a number)"},
    {R"({"cmd":"slider","path":"/Canvas/Volume","value":1e300})", R"(bad argument "value")"},
    {R"({"cmd":"key","key":"escape"})", R"(bad argument "key": expected "back")"},
    {R"({"cmd":"call","path":"/Probe","method":"Count"})", R"(bad argument "method": expected "Type.Method")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Count","args":{}})", R"(bad argument "args")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[1,2]})", R"(bad argument "args")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[null]})", R"(bad argument "args")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[3000000000]})", R"(bad argument "args")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[[1]]})", R"(bad argument "args")"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":["one"]})",
     "bad argument \"args\": DriverProbe.Level takes an int, not a string"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[1.5]})",
     "DriverProbe.Level takes an int, not a float"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Count","args":[1]})",
     "DriverProbe.Count takes no argument, not an int"},
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Named"})", "DriverProbe.Named takes a string"},
    {R"({"cmd":"set_pref","key":"Cash","int":1.5})", R"(bad argument "int": expected a 32-bit integer)"},
    {R"({"cmd":"set_pref","key":"Cash","int":3000000000})", R"(bad argument "int")"},
    {R"({"cmd":"set_pref","key":"Volume","float":"high"})", R"(bad argument "float": expected a number)"},
    {R"({"cmd":"set_pref","key":"Volume","float":1e40})", R"(bad argument "float")"},
    {R"({"cmd":"set_pref","key":"Cash","int":1,"float":1})", R"(give "int" or "float", not both)"},
    {R"({"cmd":"set_pref","key":"","int":1})", R"(bad argument "key")"},
    // paths
    {R"({"cmd":"get","path":""})", "bad path"},
    {R"({"cmd":"get","path":"/"})", "bad path \"/\": it has an empty step"},
    {R"({"cmd":"get","path":"/Canvas/"})", "it has an empty step"},
    {R"({"cmd":"get","path":"/Canvas/#x"})", R"("#x" is not a child index)"},
    {R"({"cmd":"get","path":"/Canvas/#-1"})", "is not a child index"},
    {R"({"cmd":"get","path":"#0/Play"})", "an index has no parent here"},
    {R"({"cmd":"get","path":"@"})", "bad path"},
    {R"({"cmd":"get","path":"@DriverProbe."})", "expected @Type or @Type.field"},
    {R"({"cmd":"get","path":"/Nowhere"})", R"(path not found: "/Nowhere")"},
    {R"({"cmd":"get","path":"/Canvas/Nowhere"})", R"(path not found: "/Canvas/Nowhere")"},
    {R"({"cmd":"get","path":"/Canvas/#99"})", R"(path not found: "/Canvas/#99")"},
    {R"({"cmd":"get","path":"Inner"})", R"(path not found: "Inner": no active object named "Inner")"},
    {R"({"cmd":"get","path":"Dup/X"})", R"(path not found: "Dup/X")"},
    {R"({"cmd":"get","path":"@NoSuchType"})", R"(no behaviour type "NoSuchType" is registered)"},
    {R"({"cmd":"get","path":"@Slider/Knob"})", R"(path not found: "@Slider/Knob")"},
    {R"({"cmd":"get","path":"@DriverProbe.nothing"})", R"(DriverProbe has no field "nothing")"},
    {R"({"cmd":"get","path":"@DriverProbe.many"})", "DriverProbe.many is not a reference to one object"},
    // clicks
    {R"({"cmd":"click","path":"/Canvas/Hidden"})", R"(not clickable: "/Canvas/Hidden": it is inactive in the hierarchy)"},
    {R"({"cmd":"click","path":"/Canvas/Label"})", R"(not clickable: "/Canvas/Label": it has no button)"},
    {R"({"cmd":"click","path":"/Canvas/Locked"})", R"(not clickable: "/Canvas/Locked": its button is not interactable)"},
    {R"({"cmd":"click","path":"/Canvas/Off"})", R"(not clickable: "/Canvas/Off": its button is disabled)"},
    {R"({"cmd":"click","path":"/Canvas/Nowhere"})", "path not found"},
    // methods
    {R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Fly"})", R"(unknown method "DriverProbe.Fly": it is not registered)"},
    {R"({"cmd":"call","path":"/Probe","method":"Nobody.Count"})", R"(unknown method "Nobody.Count": it is not registered)"},
    {R"({"cmd":"call","path":"/Canvas/Label","method":"DriverProbe.Count"})",
     R"(unknown method "DriverProbe.Count": "/Canvas/Label" has no DriverProbe)"},
    {R"({"cmd":"slider","path":"/Canvas/Label","value":1})", R"(no slider: "/Canvas/Label" has no Slider)"},
};

// Uses WithParamInterface because DriverTest already derives from testing::Test; TestWithParam
// would bring in a second Test base. The rows depend on the "Test" scene of the fixture:
// "/Canvas/Locked" has a button that is not interactable, "/Canvas/Off" a disabled one, and
// "Dup/X" fails because the active "Dup" has only the child "Y". Renaming or moving those objects
// changes the message a row gets.
class DriverErrors : public DriverTest, public ::testing::WithParamInterface<BadLine> {};

// Takes a snapshot, sends the row's line, then compares. The order matters, since the snapshot has
// to be complete before the driver sees the line.
TEST_P(DriverErrors, AnswerOneLineWithTheReasonAndChangeNothing) {
  const auto before_frame = engine.frame();
  // Plain auto drops a reference, so this is a value of its own whatever Entries returns. With
  // auto& the later check could end up comparing the preferences with themselves.
  const auto before_prefs = engine.Prefs().Entries();
  const auto before_selected = engine.SelectedObject();
  const auto before_clicks = Probe().clicks;
  // The number of entries is enough, because the probe's methods only append to calls. Count
  // raises clicks instead, so the two values together reveal a Level, Named or Count call that ran
  // in spite of its bad arguments.
  const auto before_calls = Probe().calls.size();

  // The checks inside Fails are EXPECTs, so a wrong answer is reported and the comparisons below
  // still run.
  const std::string error = Fails(GetParam().line);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << "error was: " << error;

  // An unchanged frame number shows that a refused step or run_until did not run part of its
  // frames first.
  EXPECT_EQ(engine.frame(), before_frame);
  EXPECT_EQ(engine.Prefs().Entries(), before_prefs);
  // Catches a click that selects its object before finding out that the button cannot be clicked.
  EXPECT_EQ(engine.SelectedObject(), before_selected);
  EXPECT_EQ(Probe().clicks, before_clicks);
  EXPECT_EQ(Probe().calls.size(), before_calls);
  // A bad line must not end the session, as the commands after it still have to be answered.
  EXPECT_FALSE(driver.quit());
}

// Makes one test per row, numbered from 0 in table order. A failure ending in /3 is therefore the
// fourth row, and inserting a row shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(BadLines, DriverErrors, ::testing::ValuesIn(kBadLines));

// In the raw string the escapes reach the JSON parser untouched, so the path the driver looks up
// holds a real newline, a NUL and a quote. The message quotes that path back, which is where a
// line break could slip in.
TEST_F(DriverTest, MessagesStayOnOneLineWhateverTheInputHolds) {
  const std::string answer = driver.Handle(R"({"cmd":"get","path":"/A\nB\u0000\"C"})");
  // Answers are read line by line, so a bare newline here would look like two answers to one
  // command.
  EXPECT_EQ(answer.find('\n'), std::string::npos);
  EXPECT_NE(Json::parse(answer)["error"].get<std::string>().find("path not found"), std::string::npos);
}

// Code that recurses once per level could run out of stack on such input, whether it is parsing,
// checking, printing or freeing the value. The same brackets are tried at four places, since
// different checks meet them.
TEST_F(DriverTest, DeeplyNestedInputIsRefusedWithoutCrashing) {
  // The brackets balance, so this is well-formed JSON of 200000 characters. The refusals below
  // thus have to come from the checks on the value and not from a syntax error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_NE(Fails(R"({"cmd":"step","frames":)" + deep + "}").find("bad argument \"frames\""), std::string::npos);
  // Here the outermost bracket is the argument list itself, holding one element that is still
  // 99999 levels deep.
  EXPECT_NE(Fails(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":)" + deep + "}").find("bad argument \"args\""),
            std::string::npos);
  // One more pair of brackets makes the whole nested value the single argument, where Level takes
  // an int.
  EXPECT_NE(Fails(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[)" + deep + "]}").find("bad argument \"args\""),
            std::string::npos);
  // On its own the text parses as an array, so it gets the same answer as the short row with
  // ["step"].
  EXPECT_NE(Fails(deep).find("not a JSON object"), std::string::npos);
}

}  // namespace
}  // namespace automation_test
