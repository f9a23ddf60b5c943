// The renderers of the main menu header, score, store, settings and quest screens.
#include <limits>

#include "menu_scene_fixture.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

// Tests what the menu's screens show for given profile values and what their buttons write back. A
// test stores values through prefs(), opens a screen or clicks a button, then reads texts,
// visibility, image colours and the slider from the scene by path. Stored keys are read back with
// a default of -1, so a missing key cannot pass for a stored 0. The order around Start() matters:
// volumes to be applied by it must be stored first, while the statistics are picked up when their
// screen opens.
class ScreenRenderersTest : public MenuSceneTest {
 protected:
  engine::Color ImageColour(std::string_view path) const { return At(path)->Get<engine::Image>()->color; }
  float SliderValue() const { return At("/Canvas/SettingScreen/Aim")->Get<engine::Slider>()->value; }
};

TEST_F(ScreenRenderersTest, ScoreScreenShowsTheLifetimeStatistics) {
  Start();
  prefs().SetInt(StaticKey::Medal, 12);
  prefs().SetInt(StaticKey::Cash, 3400);
  prefs().SetInt(StaticKey::TotalEnemyKillShot, 57);
  prefs().SetInt(StaticKey::TotalEnemyKillHeadShot, 9);
  // The screen drops the fraction instead of rounding: 66.9 reads 66, not 67. The longest shot
  // below keeps its decimal.
  prefs().SetFloat(StaticKey::ShotAccuracy, 66.9f);
  prefs().SetFloat(StaticKey::LongestShot, 12.5f);
  // 90061 seconds are 25 hours, 1 minute and 1 second. The clock wraps after a day, so 86400 comes
  // off and the remaining 3661 read 01:01:01.
  prefs().SetInt(StaticKey::GamePlayTime, 90061);
  prefs().SetInt(StaticKey::TotalMedals, 31);
  menu().GoToScoreScreen();
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Medal"), "12");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Cash"), "3400");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Kills"), "57");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/HeadShots"), "9");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Accuracy"), "66");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Longest"), "12.5");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Time"), "01:01:01");
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/TotalMedals"), "31");
}

TEST_F(ScreenRenderersTest, AnEmptyProfileShowsZeroesOnEveryScreen) {
  Start();
  menu().GoToScoreScreen();
  // Time is checked apart from this list because its zero reads 00:00:00.
  for (const char* field : {"Medal", "Cash", "Kills", "HeadShots", "Accuracy", "Longest", "TotalMedals"})
    EXPECT_EQ(TextAt(std::string("/Canvas/ScoreScreen/") + field), "0") << field;
  EXPECT_EQ(TextAt("/Canvas/ScoreScreen/Time"), "00:00:00");
  menu().GoToStoreScreen();
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Medal"), "0");
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Cash"), "0");
}

TEST_F(ScreenRenderersTest, SettingsWithNoStoredKeysShowEverythingOn) {
  Start();
  menu().GoToSettingScreen();
  // The sound and music pairs show the button for the next action, so while sound is on the
  // visible one is SoundOff. The graphics and auto-fire pairs mark the current choice by colour
  // instead.
  EXPECT_FALSE(Shown("/Canvas/SettingScreen/SoundOn"));
  EXPECT_TRUE(Shown("/Canvas/SettingScreen/SoundOff"));
  EXPECT_FALSE(Shown("/Canvas/SettingScreen/MusicOn"));
  EXPECT_TRUE(Shown("/Canvas/SettingScreen/MusicOff"));
  EXPECT_EQ(ImageColour("/Canvas/SettingScreen/GraphicHigh"), UpdateUI::kOpaqueWhite);
  EXPECT_EQ(ImageColour("/Canvas/SettingScreen/GraphicLow"), UpdateUI::kDimmedWhite);
  EXPECT_EQ(ImageColour("/Canvas/SettingScreen/AutoFireOn"), UpdateUI::kOpaqueWhite);
  EXPECT_EQ(ImageColour("/Canvas/SettingScreen/AutoFireOff"), UpdateUI::kDimmedWhite);
  EXPECT_FLOAT_EQ(SliderValue(), 0.5f);
}

TEST_F(ScreenRenderersTest, EverySettingsButtonWritesItsKeysAppliesAndRedraws) {
  Start();
  menu().GoToSettingScreen();
  struct Case {
    const char* button;
    const char* flagKey;
    int flag;
    const char* shownAfter;   // the pair's button visible after the redraw, or the opaque one
    const char* hiddenAfter;  // the other one (hidden, or dimmed)
  };
  // The order counts: all settings start on, so each "off" row comes first and its click brings up
  // the button that the next row presses. Every click therefore changes the state it checks.
  const Case cases[] = {
      {"SoundOff", "SoundOnOff", 0, "SoundOn", "SoundOff"},
      {"SoundOn", "SoundOnOff", 1, "SoundOff", "SoundOn"},
      {"MusicOff", "MusicOnOff", 0, "MusicOn", "MusicOff"},
      {"MusicOn", "MusicOnOff", 1, "MusicOff", "MusicOn"},
      {"GraphicLow", "GraphicHighLow", 0, "GraphicLow", "GraphicHigh"},
      {"GraphicHigh", "GraphicHighLow", 1, "GraphicHigh", "GraphicLow"},
      {"AutoFireOff", "AutoFireOnOff", 0, "AutoFireOff", "AutoFireOn"},
      {"AutoFireOn", "AutoFireOnOff", 1, "AutoFireOn", "AutoFireOff"},
  };
  const std::string screen = "/Canvas/SettingScreen/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(screen + c.button);
    EXPECT_EQ(prefs().GetInt(c.flagKey, -1), c.flag);
    // A std::string makes the comparisons below go by content; comparing the bare pointers with
    // literals would compare addresses.
    const std::string key = c.flagKey;
    if (key == "SoundOnOff" || key == "MusicOnOff") {
      EXPECT_TRUE(Shown(screen + c.shownAfter));
      EXPECT_FALSE(Shown(screen + c.hiddenAfter));
    } else {
      EXPECT_EQ(ImageColour(screen + c.shownAfter), UpdateUI::kOpaqueWhite);
      EXPECT_EQ(ImageColour(screen + c.hiddenAfter), UpdateUI::kDimmedWhite);
    }
  }
}

TEST_F(ScreenRenderersTest, SoundAndMusicSwitchTheirVolumesAtOnceAndLeaveTheOtherAlone) {
  Start();
  menu().SoundOffButtonClicked();
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalSoundsVolume, -1), 0.0f);
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalUISoundsVolume, -1), 0.0f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalUISoundsVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalMusicVolume(), 1.0f);
  // Reading back the default of -1 proves that the sound switch never wrote the music key; a
  // stored 0 or 1 would show up here.
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalMusicVolume, -1), -1) << "music untouched";

  menu().MusicOffButtonClicked();
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalMusicVolume, -1), 0.0f);
  EXPECT_EQ(kit.GlobalMusicVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 0.0f);

  menu().SoundOnButtonClicked();
  menu().MusicOnButtonClicked();
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalSoundsVolume, -1), 1.0f);
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalUISoundsVolume, -1), 1.0f);
  EXPECT_EQ(prefs().GetFloat(StaticKey::GlobalMusicVolume, -1), 1.0f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 1.0f);
  EXPECT_EQ(kit.GlobalUISoundsVolume(), 1.0f);
  EXPECT_EQ(kit.GlobalMusicVolume(), 1.0f);
}

TEST_F(ScreenRenderersTest, TheStartAppliesTheStoredVolumes) {
  // Stored ahead of Start(), which is what hands the volumes to the kit. The key for the other
  // sounds stays unset and so comes out at full volume, 1.0.
  prefs().SetFloat(StaticKey::GlobalMusicVolume, 0.0f);
  prefs().SetFloat(StaticKey::GlobalUISoundsVolume, 0.0f);
  Start();
  EXPECT_EQ(kit.GlobalMusicVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalUISoundsVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 1.0f);
}

TEST_F(ScreenRenderersTest, TheSensitivitySliderIsClampedStoredAndRedrawn) {
  Start();
  menu().GoToSettingScreen();
  auto* slider = At("/Canvas/SettingScreen/Aim")->Get<engine::Slider>();
  // The stored range is 0.1 to 0.9: a drag to 0.05 or 0.0 gives 0.1, one to 0.95 or 1.0 gives 0.9,
  // and values between pass unchanged.
  const std::pair<float, float> cases[] = {{0.05f, 0.1f}, {0.95f, 0.9f}, {0.5f, 0.5f}, {0.0f, 0.1f}, {1.0f, 0.9f}, {0.3f, 0.3f}};
  for (const auto& [dragged, stored] : cases) {
    SCOPED_TRACE(dragged);
    slider->SetValue(dragged);
    EXPECT_FLOAT_EQ(prefs().GetFloat(StaticKey::AIMSensitivity, -1), stored);
    EXPECT_FLOAT_EQ(slider->value, stored) << "the redraw puts the slider on the stored value";
  }
  // NaN compares false with everything, so a plain clamp can let it through. It must end at the
  // lower bound; the last drag left 0.3 stored, so reading 0.1 shows that this call did write.
  menu().AIMSensitivityButtonClicked(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(prefs().GetFloat(StaticKey::AIMSensitivity, -1), 0.1f);
}

TEST_F(ScreenRenderersTest, TheHeaderCountsPendingRewardsNowAndOnceMoreASecondLater) {
  Start();
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Badge/Count"), "0");
  EXPECT_FALSE(Shown("/Canvas/MenuScreen/Badge"));

  // Two quests complete between the draw and its refresh; only the refresh sees them.
  menu().GoToMenuScreen();
  prefs().SetInt(CompositeKey::QuestCompleted(0), 1);
  prefs().SetInt(CompositeKey::QuestCompleted(1), 1);
  // Half a second at 60 frames a second, so the refresh is not due yet. The 31 frames that follow
  // make 61, one past the full second, which leaves room for rounding in the summed frame times.
  Step(30);
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Badge/Count"), "0");
  Step(31);
  EXPECT_EQ(TextAt("/Canvas/MenuScreen/Badge/Count"), "2");
  EXPECT_TRUE(Shown("/Canvas/MenuScreen/Badge"));
}

TEST_F(ScreenRenderersTest, EachHeaderDrawStartsOneRefreshOnTheGameClock) {
  Start();
  // Without this wait the refresh begun by Start() would fall into the timeline below and could
  // show a count before the refresh under test.
  Step(70);  // the start's own refresh is over
  const std::string badge = "/Canvas/MenuScreen/Badge/Count";
  menu().GoToMenuScreen();                          // t = 0: refresh due at 1.0
  Step(30);
  prefs().SetInt(CompositeKey::QuestCompleted(0), 1);
  menu().GoToMenuScreen();                          // t = 0.5: shows 1, refresh due at 1.5
  EXPECT_EQ(TextAt(badge), "1");
  // Completed after the draw at 0.5, so the count can reach 2 only through the refresh due at 1.0.
  prefs().SetInt(CompositeKey::QuestCompleted(1), 1);
  Step(31);                                         // t = 1.0: the first refresh
  EXPECT_EQ(TextAt(badge), "2");
  prefs().SetInt(CompositeKey::QuestCompleted(2), 1);
  e.SetTimeScale(0);
  // 120 frames are two seconds of real stepping, well past the half second still to wait, so a
  // refresh that ignored the time scale would show 3 here.
  Step(120);                                        // a frozen clock holds the second one back
  EXPECT_EQ(TextAt(badge), "2");
  e.SetTimeScale(1);
  // With the frozen frames left out, 30 + 31 + 31 = 92 frames have passed since the first draw,
  // just over the 90 that make 1.5 seconds.
  Step(31);                                         // t = 1.5: the second refresh
  EXPECT_EQ(TextAt(badge), "3");
  // One more completed quest gives a repeating refresh something to reveal; without it the count
  // would stay 3 either way.
  prefs().SetInt(CompositeKey::QuestCompleted(3), 1);
  Step(120);
  EXPECT_EQ(TextAt(badge), "3") << "no refresh repeats";
}

}  // namespace
}  // namespace frontend_test
