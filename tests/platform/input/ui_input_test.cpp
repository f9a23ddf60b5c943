// The player's pointer and back key on small widget scenes.
#include "platform/input/ui_input.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_scene.h"

namespace render_test {
namespace {

// Leaves out interactable, and the tests below click such buttons, so a button is interactable
// unless the scene says otherwise.
const std::string kButton = R"({"type": "Button"})";

// Feeds UiInput directly, with no key bindings or level state between, and records the name of
// each button clicked. The scene is declared before input, which works on its engine.
class UiInputTest : public ::testing::Test {
 protected:
  // Two overlapping buttons, the second on top; a label inside the first; a cover image over
  // a third button; a hidden button; a button that is not interactable.
  UiInputTest() {
    // Under spans x 0 to 200 and Over 150 to 250, so x 175 lies on both and x 50 on Under alone.
    // The other boxes stand apart, so each click point below tries a single case.
    scene.Load(Obj("Under", Box(0, 0, 200, 100) + "," + ImageOf("") + "," + kButton,
                   Obj("Label", TextOf("Under", 20, "MiddleCenter", {}))) +
               "," + Obj("Over", Box(150, 0, 100, 100) + "," + ImageOf("") + "," + kButton) + "," +
               Obj("Blocked", Box(400, 0, 100, 100) + "," + ImageOf("") + "," + kButton) + "," +
               Obj("Cover", Box(400, 0, 100, 100) + "," + ImageOf("")) + "," +
               Obj("Hidden", Box(600, 0, 100, 100) + "," + ImageOf("") + "," + kButton, "", false) + "," +
               Obj("Off", Box(800, 0, 100, 100) + R"(, {"type": "Button", "interactable": false})"));
    // Find skips inactive objects; the hidden one is the fifth root.
    for (engine::GameObject* root : scene.engine().Roots())
      if (auto* button = root->Get<engine::Button>())
        button->AddListener([this, name = root->name()] { clicks.push_back(name); });
  }
  void Click(engine::Vec2 at) {
    input.Move(at);
    input.Press(at);
    input.Release(at);
  }
  UiScene scene;
  input::UiInput input{scene.engine()};
  std::vector<std::string> clicks;
};

TEST_F(UiInputTest, AClickGoesToTheTopmostButtonAndSelectsIt) {
  Click({175, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
  ASSERT_NE(scene.engine().SelectedObject(), nullptr);
  EXPECT_EQ(scene.engine().SelectedObject()->name(), "Over");
  Click({50, 50});  // on the label: the button it belongs to
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

// The points are, in order, the middle of Blocked under its cover, of Hidden and of Off, then a
// spot outside every box. None may click, and none may select an object either.
TEST_F(UiInputTest, NothingClicksUnderACoverWhenHiddenNotInteractableOrOutside) {
  Click({450, 50});
  Click({650, 50});
  Click({850, 50});
  Click({1000, 500});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(scene.engine().SelectedObject(), nullptr);
}

// Press and release are sent apart here so that the pointer can change buttons between them.
// Neither the button it left nor the one it arrived on is clicked.
TEST_F(UiInputTest, AClickNeedsTheReleaseOverTheButtonItWentDownOn) {
  input.Press({50, 50});
  EXPECT_EQ(input.Feedback().pressed, scene.engine().Find("Under")->handle());
  input.Release({175, 50});
  EXPECT_TRUE(clicks.empty());
  // Releasing elsewhere still clears the pressed button, so its feedback does not stay on after a
  // cancelled click.
  EXPECT_TRUE(input.Feedback().pressed.IsNull());
  input.Move({175, 50});
  EXPECT_EQ(input.Feedback().hovered, scene.engine().Find("Over")->handle());
}

TEST_F(UiInputTest, TheBackKeyIsTheEnginesBackKey) {
  input.Back();
  scene.engine().Step(1.0 / 60);
  EXPECT_TRUE(scene.engine().BackKeyDown());
  // The back key is down for one frame only, so a second Step without another Back has to clear
  // it.
  scene.engine().Step(1.0 / 60);
  EXPECT_FALSE(scene.engine().BackKeyDown());
}

// The value follows the pointer's x along the 400 wide track that starts at 100. At x 200 it is
// 100 / 400 of the range 0 to 10, so 2.5, and at x 460 it is 360 / 400, so 9. The knob's own width
// does not shorten the track.
TEST(SliderInput, TheSliderFollowsThePointerWhileHeld) {
  UiScene scene;
  scene.Load(Obj("Volume",
                 Box(100, 100, 400, 40) + R"(, {"type": "Slider", "value": 2, "minValue": 0, "maxValue": 10})",
                 Obj("Knob", R"({"type": "UiRect", "size": [30, 30]},)" + ImageOf(""))));
  auto* slider = scene.engine().Find("Volume")->Get<engine::Slider>();
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  input::UiInput input(scene.engine());
  input.Press({200, 120});
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  input.Move({460, 300});  // off the slider, still held
  EXPECT_FLOAT_EQ(slider->value, 9.0f);
  // The pointer is 400 past the right end, and the value stops at maxValue.
  input.Move({900, 120});
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  input.Release({900, 120});
  input.Move({100, 120});
  EXPECT_FLOAT_EQ(slider->value, 10.0f) << "let go";
  // The release at the same x and the move after it add no entries. Listeners hear only the three
  // changes made while the slider was held.
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 9.0f, 10.0f}));
  input.Press({120, 120});  // anywhere on the track
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
}

// Puts one game button over the whole canvas, so any click that leaks past an ad raises
// game_clicks. The ad service is provided before the tests show an ad, and its clock moves only by
// Advance.
class AdInputTest : public ::testing::Test {
 protected:
  AdInputTest() {
    scene.engine().services().Provide(&ads);
    ads.Initialize();
    scene.Load(Obj("Play", Box(0, 0, 1280, 720) + "," + ImageOf("") + "," + kButton));
    scene.engine().Find("Play")->Get<engine::Button>()->AddListener([this] { ++game_clicks; });
  }
  // Clicks the middle of the place where an ad button is drawn, whether or not it is on show yet.
  // That is how the tests try a button too early or too late.
  void ClickButton(render::AdButton button) {
    const auto r = render::AdButtonRect(button);
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    input.Press(at);
    input.Release(at);
  }
  UiScene scene;
  std::unique_ptr<prefs::PrefStore> store = prefs::PrefStore::InMemory();
  ads::AdMediation ads{*store, nullptr};
  input::UiInput input{scene.engine()};
  int game_clicks = 0;
};

TEST_F(AdInputTest, AnInterstitialTakesThePointerAndClosesFromItsButtonOnceShown) {
  int closed = 0;
  ads.ShowInterstitial([&] { ++closed; });
  ClickButton(render::AdButton::CloseInterstitial);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::Interstitial) << "no close button before 3 s";
  input.Back();
  scene.engine().Step(1.0 / 60);
  EXPECT_FALSE(scene.engine().BackKeyDown()) << "the back key does not reach the game under an ad";
  ads.Advance(3.0);
  ClickButton(render::AdButton::CloseInterstitial);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::None);
  // The ad is already off the screen here, but its callback is checked only after Pump.
  ads.Pump();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game_clicks, 0);
}

// The first video is skipped at once and reports false. The second refuses its close button until
// 5 s have passed, then refuses the skip button, and reports true when closed. The results are
// compared in that order.
TEST_F(AdInputTest, ARewardedVideoSkippedIsNotCompletedAndClosedAtTheEndIs) {
  std::vector<bool> results;
  ads.ShowRewardedVideo([&](bool done) { results.push_back(done); });
  ClickButton(render::AdButton::SkipVideo);
  ads.Pump();
  ads.ShowRewardedVideo([&](bool done) { results.push_back(done); });
  ClickButton(render::AdButton::CloseVideo);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::Rewarded) << "no close during the countdown";
  ads.Advance(5.0);
  ClickButton(render::AdButton::SkipVideo);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::Rewarded) << "no skip after it";
  ClickButton(render::AdButton::CloseVideo);
  ads.Pump();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_EQ(game_clicks, 0);
}

}  // namespace
}  // namespace render_test
