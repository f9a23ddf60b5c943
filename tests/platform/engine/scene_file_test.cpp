// Scene files: every kind of field value, bindings, and each kind of broken file refused with
// its message.
#include <gmock/gmock.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/widgets.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The values leave gaps, so 3 lies between Silver and Gold without being a tier; the
// UnknownEnumValue case relies on that.
enum class Tier { Bronze = 1, Silver = 2, Gold = 5 };

// A record nested in behaviours, singly and in arrays. It holds an object reference of its own, so
// resolving references has to descend into records and not stop at a behaviour's direct fields.
struct Reward {
  REFLECTED_TYPE(Reward)
  REFLECTED_FIELD(std::string, title);
  REFLECTED_FIELD(std::int32_t, cash) = 0;
  REFLECTED_FIELD(Tier, tier) = Tier::Bronze;
  REFLECTED_FIELD(engine::ObjectHandle, marker);
  REFLECTED_FIELD(std::vector<engine::SpriteName>, icons);
};

// Carries the field kinds that the tests below read, write back and break. A new kind of field
// needs a member here, a value in kFullScene and a check in ReadsEveryKindOfFieldValue.
class Everything : public engine::Behaviour {
  REFLECTED_TYPE(Everything)
 public:
  REFLECTED_FIELD(bool, on) = false;
  REFLECTED_FIELD(std::int32_t, number) = 0;
  REFLECTED_FIELD(float, ratio) = 0;
  REFLECTED_FIELD(std::string, label);
  REFLECTED_FIELD(engine::Color, tint);
  REFLECTED_FIELD(engine::Vec2, size);
  REFLECTED_FIELD(engine::Vec3, offset);
  REFLECTED_FIELD(engine::SpriteName, sprite);
  REFLECTED_FIELD(engine::ClipName, clip);
  REFLECTED_FIELD(engine::ObjectHandle, target);
  REFLECTED_FIELD(engine::Ref<Probe>, probe);
  REFLECTED_FIELD(std::vector<std::int32_t>, numbers);
  // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
  // needs its own check beside the int array.
  REFLECTED_FIELD(std::vector<bool>, switches);
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, targets);
  REFLECTED_FIELD(Reward, reward);
  REFLECTED_FIELD(std::vector<Reward>, rewards);
  REFLECTED_FIELD(Tier, tier) = Tier::Bronze;
  // Listed under a name that differs from the member's; scene text and messages use "otherTier".
  REFLECTED_FIELD_AS("otherTier", Tier, other_tier) = Tier::Bronze;
};

// The order of the Value calls is the order in which the error messages list the accepted names.
const auto kTier = engine::RegisterEnum<Tier>().Value("Bronze", Tier::Bronze).Value("Silver", Tier::Silver).Value("Gold", Tier::Gold);
const auto kReward = engine::RegisterRecord<Reward>("Reward");
const auto kEverything = engine::Register<Everything>("Everything");

// Several values use the less usual form: ratio is an int for a float, tiers appear both as names
// and as numbers, and "/Other/#1" picks a child by index. Root also refers to Other, which comes
// later in the file, so references can be resolved only once the later objects are known. The
// first reward leaves fields out, which is allowed.
const char* kFullScene = R"({"objects": [
  {"name": "Root", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "behaviours": [{"type": "Everything",
     "on": true, "number": -7, "ratio": 3, "label": "hi", "tint": [10, 20, 30, 40],
     "size": [1.5, 2], "offset": [1, 2, 3], "sprite": "gun", "clip": "shot",
     "target": "/Root/Inactive", "probe": "/Other/#1", "numbers": [1, 2, 3], "switches": [true, false, true],
     "targets": ["/Other", "/Root"],
     "reward": {"title": "Big", "cash": 500, "tier": "Gold", "marker": "/Other", "icons": ["a", "b"]},
     "rewards": [{"title": "R0", "tier": 2}, {"title": "R1", "marker": "/Root/Inactive"}],
     "tier": "Silver", "otherTier": 5}],
   "children": [{"name": "Inactive", "active": false}]},
  {"name": "Other", "children": [{"name": "Plain"}, {"name": "Probed", "behaviours": [{"type": "Probe", "count": 4}]}]}
]})";

using SceneFile = EngineTest;

TEST_F(SceneFile, ReadsEveryKindOfFieldValue) {
  e.AddSceneText("Full", kFullScene);
  // Checking first turns a mistake in the scene text into a readable list of problems, instead of
  // failures in the field checks below.
  ASSERT_THAT(e.CheckScene("Full"), IsEmpty());
  e.LoadScene("Full");
  e.Step(kFrame);
  engine::GameObject& root = Obj("Root");
  EXPECT_EQ(root.transform().position, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(root.transform().rotation, (engine::Vec3{0, 90, 0}));
  EXPECT_EQ(root.transform().scale, (engine::Vec3{2, 2, 2}));
  // Later checks compare addresses with this object and with Other, so they prove which object a
  // reference reached, not merely that it is set.
  engine::GameObject& inactive = *root.FindChild("Inactive");
  EXPECT_FALSE(inactive.activeSelf());
  engine::GameObject& other = Obj("Other");
  auto& v = *root.Get<Everything>();
  EXPECT_TRUE(v.on);
  EXPECT_EQ(v.number, -7);
  EXPECT_FLOAT_EQ(v.ratio, 3);
  EXPECT_EQ(v.label, "hi");
  EXPECT_EQ(v.tint, (engine::Color{10, 20, 30, 40}));
  EXPECT_EQ(v.size, (engine::Vec2{1.5f, 2}));
  EXPECT_EQ(v.offset, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(v.sprite.name, "gun");
  EXPECT_EQ(v.clip.name, "shot");
  EXPECT_EQ(v.target.get(), &inactive);  // a reference may point at an inactive object
  ASSERT_TRUE(v.probe);
  // Child indices count from zero, so "#1" is Probed, whose probe carries the 4; Plain at "#0" has
  // none.
  EXPECT_EQ(v.probe->count, 4);
  EXPECT_THAT(v.numbers, ElementsAre(1, 2, 3));
  EXPECT_THAT(v.switches, ElementsAre(true, false, true));
  ASSERT_EQ(v.targets.size(), 2u);
  EXPECT_EQ(v.targets[0].get(), &other);
  EXPECT_EQ(v.targets[1].get(), &root);
  EXPECT_EQ(v.reward.title, "Big");
  EXPECT_EQ(v.reward.cash, 500);
  EXPECT_EQ(v.reward.tier, Tier::Gold);
  EXPECT_EQ(v.reward.marker.get(), &other);
  EXPECT_THAT(v.reward.icons, ElementsAre(engine::SpriteName{"a"}, engine::SpriteName{"b"}));
  ASSERT_EQ(v.rewards.size(), 2u);
  // The file gives the number 2, which is Silver's value.
  EXPECT_EQ(v.rewards[0].tier, Tier::Silver);
  EXPECT_EQ(v.rewards[1].marker.get(), &inactive);
  EXPECT_EQ(v.tier, Tier::Silver);
  EXPECT_EQ(v.other_tier, Tier::Gold);
}

TEST_F(SceneFile, FieldValuesWriteBackAsTheyWereRead) {
  e.AddSceneText("Full", kFullScene);
  e.LoadScene("Full");
  e.Step(kFrame);
  auto& v = *Obj("Root").Get<Everything>();
  const engine::TypeInfo& type = v.type();
  // write takes an untyped pointer to the Behaviour part, so the pointer is cast before its type
  // is lost.
  auto write = [&](const char* field) { return type.Field(field)->write(static_cast<engine::Behaviour*>(&v)); };
  EXPECT_EQ(write("tint"), engine::Json::parse("[10, 20, 30, 40]"));
  // The value is equal in meaning, not in spelling: it was read as "/Other/#1" and comes back with
  // the child's name.
  EXPECT_EQ(write("probe"), "/Other/Probed");
  EXPECT_EQ(write("reward")["marker"], "/Other");
  EXPECT_EQ(write("switches"), engine::Json::parse("[true, false, true]"));
  // The expected value is the number 5, not the name "Gold".
  EXPECT_EQ(write("otherTier"), 5);
}

// One broken thing per file; the message names file, object path and field.
struct BrokenCase {
  // Becomes the suffix of the test name through the lambda at the end of the suite, so it has to
  // be unique and made of characters that GoogleTest accepts in names.
  const char* what;
  // Points to text the case does not own, so that text has to outlive the case: a literal, or a
  // string at namespace scope such as kDeep.
  const char* scene;
  // The complete list, in the order in which CheckScene reports it.
  std::vector<std::string> messages;
};

class BrokenSceneFile : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

// Checks the file first, then tries to load it, and expects both to agree: the same number of
// problems, and an engine that still runs the scene it had.
TEST_P(BrokenSceneFile, IsRefusedWithOneMessagePerProblem) {
  const BrokenCase& c = GetParam();
  // Gives the engine a scene to stay in, with one probe whose "Create" line is counted below.
  Load(Node("Current"), "Current");
  e.AddSceneText("Bad", c.scene);
  std::vector<std::string> messages;
  for (const auto& error : e.CheckScene("Bad")) messages.push_back(error.ToString());
  // Compares the whole list, so an extra, missing or reordered message fails too.
  EXPECT_EQ(messages, c.messages);
  // Loading it changes nothing: no object added, the current scene stays.
  e.LoadScene("Bad");
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "Current");
  ASSERT_EQ(e.Roots().size(), 1u);
  EXPECT_EQ(e.Roots()[0]->name(), "Current");
  EXPECT_EQ(journal().Count("Create Current"), 1);
  // A single creation in total means that no probe of the broken file was made, not even one
  // destroyed again before the step ended.
  EXPECT_EQ(journal().With("Create").size(), 1u);
  // One line per problem plus the closing one. The earlier CheckScene adds no lines of its own, or
  // this count would be higher.
  ASSERT_EQ(e.LogLines().size(), c.messages.size() + 1);
  EXPECT_EQ(e.LogLines().back(), "Scene \"Bad\" was not loaded; staying in \"Current\"");
}

// Well-formed JSON, 300 levels deep against a limit of 256. Its top value is an array, which is no
// scene either, yet the expected message is about depth alone. It is a named string because the
// case below keeps just a pointer to its characters.
const std::string kDeep = std::string(300, '[') + std::string(300, ']');

// Messages follow the sorted order of keys, not that of the file: WrongKind lists clip before
// number, and behaviours come before transform. The number cases hit different limits: 1e999
// overflows a double and fails in the JSON parser, while 1e39 fits a double but exceeds a float's
// maximum of about 3.4e38 and is refused with its field path. As a binding argument, 3000000000 is
// above the 32-bit maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneFile,
    ::testing::Values(
        BrokenCase{"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                   {"Bad.json: malformed JSON at line 2, column 16: syntax error while parsing object key - "
                    "unexpected '}'; expected string literal"}},
        BrokenCase{"TruncatedJson", "{\"objects\": [\n",
                   {"Bad.json: malformed JSON at line 2, column 1: syntax error while parsing value - unexpected "
                    "end of input; expected '[', '{', or a literal"}},
        BrokenCase{"NumberTooLarge", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "amount": 1e999}]}]})",
                   {"Bad.json: malformed JSON: number overflow parsing '1e999'"}},
        BrokenCase{"NumberBeyondAFloat",
                   R"({"objects": [{"name": "A", "transform": {"position": [1e39, 0, 0]},
                      "behaviours": [{"type": "Everything", "ratio": -1e39}]}]})",
                   {"Bad.json: /A: Everything.ratio: expected a number a 32-bit float holds, got -1e+39",
                    "Bad.json: /A: transform.position: expected a vector3 [x, y, z] of numbers a 32-bit float holds, "
                    "got [1e+39,0,0]"}},
        BrokenCase{"NotAScene", "[1, 2]", {"Bad.json: expected an object with an \"objects\" array"}},
        BrokenCase{"UnknownType", R"({"objects": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
                   {"Bad.json: /A: behaviours[0]: unknown behaviour type \"Nope\""}},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "cont": 1}]}]})",
                   {"Bad.json: /A: Probe.cont: unknown field of Probe"}},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})",
                   {"Bad.json: /A: colour: unknown key; expected name, active, transform, behaviours or children"}},
        BrokenCase{"WrongKind",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [
                      {"type": "Everything", "number": "7", "on": 1, "tint": [300, 0, 0], "offset": [1, 2],
                       "sprite": ["bar"], "clip": 5}]}]}]})",
                   {"Bad.json: /A/B: Everything.clip: expected a clip name, got 5",
                    "Bad.json: /A/B: Everything.number: expected an int, got \"7\"",
                    "Bad.json: /A/B: Everything.offset: expected a vector3 [x, y, z], got [1,2]",
                    "Bad.json: /A/B: Everything.on: expected a bool",
                    "Bad.json: /A/B: Everything.sprite: expected a sprite name, got [\"bar\"]",
                    "Bad.json: /A/B: Everything.tint: expected a colour [r, g, b, a] of 0-255, got [300,0,0]"}},
        BrokenCase{"WrongKindInARecordArray",
                   R"({"objects": [{"name": "A", "behaviours": [
                      {"type": "Everything", "rewards": [{"title": "ok"}, {"cash": 1.5, "prize": 1}]}]}]})",
                   {"Bad.json: /A: Everything.rewards[1].cash: expected an int, got 1.5",
                    "Bad.json: /A: Everything.rewards[1]: unknown field \"prize\" of Reward"}},
        BrokenCase{"UnknownEnumValue",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Everything", "tier": "Platinum", "otherTier": 3}]}]})",
                   {"Bad.json: /A: Everything.otherTier: value 3 is out of range; expected one of Bronze, Silver, Gold",
                    "Bad.json: /A: Everything.tier: unknown value \"Platinum\"; expected one of Bronze, Silver, Gold"}},
        BrokenCase{"DanglingReference",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Everything", "target": "/A/Missing",
                      "reward": {"marker": "/B"}}]}]})",
                   {"Bad.json: /A: Everything.reward.marker: dangling reference: no object at \"/B\"",
                    "Bad.json: /A: Everything.target: dangling reference: no object at \"/A/Missing\""}},
        BrokenCase{"ReferenceToTheWrongBehaviour",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Everything", "probe": "/A"}]}]})",
                   {"Bad.json: /A: Everything.probe: dangling reference: object /A has no Probe"}},
        BrokenCase{"AmbiguousPath",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Everything", "target": "/Twin/X"}]},
                      {"name": "Twin", "children": [{"name": "X"}]}, {"name": "Twin"}]})",
                   {"Bad.json: /A: Everything.target: dangling reference: ambiguous path \"/Twin/X\": 2 objects named "
                    "\"Twin\""}},
        BrokenCase{"BindingToAnUnknownMethod",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Button",
                      "onClick": [{"target": "/A", "method": "Probe.Fly"}]}]}]})",
                   {"Bad.json: /A: Button.onClick[0]: unknown method \"Probe.Fly\""}},
        BrokenCase{"BindingWithTheWrongArgument",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Button",
                      "onClick": [{"target": "/A", "method": "Probe.SetFlag", "arg": "yes"}]}]}]})",
                   {"Bad.json: /A: Button.onClick[0]: \"Probe.SetFlag\" takes a bool, not a string"}},
        BrokenCase{"BindingArgumentOutOfRange",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Button",
                      "onClick": [{"target": "/A", "method": "Probe.SetCount", "arg": 3000000000}]}]}]})",
                   {"Bad.json: /A: Button.onClick[0]: the argument of \"Probe.SetCount\" must be a bool, 32-bit int, "
                    "number or string"}},
        BrokenCase{"BindingArgumentBeyondAFloat",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Button",
                      "onClick": [{"target": "/A", "method": "Probe.SetCount", "arg": 1e39}]}]}]})",
                   {"Bad.json: /A: Button.onClick[0]: the argument of \"Probe.SetCount\" must be a bool, 32-bit int, "
                    "number or string"}},
        BrokenCase{"BindingToAnObjectWithoutTheType",
                   R"({"objects": [{"name": "A", "behaviours": [{"type": "Button",
                      "onClick": [{"target": "/A", "method": "Probe.Tick"}]}]}]})",
                   {"Bad.json: /A: Button.onClick[0]: dangling reference: object /A has no Probe"}},
        BrokenCase{"NamelessObject", R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
                   {"Bad.json: /A: an object needs a non-empty \"name\""}},
        BrokenCase{"NestedTooDeep", kDeep.c_str(), {"Bad.json: values nest deeper than 256 levels"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneFile, AFileNestedThousandsDeepIsRefusedWithoutCrashing) {
  // Puts the nesting inside a field of a proper object instead of at the top, and goes far deeper
  // than kDeep: at 100000 levels, code that recurses once per level would risk running out of
  // stack.
  const std::string deep = R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "count": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
  e.AddSceneText("Deep", deep);
  const auto errors = e.CheckScene("Deep");
  // The depth problem is reported once for the file, not once per level or per field.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "Deep.json: values nest deeper than 256 levels");
}

// Makes 1500 copies of the full scene with small random edits. Each copy must either check clean
// or be refused as a whole, with the current scene left in place.
TEST_F(SceneFile, DamagedCopiesOfAGoodFileNeverCrashOrHalfLoad) {
  // Fixed seed: the same damaged files every run.
  std::mt19937 random(20261223);
  const std::string good = kFullScene;
  // Mostly JSON punctuation and short values, so an edit tends to break the structure, plus a path
  // separator and a child index that can damage references.
  const std::string pieces[] = {"{", "}", "[", "]", "\"", ",", ":", "0", "-1", "1e999", "null", "true", "/", "#9", ""};
  Load(Node("Current"), "Current");
  int refused = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string text = good;
    // One to three edits per copy, each replacing zero to three characters. The remainder of
    // random() is used rather than a standard distribution, because the generator's output is
    // fixed by the standard while a distribution's is not, and the files would then vary between
    // library implementations.
    for (int cuts = 1 + static_cast<int>(random() % 3); cuts > 0; --cuts) {
      // The size is never zero here: three edits remove at most nine characters from a scene far
      // longer than that.
      const std::size_t at = random() % text.size();
      const std::size_t len = random() % 4;
      text.replace(at, std::min(len, text.size() - at), pieces[random() % std::size(pieces)]);
    }
    e.AddSceneText("Damaged", text);
    // Some edits leave a valid scene, for instance one inside a label. Those copies are only
    // checked: loading one would replace Current, which the assertions in later rounds depend on.
    const bool broken = !e.CheckScene("Damaged").empty();
    refused += broken;
    if (broken) {
      e.LoadScene("Damaged");
      e.Step(kFrame);
      // Prints the damaged text on failure, since the round alone does not show what was edited.
      ASSERT_EQ(e.ActiveSceneName(), "Current") << text;
      ASSERT_EQ(e.Roots().size(), 1u) << text;
    }
  }
  // Keeps the test meaningful: if most copies passed the check, the assertions in the loop would
  // hardly run.
  EXPECT_GT(refused, 1000);
}

TEST_F(SceneFile, ObjectsNestedTooDeepAreRefused) {
  std::string objects;
  // Each object adds two levels of JSON, itself and its children array. Seventy of them inside the
  // scene make 142 levels, below the limit of 256, so the limit of 64 objects is the one that is
  // hit.
  for (int i = 0; i < 70; ++i) objects += R"({"name": "N", "children": [)";
  for (int i = 0; i < 70; ++i) objects += "]}";
  e.AddSceneText("Tall", SceneOf(objects));
  const auto errors = e.CheckScene("Tall");
  ASSERT_EQ(errors.size(), 1u);
  // Compares the bare message, without the file and object path that ToString puts in front.
  EXPECT_EQ(errors[0].message, "objects nest deeper than 64 levels");
}

TEST(ResolvePath, FollowsNamesAndChildIndices) {
  // Builds its objects by hand, without a scene file or the fixture, so paths are tested apart
  // from loading.
  engine::Engine e;
  engine::GameObject& a = e.CreateObject("A");
  engine::GameObject& b = e.CreateObject("B", &a);
  engine::GameObject& c = e.CreateObject("C", &a);
  const std::vector<engine::GameObject*> roots = {&a};
  std::string error;
  EXPECT_EQ(engine::ResolvePath(roots, "/A/B", true, &error), &b);
  // An index counts children from zero, so "#1" is the second child, C; at the top level it counts
  // the roots in the same way.
  EXPECT_EQ(engine::ResolvePath(roots, "/A/#1", true, &error), &c);
  EXPECT_EQ(engine::ResolvePath(roots, "/#0", true, &error), &a);
  // A well-formed index past the last child gives null, the same result as the malformed paths
  // below.
  EXPECT_EQ(engine::ResolvePath(roots, "/A/#2", true, &error), nullptr);
  EXPECT_EQ(engine::ResolvePath(roots, "/A/#x", true, &error), nullptr);
  // All calls share one error string, so each message is checked before the next failing call can
  // change it.
  EXPECT_EQ(error, "path \"/A/#x\": \"#x\" is not a child index");
  EXPECT_EQ(engine::ResolvePath(roots, "A/B", true, &error), nullptr);
  EXPECT_EQ(error, "path \"A/B\" does not start with /");
  EXPECT_EQ(engine::ResolvePath(roots, "/A//B", true, &error), nullptr);
  EXPECT_EQ(error, "path \"/A//B\" has an empty step");
}

TEST_F(SceneFile, AButtonBindingCallsItsMethodWithItsArgument) {
  // The bindings set three different members, so each one leaves its own trace and none can hide
  // that another did not run.
  Load(R"({"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Button", "onClick": [
         {"target": "/A", "method": "Probe.SetAmount", "arg": 2},
         {"target": "/A", "method": "Probe.SetNote", "arg": "clicked"},
         {"target": "/A", "method": "Probe.Tick"}]}]})");
  // The probe is read right after this call with no step in between, so the bindings have to run
  // inside Click.
  Obj("A").Get<engine::Button>()->Click();
  Probe& p = P("A");
  EXPECT_FLOAT_EQ(p.amount, 2);  // an int literal for a float argument
  EXPECT_EQ(p.note, "clicked");
  EXPECT_EQ(p.count, 1);
}

}  // namespace
}  // namespace enginetest
