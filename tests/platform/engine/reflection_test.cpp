// Registration of behaviour types and calls of their methods by name.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// A behaviour whose first base is not Behaviour: its fields sit at an offset from the
// Behaviour part, which is what scene data hands the field codecs.
class Damageable {
 public:
  // The virtual functions matter to the layout: common ABIs keep a polymorphic first base at
  // offset 0, while without them Behaviour could be placed there and the offset under test would
  // vanish.
  virtual ~Damageable() = default;
  virtual void Hit() = 0;
  std::int32_t hits = 0;
};

class Crate : public Damageable, public engine::Behaviour {
  REFLECTED_TYPE(Crate)
 public:
  REFLECTED_FIELD(std::int32_t, health) = 10;
  REFLECTED_FIELD(std::string, label);
  // Overrides the first base and is listed as well, so a call by name starts from the Behaviour
  // part and still has to reach the counter in the Damageable part.
  REFLECTED_METHOD(void, Hit, ()) override { ++hits; }
  REFLECTED_METHOD(bool, Broken, () const) { return health <= 0; }
};

// Registers during static initialisation, so the shared registry knows the type before a test body
// runs.
const auto kCrate = engine::Register<Crate>("Crate");

// Added at run time without a registration of its own.
class Unregistered : public engine::Behaviour {};

TEST(Registration, NamesTheTypeItsFieldsAndItsMethods) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("Probe");
  ASSERT_NE(type, nullptr);
  // Lookup by name and lookup by C++ type must lead to one and the same entry, not to equal
  // copies.
  EXPECT_EQ(type, engine::TypeRegistry::Get().Find(typeid(Probe)));
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& f : type->fields) fields.emplace_back(f.name, f.kind);
  EXPECT_THAT(fields, ElementsAre(std::pair<std::string, std::string>{"note", "string"},
                                  std::pair<std::string, std::string>{"count", "int"},
                                  std::pair<std::string, std::string>{"amount", "float"},
                                  std::pair<std::string, std::string>{"flag", "bool"}));
  struct Expect {
    const char* method;
    engine::ArgKind arg;
  };
  for (const Expect& m : {Expect{"Tick", engine::ArgKind::None}, Expect{"SetCount", engine::ArgKind::Int},
                          Expect{"SetAmount", engine::ArgKind::Float}, Expect{"SetFlag", engine::ArgKind::Bool},
                          Expect{"SetNote", engine::ArgKind::String}, Expect{"WaitSeconds", engine::ArgKind::Float},
                          Expect{"Count", engine::ArgKind::None}}) {
    SCOPED_TRACE(m.method);
    ASSERT_NE(type->Method(m.method), nullptr);
    EXPECT_EQ(type->Method(m.method)->arg, m.arg);
  }
  // An unknown name gives null rather than an exception, so callers have to check before they
  // dereference.
  EXPECT_EQ(type->Method("Nope"), nullptr);
  EXPECT_EQ(engine::TypeRegistry::Get().Find("NoSuchType"), nullptr);
}

// One call by name and its outcome. An empty error means the call was accepted; a message means it
// was refused, and then the state must still be "0/0/0/". As an example, "0/2.5/0/" reads as count
// 0, amount 2.5, flag false and an empty note.
struct CallCase {
  const char* method;
  engine::MethodArg arg;
  std::optional<std::string> error;
  std::string after;  // the probe's state: count/amount/flag/note
};

// Serves TEST_P and the TEST_F cases below alike. Those TEST_F bodies have no parameter, so they
// must not call GetParam.
class MethodCall : public EngineTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(MethodCall, RunsWhenTheArgumentFitsAndIsRefusedWithAMessageOtherwise) {
  const CallCase& c = GetParam();
  Load(Node("A"));
  Probe& p = P("A");
  const engine::MethodInfo* method = p.type().Method(c.method);
  ASSERT_NE(method, nullptr);
  // Compares the whole optional, so a call that should pass fails here on any message, and a
  // refused one on any change of wording.
  EXPECT_EQ(e.Invoke(p, *method, c.arg), c.error);
  std::ostringstream state;
  state << p.count << "/" << p.amount << "/" << p.flag << "/" << p.note;
  EXPECT_EQ(state.str(), c.after);
}

// An int argument is widened for a float parameter (3 becomes amount 3), but a float is not
// narrowed to an int, and an int does not stand in for a bool.
INSTANTIATE_TEST_SUITE_P(
    Calls, MethodCall,
    ::testing::Values(CallCase{"Tick", {}, std::nullopt, "1/0/0/"},
                      CallCase{"SetCount", std::int32_t{5}, std::nullopt, "5/0/0/"},
                      CallCase{"SetAmount", 2.5f, std::nullopt, "0/2.5/0/"},
                      CallCase{"SetAmount", std::int32_t{3}, std::nullopt, "0/3/0/"},  // int literal for a float
                      CallCase{"SetFlag", true, std::nullopt, "0/0/1/"},
                      CallCase{"SetNote", std::string("hi"), std::nullopt, "0/0/0/hi"},
                      CallCase{"SetCount", 2.5f, "Probe.SetCount takes an int, not a float", "0/0/0/"},
                      CallCase{"SetFlag", std::int32_t{1}, "Probe.SetFlag takes a bool, not an int", "0/0/0/"},
                      CallCase{"SetNote", {}, "Probe.SetNote takes a string, not no argument", "0/0/0/"},
                      CallCase{"Tick", std::int32_t{1}, "Probe.Tick takes no argument, not an int", "0/0/0/"}));

TEST_F(MethodCall, AMethodOfAnotherTypeIsRefused) {
  Load(Node("A") + R"(, {"name": "Box", "behaviours": [{"type": "Crate"}]})");
  auto& crate = *Obj("Box").Get<Crate>();
  Probe& probe = P("A");
  // The method belongs to Probe and the target is a Crate, so running it would treat the crate's
  // memory as a probe. The refusal comes back as the message, and the real probe's count stays 0.
  EXPECT_EQ(e.Invoke(crate, *probe.type().Method("Tick"), {}), "Probe.Tick is not a method of Crate");
  EXPECT_EQ(probe.count, 0);
  // A method of a base type fits a derived target.
  engine::GameObject& other = e.CreateObject("Other");
  auto& derived = other.Add<OtherProbe>();
  EXPECT_EQ(e.Invoke(derived, *probe.type().Method("Tick"), {}), std::nullopt);
  EXPECT_EQ(derived.count, 1);
}

TEST_F(MethodCall, AnErrorInsideAMethodIsLogged) {
  journal().On("A", Stage::Tick, [](Probe&) { throw std::runtime_error("jammed"); });
  Load(Node("A"));
  Probe& p = P("A");
  // No message comes back, because the argument fitted and the method did run. What the hook
  // throws stops inside Invoke and ends up in the log instead of reaching the caller.
  EXPECT_EQ(e.Invoke(p, *p.type().Method("Tick"), {}), std::nullopt);
  EXPECT_THAT(e.LogLines(), ElementsAre("Error in Probe.Tick: jammed"));
}

TEST_F(MethodCall, FieldsAndMethodsReachTheRightMembersOfATypeWithAnotherFirstBase) {
  // A health of 0 differs from the default 10, so a value written at the wrong offset shows up,
  // either in health itself or in the hits counter that has to stay 0.
  Load(R"({"name": "Box", "behaviours": [{"type": "Crate", "health": 0, "label": "ammo"}]})");
  auto* crate = Obj("Box").Get<Crate>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->health, 0);
  EXPECT_EQ(crate->label, "ammo");
  EXPECT_EQ(crate->hits, 0);
  EXPECT_EQ(e.Invoke(*crate, *crate->type().Method("Hit"), {}), std::nullopt);
  EXPECT_EQ(crate->hits, 1);
  // The cast is needed: write takes an untyped pointer and counts from the Behaviour part. A plain
  // Crate pointer would convert to the address of the Damageable part, and the codec would read
  // the wrong memory.
  EXPECT_EQ(crate->type().Field("label")->write(static_cast<engine::Behaviour*>(crate)), "ammo");
}

TEST_F(MethodCall, ABehaviourAddedWithoutARegistrationStillHasAType) {
  engine::GameObject& o = e.CreateObject("O");
  auto& added = o.Add<Unregistered>();
  EXPECT_FALSE(added.type().name.empty());
  engine::GameObject& copy = e.Instantiate(o, nullptr);  // used to follow a null type
  EXPECT_NE(copy.Get<Unregistered>(), nullptr);
  // Starting a sequence by a name the type does not list reports false instead of throwing.
  EXPECT_FALSE(added.StartSequence("Anything"));
}


// Another type that wants a name already taken.
class Impostor : public engine::Behaviour {};

// Runs a registration and returns the text of its duplicate-name error. Another kind of exception
// passes through and fails the test; a registration that succeeds gives "no failure", which
// contains none of the parts the callers search for.
std::string DuplicateMessage(const std::function<void()>& registration) {
  try {
    registration();
  } catch (const engine::DuplicateTypeName& e) {
    return e.what();
  }
  return "no failure";
}

TEST(Registration, ASecondTypeUnderATakenNameFailsNamingBothTypesAndPlaces) {
  // A registry of its own keeps "Box" out of the shared one.
  engine::TypeRegistry registry;
  // Holds the number of the next line, which the error message has to quote. Nothing may be put
  // between this line and the Add it describes; the same goes for `second` below.
  const int first = __LINE__ + 1;
  engine::TypeInfo& crate = registry.Add("Box", typeid(Crate));
  // This repeat comes from a different line, yet the message below still has to quote `first`, so
  // registering again does not move the recorded place.
  EXPECT_EQ(&registry.Add("Box", typeid(Crate)), &crate) << "the same type again is the same entry";

  const int second = __LINE__ + 1;
  const std::string message = DuplicateMessage([&] { registry.Add("Box", typeid(Impostor)); });
  // Just the file name is searched for, since the directory part of __FILE__ depends on how the
  // build passes the path.
  const std::string file = std::filesystem::path(__FILE__).filename().string();
  for (const std::string& part : {std::string("\"Box\" is registered twice"), std::string("enginetest::(anonymous namespace)::Crate"),
                                  std::string("enginetest::(anonymous namespace)::Impostor"),
                                  file + ":" + std::to_string(first), file + ":" + std::to_string(second)})
    EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
  EXPECT_EQ(registry.Find("Box"), &crate) << "the first registration stands";
  EXPECT_EQ(registry.Find(typeid(Impostor)), nullptr);
}

TEST(Registration, TheSharedRegistryRefusesATakenNameAndKnowsWhereEachTypeWasRegistered) {
  // Uses the shared registry, where kCrate already holds the name. A refusal that replaced the
  // entry would break other tests, hence the lookups at the end.
  const std::string message = DuplicateMessage([] { engine::Register<Impostor>("Crate"); });
  EXPECT_NE(message.find("reflection_test.cpp:"), std::string::npos) << message;
  EXPECT_NE(message.find("Impostor"), std::string::npos) << message;
  ASSERT_NE(engine::TypeRegistry::Get().Find("Crate"), nullptr);
  EXPECT_EQ(engine::TypeRegistry::Get().Find("Crate"), engine::TypeRegistry::Get().Find(typeid(Crate)));
}

// Members named where they are declared: a listed name may differ from the member's, an
// overload is picked by its parameter list, and a type lists only what it declares itself.
class Gauge : public engine::Behaviour {
  REFLECTED_TYPE(Gauge)
 public:
  REFLECTED_FIELD(float, level) = 0.5f;
  // Declared without a macro, so it must not appear in the field list.
  std::int32_t unlisted = 7;
  REFLECTED_FIELD_AS("max", float, maximum) = 1;
  REFLECTED_METHOD(void, Fill, ()) { level = maximum; }
  // Not listed, and it doubles its value, so picking the wrong overload is visible: "0.75" here
  // would give 1.5.
  void SetLevel(const std::string& text) { level = std::stof(text) * 2; }
  REFLECTED_METHOD_AS("Set", void, SetLevel, (float value)) { level = value; }
  REFLECTED_METHOD(bool, Full, () const) { return level >= maximum; }
};
class TwinGauge : public Gauge {
  REFLECTED_TYPE(TwinGauge)
 public:
  REFLECTED_FIELD(std::int32_t, twins) = 2;
};
// Has no REFLECTED_TYPE and declares nothing, so its own lists stay empty even though it inherits
// Gauge's members.
class PlainGauge : public Gauge {};

struct Reading {
  REFLECTED_TYPE(Reading)
  REFLECTED_FIELD(std::int32_t, at) = 3;
  REFLECTED_FIELD_AS("v", float, value) = 0.25f;
};

const auto kGauge = engine::Register<Gauge>("ReflectedGauge");
const auto kTwinGauge = engine::Register<TwinGauge>("ReflectedTwinGauge");
const auto kPlainGauge = engine::Register<PlainGauge>("ReflectedPlainGauge");
const auto kReading = engine::RegisterRecord<Reading>("ReflectedReading");

// Renders each field as name=JSON. The owner is untyped, so for a behaviour it has to be the
// Behaviour pointer, and for a record the address of the record itself.
std::vector<std::string> FieldsWithDefaults(const std::vector<engine::FieldInfo>& fields, const void* owner) {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.name + "=" + f.write(owner).dump());
  return out;
}

TEST(Registration, ListsTheMembersEachTypeDeclaresInTheirOrderUnderTheirListedNames) {
  struct Case {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> methods;
  };
  for (const Case& c : {Case{"ReflectedGauge", {"level=0.5", "max=1.0"}, {"Fill", "Set", "Full"}},
                        Case{"ReflectedTwinGauge", {"twins=2"}, {}}, Case{"ReflectedPlainGauge", {}, {}}}) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(c.type);
    ASSERT_NE(type, nullptr);
    // A fresh object, so the values compared are the members' initialisers; maximum, set from the
    // int 1, is written as the float 1.0.
    const std::unique_ptr<engine::Behaviour> made = type->create();
    EXPECT_EQ(FieldsWithDefaults(type->fields, made.get()), c.fields);
    std::vector<std::string> methods;
    for (const auto& m : type->methods) methods.push_back(m.name);
    EXPECT_EQ(methods, c.methods);
  }
  Reading reading;
  EXPECT_EQ(FieldsWithDefaults(engine::RecordFields<Reading>::List(), &reading),
            (std::vector<std::string>{"at=3", "v=0.25"}));
}

TEST(Registration, AListedOverloadIsTheOneCalledByName) {
  const engine::TypeInfo& type = engine::TypeOf<Gauge>();
  // Lives on the stack without an engine or object, which is enough because invoke is called on it
  // directly.
  Gauge gauge;
  ASSERT_NE(type.Method("Set"), nullptr);
  EXPECT_EQ(type.Method("Set")->arg, engine::ArgKind::Float);
  type.Method("Set")->invoke(gauge, 0.75f);
  EXPECT_EQ(gauge.level, 0.75f);
  // Members listed under another name are not found under their C++ name.
  EXPECT_EQ(type.Method("SetLevel"), nullptr);
  EXPECT_EQ(type.Field("maximum"), nullptr);
  // Raises the level from 0.75 to the maximum of 1, which makes Full true.
  type.Method("Fill")->invoke(gauge, {});
  EXPECT_TRUE(gauge.Full());
}

}  // namespace
}  // namespace enginetest
