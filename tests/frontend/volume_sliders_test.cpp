// The settings' three volume sliders heard through the mixer: each slider's level is what its bus
// plays at, the sound and music switches and the sliders always agree, and what was set is what
// the next start applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "menu_scene_fixture.h"
#include "platform/engine/widgets.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

constexpr const char* kMusic = "/Canvas/SettingScreen/MusicVolume";
constexpr const char* kEffects = "/Canvas/SettingScreen/EffectsVolume";
constexpr const char* kInterface = "/Canvas/SettingScreen/InterfaceVolume";

class VolumeSliderTest : public MenuSceneTest {
 protected:
  void Drag(const char* path, float value) {
    auto* slider = At(path)->Get<engine::Slider>();
    ASSERT_NE(slider, nullptr) << path;
    slider->SetValue(value);
  }
  float Shows(const char* path) const { return At(path)->Get<engine::Slider>()->value; }

  // The loudest sample the kit mixes over the next `seconds`.
  float Loudest(double seconds) {
    const std::size_t from = mixed.size();
    for (double t = 0; t < seconds; t += kFrame) kit.Advance(kFrame);
    float peak = 0;
    for (std::size_t i = from; i < mixed.size(); ++i) peak = std::max(peak, std::abs(mixed[i]));
    return peak;
  }
  // The loudest sample of the menu's click, heard alone.
  float ClickPeak() {
    Click("/Canvas/SettingScreen/GraphicHigh");
    return Loudest(0.2);
  }
};

TEST_F(VolumeSliderTest, EachSliderScalesOnlyItsOwnBus) {
  Start();
  AudioClipFiles::instance->PlayBackgroundMusic();  // the menu's track at its own full volume
  Loudest(1.5);                                     // past its fade-in
  const float music = Loudest(0.3);
  ASSERT_GT(music, 0.05f) << "the menu's music plays";

  Drag(kMusic, 0.5f);
  EXPECT_NEAR(Loudest(0.3), music * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(StaticKey::GlobalMusicVolume, -1), 0.5f);
  EXPECT_EQ(prefs().GetInt(StaticKey::MusicOnOff, -1), 1);

  // Music silenced, so the effects and the clicks are heard alone.
  Drag(kMusic, 0);
  EXPECT_EQ(Loudest(0.3), 0.0f);
  EXPECT_EQ(prefs().GetInt(StaticKey::MusicOnOff, -1), 0) << "a slider at zero reads as music off";

  const float click = ClickPeak();
  ASSERT_GT(click, 0.05f);
  Drag(kInterface, 0.25f);
  EXPECT_NEAR(ClickPeak(), click * 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(StaticKey::InterfaceVolume, -1), 0.25f);

  const int shot = kit.PlaySound(sound::testing::ConstantClip("shot", 0.2f, 5.0), 1, true);
  const float effects = Loudest(0.3);
  ASSERT_GT(effects, 0.05f);
  Drag(kEffects, 0.4f);
  EXPECT_NEAR(Loudest(0.3), effects * 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(StaticKey::GlobalSoundsVolume, -1), 0.4f);
  EXPECT_NEAR(ClickPeak(), click * 0.25f + effects * 0.4f, 2e-3f) << "the interface level is left as it was";
  kit.Stop(shot);
}

TEST_F(VolumeSliderTest, TheSwitchesAndTheSlidersAgree) {
  Start();
  menu().GoToSettingScreen();
  Drag(kEffects, 0.3f);
  Drag(kInterface, 0.6f);

  Click("/Canvas/SettingScreen/SoundOff");
  EXPECT_EQ(Shows(kEffects), 0.0f);
  EXPECT_EQ(Shows(kInterface), 0.0f) << "the switch mutes the interface whatever its own level";
  EXPECT_EQ(kit.GlobalSoundsVolume(), 0.0f);
  EXPECT_EQ(kit.GlobalUISoundsVolume(), 0.0f);

  // The interface's own level lifts the mute, and with it the switch.
  Drag(kInterface, 0.5f);
  EXPECT_EQ(prefs().GetInt(StaticKey::SoundOnOff, -1), 1);
  EXPECT_FLOAT_EQ(kit.GlobalUISoundsVolume(), 0.5f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 0.0f) << "effects stay where the switch left them";
  Drag(kInterface, 0);
  EXPECT_EQ(prefs().GetInt(StaticKey::SoundOnOff, -1), 0) << "nothing heard is the switch off";

  Click("/Canvas/SettingScreen/SoundOn");
  EXPECT_EQ(Shows(kEffects), 1.0f);
  EXPECT_EQ(kit.GlobalSoundsVolume(), 1.0f);
  EXPECT_EQ(Shows(kInterface), 0.0f) << "the switch lifts the mute; the interface's own level stays at zero";

  Click("/Canvas/SettingScreen/MusicOff");
  EXPECT_EQ(Shows(kMusic), 0.0f);
  Click("/Canvas/SettingScreen/MusicOn");
  EXPECT_EQ(Shows(kMusic), 1.0f);
  EXPECT_EQ(kit.GlobalMusicVolume(), 1.0f);
}

TEST_F(VolumeSliderTest, AStartShowsAndAppliesTheStoredLevelsAndMendsBadOnes) {
  struct Case {
    const char* name;
    float stored;
    float heard;
  };
  const Case cases[] = {
      {"a level", 0.3f, 0.3f},
      {"above full", 7.0f, 1.0f},
      {"below silent", -2.0f, 0.0f},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().SetFloat(StaticKey::GlobalMusicVolume, c.stored);
    prefs().SetFloat(StaticKey::GlobalSoundsVolume, c.stored);
    prefs().SetFloat(StaticKey::InterfaceVolume, c.stored);
    Start();
    menu().GoToSettingScreen();
    EXPECT_FLOAT_EQ(kit.GlobalMusicVolume(), c.heard);
    EXPECT_FLOAT_EQ(kit.GlobalSoundsVolume(), c.heard);
    EXPECT_FLOAT_EQ(kit.GlobalUISoundsVolume(), c.heard);
    EXPECT_FLOAT_EQ(Shows(kMusic), c.heard);
    EXPECT_FLOAT_EQ(Shows(kEffects), c.heard);
    EXPECT_FLOAT_EQ(Shows(kInterface), c.heard);
  }
}

}  // namespace
}  // namespace frontend_test
