// Text, image, button and slider widgets and the currently selected object.
#include <gmock/gmock.h>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/widgets.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Play and Volume each carry a Probe beside their widget, and their scene bindings call it. Its
// count and amount therefore show whether a binding ran, apart from listeners added in code.
class Widgets : public EngineTest {
 protected:
  void SetUp() override {
    Load(R"({"name": "Canvas", "children": [
      {"name": "Title", "behaviours": [{"type": "Text", "text": "Strikeline", "fontSize": 30, "alignment": "UpperLeft",
                                        "color": [1, 2, 3]}]},
      {"name": "Bar", "behaviours": [{"type": "Image", "sprite": "health", "color": [255, 0, 0, 128],
                                      "fillMethod": "Horizontal", "fillAmount": 0.5}]},
      {"name": "Play", "behaviours": [{"type": "Probe"}, {"type": "Button", "onClick": [
          {"target": "/Canvas/Play", "method": "Probe.Tick"}]}]},
      {"name": "Volume", "behaviours": [{"type": "Probe"}, {"type": "Slider", "value": 0.5, "onValueChanged": [
          {"target": "/Canvas/Volume", "method": "Probe.SetAmount"}]}]}]})");
    play = Obj("Play").Get<engine::Button>();
    slider = Obj("Volume").Get<engine::Slider>();
  }
  // Both point at components of the loaded scene and own nothing. Once a test destroys the object,
  // its pointer must not be used again.
  engine::Button* play = nullptr;
  engine::Slider* slider = nullptr;
};

TEST_F(Widgets, TextAndImageCarryTheirSceneValues) {
  auto& text = *Obj("Title").Get<engine::Text>();
  EXPECT_EQ(text.text, "Strikeline");
  EXPECT_EQ(text.fontSize, 30);
  EXPECT_EQ(text.alignment, engine::TextAlignment::UpperLeft);
  EXPECT_EQ(text.color, (engine::Color{1, 2, 3, 255}));  // alpha defaults to opaque
  auto& image = *Obj("Bar").Get<engine::Image>();
  EXPECT_EQ(image.sprite.name, "health");
  EXPECT_EQ(image.color, (engine::Color{255, 0, 0, 128}));
  EXPECT_EQ(image.fillMethod, engine::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);
  // SetFillAmount clamps to 0 .. 1, so -0.5 becomes 0 and 1.5 becomes 1. The first element spells
  // out std::pair because the list's type is deduced from it.
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}}) {
    image.SetFillAmount(in);
    EXPECT_FLOAT_EQ(image.fillAmount, out);
  }
}

// The first listener records what it finds: "Play" shows that the selection was already made, and
// the count of 1 that the scene binding had already run.
TEST_F(Widgets, AClickSelectsTheButtonThenRunsBindingsThenListenersInOrder) {
  std::vector<std::string> calls;
  play->AddListener([&] {
    calls.push_back(std::string("first:") + (e.SelectedObject() ? e.SelectedObject()->name() : "none") + ":" +
                    std::to_string(P("Play").count));
  });
  play->AddListener([&] { calls.push_back("second"); });
  EXPECT_EQ(e.SelectedObject(), nullptr);
  play->Click();
  EXPECT_THAT(calls, ElementsAre("first:Play:1", "second"));
  EXPECT_EQ(e.SelectedObject(), &Obj("Play"));
  // This drops only the listeners added in code. The binding from the scene stays, so the second
  // click raises the count to 2 while calls keeps its two entries.
  play->RemoveAllListeners();
  play->Click();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(P("Play").count, 2);
}

// Click() is what a scene binding or the driver's call does: it runs whatever the flags say.
// The player's checks (active, interactable) are the tapping side's: input and the driver's click.
TEST_F(Widgets, ClickRunsTheListenersWhateverTheInteractableFlag) {
  int clicks = 0;
  play->AddListener([&] { ++clicks; });
  play->interactable = false;
  play->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(e.SelectedObject(), &Obj("Play"));
}

// A click runs just the listeners present when it began. The second click runs the one added by
// the first and adds another, which again has to wait, so later is 1 and not 2.
TEST_F(Widgets, AListenerThatAddsListenersDoesNotRunThemInTheSameClick) {
  int later = 0;
  play->AddListener([&] { play->AddListener([&] { ++later; }); });
  play->Click();
  EXPECT_EQ(later, 0);
  play->Click();
  EXPECT_EQ(later, 1);
}

TEST_F(Widgets, ASliderFiresOnlyWhenItsValueChanges) {
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(0.5f);  // unchanged
  slider->SetValue(0.75f);
  slider->SetValue(0.75f);
  slider->SetValue(3);     // clamped to 1
  slider->SetValue(2);     // still 1
  // Stores the value without telling anyone, so the SetValue after it sees no change and stays
  // silent too. That is why the Probe's amount remains at 1 while the slider reads 0.25.
  slider->SetValueWithoutNotify(0.25f);
  slider->SetValue(0.25f);
  EXPECT_THAT(heard, ElementsAre(0.75f, 1.0f));
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(P("Volume").amount, 1.0f);  // the binding got the new value
}

// The selection does not keep a destroyed object reachable: it reads as null without having been
// cleared, and another object can be selected afterwards.
TEST_F(Widgets, TheSelectedObjectReadsEmptyOnceDestroyed) {
  play->Click();
  ASSERT_NE(e.SelectedObject(), nullptr);
  e.Destroy(Obj("Play"));
  EXPECT_EQ(e.SelectedObject(), nullptr);
  e.SetSelectedObject(&Obj("Title"));
  EXPECT_EQ(e.SelectedObject()->name(), "Title");
  e.SetSelectedObject(nullptr);
  EXPECT_EQ(e.SelectedObject(), nullptr);
}

TEST_F(Widgets, ABindingWhoseTargetIsGoneWritesALogLine) {
  engine::GameObject& extra = e.CreateObject("Extra");
  extra.Add<Probe>();
  auto& button = extra.Add<engine::Button>();
  // A binding built by hand needs what loading a scene would fill in: the target's handle, the
  // method's full name, which the log line quotes, and the type with its resolved method.
  engine::Binding binding;
  binding.target = extra.handle();
  binding.method = "Probe.Tick";
  binding.type = engine::TypeRegistry::Get().Find("Probe");
  binding.resolved = binding.type->Method("Tick");
  button.onClick.push_back(binding);
  button.Click();
  EXPECT_EQ(extra.Get<Probe>()->count, 1);
  // Only the target changes, and Title still exists. Without a Probe on it there is nothing to
  // call, and this is reported like a destroyed target. The click goes on without an error.
  button.onClick[0].target = Obj("Title").handle();  // no probe there
  button.Click();
  EXPECT_THAT(e.LogLines(), ElementsAre("The target of Probe.Tick is gone"));
}

}  // namespace
}  // namespace enginetest
