// Copies of template objects: references inside the copied tree follow the copy, references
// outside keep their targets, and listeners added in code stay with the original.
#include <gmock/gmock.h>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/widgets.h"

namespace enginetest {
namespace {

// Carries object handles, typed behaviour references and a list of handles, so one copy exercises
// each kind of reference with targets inside and outside the tree.
class Linker : public engine::Behaviour {
  REFLECTED_TYPE(Linker)
 public:
  REFLECTED_FIELD(engine::ObjectHandle, inside);
  REFLECTED_FIELD(engine::ObjectHandle, outside);
  // The first argument is the key used in scene text, which here differs from the member's name.
  REFLECTED_FIELD_AS("insideProbe", engine::Ref<Probe>, inside_probe);
  REFLECTED_FIELD_AS("outsideProbe", engine::Ref<Probe>, outside_probe);
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, mixed);
};
const auto kLinker = engine::Register<Linker>("Linker");

// Holds a resource that cannot be copied.
class Unique : public engine::Behaviour {
 public:
  // A unique_ptr member removes the implicit copy constructor, which is what makes this behaviour
  // impossible to copy.
  std::unique_ptr<int> value = std::make_unique<int>(1);
};
const auto kUnique = engine::Register<Unique>("Unique");

// Provides a template row kept under an inactive parent, and an active Menu outside it. Row refers
// to itself, to its child Label and to Menu, and its button has one binding inside the tree and
// one outside.
class Copies : public EngineTest {
 protected:
  void SetUp() override {
    Load(R"({"name": "Templates", "active": false, "children": [
             {"name": "Row", "behaviours": [
                {"type": "Linker", "inside": "/Templates/Row/Label", "outside": "/Menu",
                 "insideProbe": "/Templates/Row/Label", "outsideProbe": "/Menu",
                 "mixed": ["/Templates/Row", "/Menu", "/Templates/Row/Label"]},
                {"type": "Button", "onClick": [{"target": "/Templates/Row/Label", "method": "Probe.Tick"},
                                               {"target": "/Menu", "method": "Probe.Tick"}]}],
              "children": [{"name": "Label", "behaviours": [{"type": "Probe"}]}]}]},
           {"name": "Menu", "behaviours": [{"type": "Probe"}]})");
    // Reached through the roots because Find skips objects below an inactive parent.
    templ = e.Roots()[0]->Child(0);
    menu = &Obj("Menu");
  }
  engine::GameObject* templ = nullptr;
  engine::GameObject* menu = nullptr;
};

TEST_F(Copies, ReferencesInsideTheCopyPointAtTheCopiesAndOutsideOnesStay) {
  engine::GameObject& copy = e.Instantiate(*templ, menu);
  engine::GameObject* label = copy.FindChild("Label");
  ASSERT_NE(label, nullptr);
  // The copy must have a Label of its own; sharing the template's would make the checks below
  // meaningless.
  ASSERT_NE(label, templ->FindChild("Label"));
  auto& l = *copy.Get<Linker>();
  EXPECT_EQ(l.inside.get(), label);
  EXPECT_EQ(l.outside.get(), menu);
  EXPECT_EQ(l.inside_probe.get(), label->Get<Probe>());
  EXPECT_EQ(l.outside_probe.get(), menu->Get<Probe>());
  // Each entry is decided separately and the order is kept: Row becomes the copy itself, Menu
  // stays, and Label becomes the copied label.
  EXPECT_THAT(l.mixed, ::testing::ElementsAre(copy.handle(), menu->handle(), label->handle()));
  // the template itself is untouched
  auto& t = *templ->Get<Linker>();
  // Copying must not redirect the template's own references, or the next copy would point into
  // this one.
  EXPECT_EQ(t.inside.get(), templ->FindChild("Label"));
  EXPECT_EQ(t.inside_probe.get(), templ->FindChild("Label")->Get<Probe>());
}

TEST_F(Copies, ClickBindingsAreCopiedAndRetargetedButCodeListenersAreNot) {
  int template_clicks = 0;
  engine::Button& template_button = *templ->Get<engine::Button>();
  // Added to the template before copying, so a count of 0 after the click shows that the listener
  // did not travel with the copy.
  template_button.AddListener([&] { ++template_clicks; });
  engine::GameObject& copy = e.Instantiate(*templ, menu);
  // One click runs both copied bindings: the copy's Label and the shared Menu each count 1, while
  // the template's Label stays at 0.
  copy.Get<engine::Button>()->Click();
  EXPECT_EQ(template_clicks, 0);
  EXPECT_EQ(copy.FindChild("Label")->Get<Probe>()->count, 1);
  EXPECT_EQ(templ->FindChild("Label")->Get<Probe>()->count, 0);
  EXPECT_EQ(menu->Get<Probe>()->count, 1);
}

TEST_F(Copies, ACopyIsNamedLikeItsTemplateAndGoesUnderTheGivenParent) {
  engine::GameObject& copy = e.Instantiate(*templ, menu);
  EXPECT_EQ(copy.name(), "Row");
  EXPECT_EQ(copy.parent(), menu);
  EXPECT_EQ(menu->ChildCount(), 1u);
  // The template is inactive only through its parent, so the copy becomes active as soon as it
  // hangs under the active Menu.
  EXPECT_TRUE(copy.activeInHierarchy());
  // Renaming takes effect for lookups at once, so rows made from one template can be told apart by
  // name.
  copy.SetName("0");
  EXPECT_EQ(menu->FindChild("0"), &copy);
}

TEST_F(Copies, ABehaviourThatCannotBeCopiedIsLeftOutWithALogLine) {
  engine::GameObject& original = e.CreateObject("Holder");
  original.Add<Unique>();
  original.Add<Probe>();
  // A null parent is allowed. The probe is copied although the behaviour before it had to be left
  // out.
  engine::GameObject& copy = e.Instantiate(original, nullptr);
  EXPECT_EQ(copy.Get<Unique>(), nullptr);
  EXPECT_NE(copy.Get<Probe>(), nullptr);
  EXPECT_THAT(e.LogLines(), ::testing::ElementsAre("Unique on /Holder cannot be copied; the copy goes without it"));
}

TEST_F(Copies, AFlaggedChildIsNotCopied) {
  // There is no step after this, so Label is only flagged and still hangs under the template when
  // the copy is made.
  e.Destroy(*templ->FindChild("Label"));
  engine::GameObject& copy = e.Instantiate(*templ, menu);
  EXPECT_EQ(copy.ChildCount(), 0u);
  // With no copied Label to follow, the reference keeps its old target, and a handle to a flagged
  // object reads empty.
  EXPECT_FALSE(copy.Get<Linker>()->inside);  // pointed at the flagged original
}

}  // namespace
}  // namespace enginetest
