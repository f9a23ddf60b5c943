// The navigator: one screen at a time, the back key, the exit question, the pop-ups, the links.
#include "menu_scene_fixture.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

using Screens = std::vector<std::string>;

// Adds nothing to the fixture; the name groups these tests. They call the menu's methods or click
// its buttons, then compare the visible screens as an ordered list, which also proves that no
// other listed screen is showing.
class MenuNavigationTest : public MenuSceneTest {};

TEST_F(MenuNavigationTest, FreshStartShowsOnlyTheFilledMainMenuAndLogsItOnce) {
  // The first-run scene includes the object that creates the player record, which is where the 5
  // medals and 200 cash come from. The star text ends in a space, and the comparison is exact.
  Start(/*firstRun=*/true);
  EXPECT_EQ(VisibleScreens(), Screens{"MenuScreen"});
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Medal"), "5");
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Cash"), "200");
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Stars"), "0/105 ");
  EXPECT_EQ(CountEvent("Menu_Screen"), 1u);
}

TEST_F(MenuNavigationTest, EveryScreenButtonShowsExactlyItsScreenAndLogsItsEvent) {
  Start();
  struct Case {
    void (Menu::*go)();
    const char* screen;
    const char* event;
  };
  const Case cases[] = {
      {&Menu::GoToMedalScreen, "MedalScreen", "Medal_Screen"},
      {&Menu::GoToScoreScreen, "ScoreScreen", "Score_Screen"},
      {&Menu::GoToInventoryScreen, "InventoryScreen", "Inventory_Screen"},
      {&Menu::GoToStoreScreen, "StoreScreen", "Store_Screen"},
      {&Menu::GoToStoryAndLevelScreen, "StoryAndLevelScreen", "StoryAndLevel_Screen"},
      {&Menu::GoToSettingScreen, "SettingScreen", "Setting_Screen"},
      {&Menu::BackToMenuScreen, "MenuScreen", "Menu_Screen"},
      {&Menu::GoToExitScreen, "ExitScreen", "Exit_Screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Counted relative to the value before the call, because Menu_Screen has already been logged
    // once by the start. The cases share one scene, so each also proves that the screen of the
    // case before it was hidden.
    const std::size_t before = CountEvent(c.event);
    (menu().*c.go)();
    EXPECT_EQ(VisibleScreens(), Screens{c.screen});
    EXPECT_EQ(CountEvent(c.event), before + 1);
  }
}

TEST_F(MenuNavigationTest, ScreensAreFilledBeforeTheyAreShown) {
  Start();
  // Changes the stored value without any redraw, so 777 can reach the texts only if opening the
  // screen fills it.
  prefs().SetInt(StaticKey::Cash, 777);
  menu().GoToStoreScreen();
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Cash"), "777");
  menu().GoToScoreScreen();
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Cash"), "777");
}

TEST_F(MenuNavigationTest, BackKeyOpensTheExitScreenOnlyFromTheMainMenu) {
  Start();
  e.PressBackKey();
  // The key press has its effect when a frame runs, so each press is followed by a step before the
  // screens are read.
  Step();
  EXPECT_EQ(VisibleScreens(), Screens{"ExitScreen"});
  EXPECT_EQ(CountEvent("Exit_Screen"), 1u);

  // On the exit screen itself, and on any other screen, the key does nothing.
  e.PressBackKey();
  Step();
  EXPECT_EQ(VisibleScreens(), Screens{"ExitScreen"});
  menu().GoToSettingScreen();
  e.PressBackKey();
  Step();
  EXPECT_EQ(VisibleScreens(), Screens{"SettingScreen"});
  // Still 1: neither of the two later presses opened the exit screen again.
  EXPECT_EQ(CountEvent("Exit_Screen"), 1u);
}

TEST_F(MenuNavigationTest, ExitNoReturnsToTheMenuWithoutRefreshOrEventAndYesQuits) {
  Start();
  menu().GoToExitScreen();
  // Written while the exit screen is open. The menu was filled at the start, when no cash was
  // stored, so it keeps showing "0" until something refreshes it.
  prefs().SetInt(StaticKey::Cash, 999);
  menu()._No_ExitGame();
  EXPECT_EQ(VisibleScreens(), Screens{"MenuScreen"});
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Cash"), "0") << "no header refresh";
  EXPECT_EQ(CountEvent("Menu_Screen"), 1u);
  EXPECT_FALSE(e.QuitRequested());

  // These clicks run the handlers wired in the scene, GoToMedalScreen and then BackToMenuScreen.
  // The latter refreshes the balances and logs the event, unlike _No_ExitGame.
  Click("/Canvas/MenuScreen/MedalBtn");
  Click("/Canvas/MedalScreen/Back");
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Cash"), "999") << "a back button refreshes";
  EXPECT_EQ(CountEvent("Menu_Screen"), 2u);

  menu().GoToExitScreen();
  menu()._Yes_ExitGame();
  EXPECT_TRUE(e.QuitRequested());
}

TEST_F(MenuNavigationTest, PopUpsSitOverTheCurrentScreenAndAnyScreenChangeHidesThem) {
  Start();
  menu().GoToInventoryScreen();
  menu().GoToPopUpFaildScreen();
  EXPECT_EQ(VisibleScreens(), (Screens{"InventoryScreen", "PopUpFailed"}));
  menu().BackFromPopUpScreen();
  EXPECT_EQ(VisibleScreens(), Screens{"InventoryScreen"});

  // This pop-up is deliberately left open, so that the change to the store screen is what has to
  // hide it.
  menu().GoToPopUpSuccessfulScreen();
  EXPECT_EQ(VisibleScreens(), (Screens{"InventoryScreen", "PopUpSuccess"}));
  menu().GoToStoreScreen();
  EXPECT_EQ(VisibleScreens(), Screens{"StoreScreen"});
}

TEST_F(MenuNavigationTest, PopUpsRedrawTheInventoryAndStoreBalances) {
  Start();
  prefs().SetInt(StaticKey::Medal, 41);
  menu().GoToPopUpSuccessfulScreen();
  // Neither screen has been opened in this test; texts can be read on hidden screens, so the new
  // balance must come from the pop-up call.
  EXPECT_EQ(TextAt("/Canvas/InventoryScreen/Medal"), "41");
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Medal"), "41");
}

TEST_F(MenuNavigationTest, OutsideLinksAreBuiltFromConfigurationAndLogged) {
  Start();
  menu().RateUs();
  menu().MoreGames();
  menu().PrivacyPolicy();
  // Opened links are kept in call order. The space in the configured developer id arrives encoded
  // as %20.
  const std::vector<std::string> expected = {
      "https://play.example.com/store/apps/details?id=" + e.ApplicationId(),
      "https://play.example.com/store/apps/developer?id=Strike%20Works",
      "https://strikeline.example/privacy",
  };
  EXPECT_EQ(e.OpenedUrls(), expected);
  EXPECT_EQ(CountEvent("RateUs"), 1u);
  EXPECT_EQ(CountEvent("MoreGames"), 1u);
  EXPECT_EQ(CountEvent("PrivacyPolicy"), 1u);
}

TEST_F(MenuNavigationTest, OnlyWebLinksAreOpened) {
  Start();
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "intent://x", "https://a b"}) {
    SCOPED_TRACE(bad);
    menu().privacyPolicyUrl = bad;
    // The log keeps the refusals of earlier passes, so the loop expects exactly one more each
    // time. The last value has a web scheme but a space in it, so the scheme alone is not enough.
    const std::size_t refusals = CountLogContaining("only http and https links are opened");
    menu().PrivacyPolicy();
    EXPECT_TRUE(e.OpenedUrls().empty());
    EXPECT_EQ(CountLogContaining("only http and https links are opened"), refusals + 1);
  }
  // Plain http is accepted as well as https. The size of 1 also confirms that none of the refused
  // values was opened.
  menu().privacyPolicyUrl = "http://strikeline.example/privacy";
  menu().PrivacyPolicy();
  EXPECT_EQ(e.OpenedUrls().size(), 1u);
}

}  // namespace
}  // namespace frontend_test
