// A replay file is read back from anywhere: a QA attachment, a cut download, a person's editor.
// Whatever was written reads back as it was, floats and keys to the bit; anything else is
// refused at the first line that is not as written, with that line's number.
#include "platform/replay/replay_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/input/keys.h"
#include "platform/line_reader.h"
#include "platform/replay/replay_profile.h"

namespace {

using input::InputEvent;
using replay::Json;

// Values that a careless conversion would change: the smallest int32, a fraction binary cannot
// hold exactly, a zero whose sign == does not see, infinity, the smallest denormal, and a NaN with
// payload bits 0x123.
prefs::ValueMap OddProfile() {
  return {{"Cash", std::int32_t{-2147483647 - 1}},
          {"Tenth", 0.1f},
          {"MinusZero", -0.0f},
          {"Huge", std::numeric_limits<float>::infinity()},
          {"Tiny", std::numeric_limits<float>::denorm_min()},
          {"Payload", std::bit_cast<float>(std::uint32_t{0x7fc00123})}};
}

// Written out, this is four lines: the header, two frames and the end. The tests below pick lines
// by that order and search them for exact values set here, so a change to a value or to the order
// of the inputs has to be carried into their cases.
replay::Replay Sample() {
  replay::Replay r;
  r.header.game = "0.1";
  r.header.recordedBy = "window";
  // Above 2147483647, so a reader going through a signed 32-bit integer would not give it back.
  r.header.seed = 4000000000u;
  r.header.loadFrames = 0;
  r.header.playerPresent = true;
  r.header.content = "sha256:" + std::string(64, 'a');
  r.header.startProfile = replay::ProfileJson(OddProfile());
  // Taken from the starting profile just stored, so the profile has to be set first; a header
  // whose two fields disagree is refused.
  r.header.profile = replay::ProfileDigest(r.header.startProfile);

  replay::Frame first;
  first.number = 1;
  first.dt = 1.0 / 60;
  InputEvent repeat = InputEvent::Down(*input::KeyFromName("W"), {0.1f, 719.9f});
  repeat.repeat = true;
  // Refusals count inputs from 1 while the tests index them from 0: the scroll is inputs[5] here
  // and "input 6" in a message. The large finger id is 2^53 + 1, which a double would round to
  // 9007199254740992.
  first.inputs = {InputEvent::Move({640.5f, 360.25f}, {-3.0f, 1e-7f}), InputEvent::Down(input::kMouseLeft, {10, 20}),
                  InputEvent::Up(input::kMouseLeft, {10, 20}), repeat,
                  // A code SDL has no name for is kept by its number.
                  InputEvent::Up(input::kMouseButtons + 7, {}), InputEvent::Scroll(-2),
                  InputEvent::Stick(input::Axis::MoveRight, -0.75f), InputEvent::FocusGone(),
                  Json{{"cmd", "set_pref"}, {"key", "Cash"}, {"int", 5}},
                  // A controller's button, fingers (the finger ids SDL gives are large) and a
                  // controller pulled out.
                  InputEvent::Down(*input::KeyFromName("Pad A")),
                  InputEvent::Touch(InputEvent::Kind::TouchDown, 9007199254740993LL, {170.25f, 400}),
                  InputEvent::Touch(InputEvent::Kind::TouchMove, 9007199254740993LL, {170.25f, 300.5f}),
                  InputEvent::Touch(InputEvent::Kind::TouchUp, 2, {0, 720}), InputEvent::PadGone()};
  first.events = Json::array({replay::EventJson("Loading", Json::object()),
                              replay::EventJson("LevelComplete", Json{{"timeLeft", 12.5}, {"weapon", "Rifle"}})});
  replay::Frame second;
  second.number = 2;
  second.dt = 0.1;
  r.frames = {first, second};
  // Has to equal the number of frames above, since the reader compares the two.
  r.end.frames = 2;
  r.end.inputs = {Json{{"cmd", "ad_close"}}};
  r.end.profile = replay::ProfileJson({{"Cash", 7}});
  r.end.frameHash = "sha256:" + std::string(64, '0');
  return r;
}

std::string Text(const replay::Replay& r) { return replay::ReplayText(r); }

std::optional<replay::Replay> Read(const std::string& text, std::string* error) {
  std::istringstream in(text);
  return replay::ReadReplay(in, error);
}

// Line ends are dropped here and put back by Join, so lines taken from a whole text join into that
// same text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReplayFile, ReadsBackWhatWasWrittenToTheBit) {
  const replay::Replay written = Sample();
  std::string error;
  const auto read = Read(Text(written), &error);
  ASSERT_TRUE(read) << error;
  // Written again, every line is the same: every field, float and key came back as it was.
  EXPECT_EQ(Text(*read), Text(written));
  // Equal texts alone would not show a field that the writer leaves out both times, so values are
  // also checked directly against the sample.
  EXPECT_EQ(read->header.seed, 4000000000u);
  EXPECT_TRUE(read->header.playerPresent);
  ASSERT_EQ(read->frames.size(), 2u);
  const auto& inputs = read->frames[0].inputs;
  ASSERT_EQ(inputs.size(), 14u);
  const auto& move = std::get<InputEvent>(inputs[0]);
  EXPECT_EQ(move.point.x, 640.5f);
  EXPECT_EQ(move.motion.y, 1e-7f);
  EXPECT_TRUE(std::get<InputEvent>(inputs[3]).repeat);
  EXPECT_EQ(std::get<InputEvent>(inputs[4]).key, input::kMouseButtons + 7);
  EXPECT_EQ(std::get<Json>(inputs[8])["key"], "Cash");
  const auto& finger = std::get<InputEvent>(inputs[11]);
  EXPECT_EQ(finger.kind, InputEvent::Kind::TouchMove);
  EXPECT_EQ(finger.finger, 9007199254740993LL);
  EXPECT_EQ(finger.point.y, 300.5f);
  EXPECT_EQ(std::get<InputEvent>(inputs[13]).kind, InputEvent::Kind::PadLost);
  EXPECT_EQ(read->frames[1].dt, 0.1);
  EXPECT_EQ(read->end.inputs.size(), 1u);

  std::string profile_error;
  const auto profile = replay::ProfileFromJson(read->header.startProfile, &profile_error);
  ASSERT_TRUE(profile) << profile_error;
  // Floats are compared by their bits, because the NaN is unequal even to itself and -0.0 == 0.0
  // would hide a lost sign.
  for (const auto& [key, value] : OddProfile()) {
    ASSERT_TRUE(profile->contains(key)) << key;
    const prefs::Value& back = profile->at(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) EXPECT_EQ(std::get<std::int32_t>(back), *i) << key;
    else EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(back)), std::bit_cast<std::uint32_t>(std::get<float>(value))) << key;
  }
}

// The lines' texts without their checks.
std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
  // One chain serves the whole text and has to open the lines in order from the first, as a line's
  // check also depends on the lines before it.
  replay::LineChain chain;
  std::vector<std::string> bodies;
  for (const std::string& line : lines) bodies.push_back(chain.Open(line).value());
  return bodies;
}

// The texts sealed again into a chain of their own: edited, but checked as if written so.
std::string Sealed(const std::vector<std::string>& bodies) {
  // Starting a new chain gives edited texts matching checks, so a refusal has to come from what a
  // line says and not from its seal.
  replay::LineChain chain;
  std::string text;
  for (const std::string& body : bodies) text += chain.Seal(body) + "\n";
  return text;
}

TEST(ReplayFile, RefusesAnEditedLostOrCutLineWhereTheChainBreaks) {
  const std::vector<std::string> sealed = Lines(Text(Sample()));
  std::vector<std::string> edited = sealed;
  edited[1].replace(edited[1].find("\"wheel\":-2"), 11, "\"wheel\":-3");
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // A cut at a line's end leaves lines whose checks all match; the missing end line is what gives
  // it away. A wholly empty text has no line to number, so its message names none.
  const std::vector<Case> cases = {
      {"a value edited", Join(edited), "line 2: its check does not match: the line was edited, or one before it lost or put in"},
      {"a line lost", Join({sealed[0], sealed[2], sealed[3]}), "line 2: its check does not match"},
      {"two lines swapped", Join({sealed[0], sealed[2], sealed[1], sealed[3]}), "line 2: its check does not match"},
      {"cut within a line", sealed[0] + "\n" + sealed[1].substr(0, sealed[1].size() / 2),
       "line 2: no check at its end: the replay is cut short here, or the line was edited"},
      {"cut at a line's end", Join({sealed[0], sealed[1]}), "it ends after line 2 without its end line: the recording was cut short"},
      {"a line after the end", Join({sealed[0], sealed[1], sealed[2], sealed[3], sealed[2]}), "line 5: nothing follows the end line"},
      {"an empty line", Join({sealed[0], "", sealed[1]}), "line 2: empty"},
      {"empty", "", "it is empty"},
  };
  // The message is searched for the expected part, so a case refused for some other reason still
  // fails.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Read(c.text, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, RefusesALineNotAsTheRecorderWritesItEvenWithItsChecksRight) {
  const std::vector<std::string> good = Bodies(Lines(Text(Sample())));
  const std::string& header = good[0];
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // what the refusal must say
  };
  auto with_line = [&](std::size_t index, std::string line) {
    std::vector<std::string> lines = good;
    lines[index] = std::move(line);
    return Sealed(lines);
  };
  // Changes the first match in the line and leaves later ones. The point [10.0,20.0] stands in
  // both the press and the release of the mouse button, so the edit lands on the press, input 2.
  auto replaced = [&](std::size_t index, const std::string& from, const std::string& to) {
    std::string line = good[index];
    const auto at = line.find(from);
    // Stops with the missing text named if the writer's wording has changed, so that a case cannot
    // go on without its edit.
    if (at == std::string::npos) throw std::logic_error("no \"" + from + "\" in line " + std::to_string(index + 1));
    return with_line(index, line.replace(at, from.size(), to));
  };
  // Most cases alter one detail of a good line. The profile edit is a valid value but no longer
  // fits the digest beside it; 519 is kMouseButtons + 7 from the sample; 1e300 is a fine JSON
  // number yet beyond the largest float, about 3.4e38. The second frame has no inputs and is
  // written without "input", so an empty list there is not as the recorder writes it.
  const std::vector<Case> cases = {
      {"not a replay", Sealed({"{\"cmd\":\"step\"}"}), "line 1: not a replay"},
      {"another format", replaced(0, "\"strikelineReplay\":1", "\"strikelineReplay\":2"), "line 1: a replay of format 2"},
      {"an unknown header field", replaced(0, "\"seed\"", "\"extra\":1,\"seed\""), "line 1: the header has an unknown field \"extra\""},
      {"an edited starting profile", replaced(0, "\"int\":-2147483648", "\"int\":5"), "line 1: the header's starting profile does not match its digest"},
      {"a digest that is none", replaced(0, std::string(64, 'a'), "abc"), "line 1: the header: \"content\" is not a digest"},
      {"a frame lost", Sealed({header, good[2], good[3]}), "line 2: frame 2 where frame 1 comes next"},
      {"a negative frame time", replaced(2, "\"dt\":0.1", "\"dt\":-0.1"), "line 3: frame 2: \"dt\" is not a frame time"},
      {"a frame time over a second", replaced(2, "\"dt\":0.1", "\"dt\":1.5"), "line 3: frame 2: \"dt\" is not a frame time"},
      {"an unknown input", replaced(1, "{\"wheel\":-2}", "{\"jump\":true}"), "line 2: input 6 is no input this game knows"},
      {"a key with no such name", replaced(1, "\"down\":\"W\"", "\"down\":\"Wobble\""), "line 2: input 4 names no key"},
      {"a key code out of range", replaced(1, "\"up\":519", "\"up\":100000"), "line 2: input 5 names no key"},
      {"a point that is no point", replaced(1, "\"at\":[10.0,20.0]", "\"at\":[10.0]"), "line 2: input 2 \"at\" is not a point"},
      {"a coordinate no float holds", replaced(1, "\"at\":[10.0,20.0]", "\"at\":[1e300,20.0]"), "line 2: input 2 \"at\" is not a number a float holds"},
      {"a stick beyond its end", replaced(1, "\"value\":-0.75", "\"value\":-1.5"), "line 2: input 7: \"value\" is outside -1 .. 1"},
      {"a finger that neither lands, moves nor lifts", replaced(1, "\"touch\":\"up\"", "\"touch\":\"tap\""),
       "line 2: input 13: \"touch\" is not \"down\", \"move\" or \"up\""},
      {"a finger that is no number", replaced(1, "\"finger\":2,", "\"finger\":\"two\","), "line 2: input 13: \"finger\" is not a whole number"},
      {"an empty input list", replaced(2, "\"dt\":0.1", "\"dt\":0.1,\"input\":[]"), "line 3: \"input\" is not a list of inputs"},
      {"a driver entry that is no command", replaced(1, "{\"cmd\":\"set_pref\",\"int\":5,\"key\":\"Cash\"}", "[1]"), "line 2: input 9: \"driver\" is not a driver command"},
      {"an event without params", replaced(1, "{\"name\":\"Loading\",\"params\":{}}", "{\"name\":\"Loading\"}"), "line 2: event 1 has no \"params\""},
      {"the end miscounting its frames", replaced(3, "\"frames\":2", "\"frames\":3"), "line 4: the end line counts 3 frames, the replay holds 2"},
      {"an end profile that is no profile", replaced(3, "{\"int\":7}", "{\"int\":7.5}"), "line 4: the end line's profile: the profile's key \"Cash\""},
      {"no JSON behind its check", Sealed({header, "{\"frame\":1,}"}), "line 2: not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Read(c.text, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// Covers an integer one past the int32 range, a fraction as an integer, a float given as a JSON
// number and not as text, a NaN without its bits, trailing characters, an entry with two types and
// one that is no object. The bits 0x3f800000 are those of 1.0, so they cannot belong to a NaN.
TEST(ReplayProfile, RefusesValuesThatWouldNotReadBackTheSame) {
  // The j delimiter is needed because that text contains a parenthesis followed by a quote, which
  // would end a plain raw string early.
  for (const char* entry : {R"({"int":2147483648})", R"({"int":1.5})", R"({"float":0.5})", R"({"float":"nan"})",
                            R"({"float":"0.5x"})", R"j({"float":"nan(0x3f800000)"})j", R"({"int":1,"float":"1"})", R"(7)"}) {
    std::string error;
    EXPECT_FALSE(replay::ProfileFromJson(Json{{"Key", Json::parse(entry)}}, &error)) << entry;
    EXPECT_NE(error.find("\"Key\""), std::string::npos) << entry << ": " << error;
  }
}

TEST(LineReader, KeepsLongLinesWholeAndSkipsTooLongOnesToTheirEnd) {
  const std::string long_line(10000, 'x');  // longer than one read
  // Four lines: 10000 x's, 200 y's, an empty one, and "last" without a line end.
  std::istringstream in(long_line + "\n" + std::string(200, 'y') + "\n\nlast");
  std::string line;
  bool too_long = false;
  // The limit is inclusive: 10000 characters pass a limit of 10000.
  ASSERT_TRUE(platform::ReadLineAtMost(in, line, 10000, too_long));
  EXPECT_FALSE(too_long);
  EXPECT_EQ(line, long_line);
  // A line over the limit still counts as read: the call returns true, sets the flag and leaves
  // the text empty. The rest of the y's are skipped, so the next call starts at the following
  // line.
  ASSERT_TRUE(platform::ReadLineAtMost(in, line, 100, too_long));
  EXPECT_TRUE(too_long);
  EXPECT_TRUE(line.empty());
  // An empty line looks the same as a skipped one except for the flag, which has to be cleared
  // again by this call.
  ASSERT_TRUE(platform::ReadLineAtMost(in, line, 100, too_long));
  EXPECT_FALSE(too_long);
  EXPECT_EQ(line, "");
  ASSERT_TRUE(platform::ReadLineAtMost(in, line, 100, too_long));
  EXPECT_EQ(line, "last");  // the last line needs no line end
  // False means the input has ended, which neither an empty nor an overlong line reports.
  EXPECT_FALSE(platform::ReadLineAtMost(in, line, 100, too_long));
}

}  // namespace
