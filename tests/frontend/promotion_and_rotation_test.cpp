// The cross-promotion, the screens that pick a new promoted game, and the spinning decorations.
#include <cmath>

#include "frontend/rotate_this.h"
#include "menu_scene_fixture.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

class PromotionTest : public MenuSceneTest {
 protected:
  // The sprite name tells which promoted game a screen shows, as the two games in the scene have
  // different sprites.
  std::string Icon(const char* screen) const {
    return At(std::string("/Canvas/") + screen + "/HotIcon")->Get<engine::Image>()->sprite.name;
  }
  // The default of -1 lies outside the list, so a missing pick fails the range checks.
  int Stored() const { return prefs().GetInt(StaticKey::HotGameAdNo, -1); }
};

TEST_F(PromotionTest, TheStartReplacesAnEarlierPickAndBothIconsShowIt) {
  // 57 can't be a pick from two games, so a leftover value is told apart from a new one. The pick
  // itself may be either game, which is why the expected sprite is worked out from what was
  // stored.
  prefs().SetInt(StaticKey::HotGameAdNo, 57);
  Start();
  ASSERT_GE(Stored(), 0);
  ASSERT_LT(Stored(), 2);
  const std::string expected = Stored() == 0 ? "promo/alpha" : "promo/beta";
  EXPECT_EQ(Icon("MenuScreen"), expected);
  EXPECT_EQ(Icon("ExitScreen"), expected);
}

TEST_F(PromotionTest, BothIconsOpenTheStoredGamesLinkAndOnlyWebLinksOpen) {
  Start();
  // Overwrites the pick made at the start, so the link to expect is known.
  prefs().SetInt(StaticKey::HotGameAdNo, 0);
  Click("/Canvas/MenuScreen/HotIcon");
  menu().GoToExitScreen();
  prefs().SetInt(StaticKey::HotGameAdNo, 0);  // showing the exit screen picked again
  Click("/Canvas/ExitScreen/HotIcon");
  EXPECT_EQ(e.OpenedUrls(), (std::vector<std::string>{"https://games.example/alpha", "https://games.example/alpha"}));
  EXPECT_EQ(CountEvent("Hot_Game_Link_Clicked"), 2u);

  prefs().SetInt(StaticKey::HotGameAdNo, 1);  // a "javascript:" link in content
  promotion().GoToHotGameLink();
  prefs().SetInt(StaticKey::HotGameAdNo, 9);  // a pick from larger content
  promotion().GoToHotGameLink();
  // Still two: neither the refused link nor the index past the end opened a page.
  EXPECT_EQ(e.OpenedUrls().size(), 2u);
  EXPECT_EQ(CountLogContaining("only http and https links are opened"), 1u);
  EXPECT_EQ(CountLog("hotGames has no entry 9 (2 entries)"), 1u);
}

TEST_F(PromotionTest, ShowingAScreenWithOnShowScreenPicksAgainAndHidingItDoesNot) {
  Start();
  // 57 serves as a marker here: it is gone after a new pick and still there when none was made.
  prefs().SetInt(StaticKey::HotGameAdNo, 57);
  menu().GoToExitScreen();
  EXPECT_GE(Stored(), 0);
  EXPECT_LT(Stored(), 2);
  prefs().SetInt(StaticKey::HotGameAdNo, 57);
  menu()._No_ExitGame();
  EXPECT_EQ(Stored(), 57);
  // Twice in a row: two picks, which may be the same game.
  menu().GoToExitScreen();
  // Comparing two picks with each other would fail whenever they match, so the marker is set again
  // and only its replacement is checked.
  prefs().SetInt(StaticKey::HotGameAdNo, 57);
  menu().GoToMenuScreen();
  menu().GoToExitScreen();
  EXPECT_NE(Stored(), 57);
}

TEST_F(PromotionTest, ASingleGameIsAlwaysPickedAndAnEmptyListPicksNothing) {
  Start();
  // The list is changed on the live object, and each update has to go by its current size. Several
  // rounds are run because one correct pick could be luck.
  promotion().hotGames.resize(1);
  for (int i = 0; i < 5; ++i) {
    promotion().UpdateHotGame();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Icon("MenuScreen"), "promo/alpha");
  }
  promotion().hotGames.clear();
  // With nothing to choose from, the stored 4 has to survive and one log line is written.
  prefs().SetInt(StaticKey::HotGameAdNo, 4);
  promotion().UpdateHotGame();
  EXPECT_EQ(Stored(), 4);
  EXPECT_EQ(CountLog("HotGames has no promoted games"), 1u);
}

// These tests need only a bare engine, with no menu scene or profile behind it.
class RotateThisTest : public ::testing::Test {
 protected:
  RotateThis& Spinner(engine::Vec3 angles, float speed, engine::Vec3 start = {}) {
    engine::GameObject& object = e.CreateObject("Spinner");
    object.transform().rotation = start;
    auto& spin = object.Add<RotateThis>();
    spin.Angles = angles;
    spin.SpeedOfRotation = speed;
    return spin;
  }
  // Turns a vector by the object's rotation. Comparing vectors avoids comparing Euler angles,
  // where different triples can describe the same orientation.
  static engine::Vec3 Turned(const RotateThis& spin, engine::Vec3 v) {
    return engine::Quat::FromEuler(spin.object().transform().rotation).Rotate(v);
  }
  // The tolerance absorbs the float error that adds up over many small turns.
  static void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
  }
  engine::Engine e;
};

TEST_F(RotateThisTest, TheRateIsAnglesTimesSpeedPerSecondWhateverTheFrameRate) {
  struct Case {
    engine::Vec3 angles;
    float speed;
    int frames;
    double dt;
    engine::Vec3 from, to;  // a vector before and after one second
  };
  // Every row covers one second of clock. The first two turn 90 * 2 = 180 degrees about y, in 60
  // small steps or 4 large ones, and must end alike; the third turns 1 * 10 = 10 degrees about z.
  const Case cases[] = {
      {{0, 90, 0}, 2, 60, 1.0 / 60, {0, 0, 1}, {0, 0, -1}},
      {{0, 90, 0}, 2, 4, 0.25, {0, 0, 1}, {0, 0, -1}},
      {{0, 0, 1}, 10, 10, 0.1, {1, 0, 0}, {std::cos(10 * 3.14159265f / 180), std::sin(10 * 3.14159265f / 180), 0}},
      {{90, 0, 0}, 1, 30, 1.0 / 30, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    RotateThis& spin = Spinner(c.angles, c.speed);
    for (int i = 0; i < c.frames; ++i) e.Step(c.dt);
    ExpectNear(Turned(spin, c.from), c.to);
    e.Destroy(spin.object());
    // A step of zero length runs the engine once after the removal without adding turning time,
    // before the next case makes its own spinner.
    e.Step(0);
  }
}

TEST_F(RotateThisTest, DefaultAnglesLeaveTheObjectUnturned) {
  engine::GameObject& object = e.CreateObject("Still");
  object.transform().rotation = {10, 20, 30};
  auto& spin = object.Add<RotateThis>();
  // The default speed isn't zero, so it is the default angles that keep the object still.
  EXPECT_EQ(spin.SpeedOfRotation, 10.0f);
  for (int i = 0; i < 30; ++i) e.Step(0.1);
  EXPECT_EQ(object.transform().rotation, (engine::Vec3{10, 20, 30}));
}

TEST_F(RotateThisTest, ItTurnsAboutItsOwnAxes) {
  // Tipped 90 degrees about x, a turn about its own z moves its x axis onto the world's z.
  RotateThis& spin = Spinner({0, 0, 90}, 1, {90, 0, 0});
  for (int i = 0; i < 10; ++i) e.Step(0.1);
  // A turn about the world's z would instead carry the x axis to {0, 1, 0}, so this result tells
  // the two kinds of turning apart.
  ExpectNear(Turned(spin, {1, 0, 0}), {0, 0, 1});
}

TEST_F(RotateThisTest, AFrozenClockStopsItAndItResumesWhereItStopped) {
  RotateThis& spin = Spinner({0, 90, 0}, 1);
  // Half a second at 90 degrees per second gives 45 degrees. The 5 seconds at time scale 0 add
  // nothing, and the last 1.5 seconds add 135. Had the frozen time been made up afterwards, the
  // total would not be 180.
  for (int i = 0; i < 5; ++i) e.Step(0.1);
  const engine::Vec3 stopped = spin.object().transform().rotation;
  e.SetTimeScale(0);
  for (int i = 0; i < 50; ++i) e.Step(0.1);
  EXPECT_EQ(spin.object().transform().rotation, stopped);
  e.SetTimeScale(1);
  for (int i = 0; i < 15; ++i) e.Step(0.1);
  ExpectNear(Turned(spin, {0, 0, 1}), {0, 0, -1});  // 180 degrees in all, after 2 s of clock
}

}  // namespace
}  // namespace frontend_test
