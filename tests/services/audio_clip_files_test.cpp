/*
 * Plays music and clicks through AudioClipFiles and measures how loud the output is. The fixture
 * writes clips of constant level, so the level heard is the clip's own level times the track
 * volume times the global volume, and a wrong clip or gain shows as a wrong number. A test stores
 * its volumes, launches Boot, starts or pauses sound, runs long enough for fades to end and then
 * measures the latest stretch.
 */
#include "services/audio_clip_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game_platform.h"
#include "profile/static_key.h"

namespace {

using fronts_test::GamePlatform;

// Every clip holds one level, so what is heard tells which clip plays at which gain.
constexpr float kClick = 0.25f;
constexpr float kMenuMusic = 0.4f;
// At the story gain of 0.3 the two tracks are heard as 0.15 and 0.24, which stay apart from each
// other, from the click at 0.25 and from the menu at 0.4 within the 1% margin.
constexpr float kStory0 = 0.5f;
constexpr float kStory1 = 0.8f;

// Heard levels must match the expected gains within 1%.
void ExpectLevel(double actual, double expected) {
  // One per cent of zero would demand an exact match, so silence gets a small fixed margin. For
  // 0.4 the margin is 0.004.
  EXPECT_NEAR(actual, expected, expected == 0.0 ? 1e-6 : 0.01 * std::abs(expected));
}

class AudioClipFilesTest : public ::testing::Test {
 protected:
  AudioClipFilesTest() {
    fronts_test::WriteConstantClip(game.content(), "click", kClick, 1.0);
    fronts_test::WriteConstantClip(game.content(), "menu", kMenuMusic, 2.0);
    fronts_test::WriteConstantClip(game.content(), "story0", kStory0, 2.0);
    fronts_test::WriteConstantClip(game.content(), "story1", kStory1, 2.0);
    // Neither scene holds an AudioClipFiles, so the one made in Boot has to live through the scene
    // changes.
    game.AddScene("Menu", R"({"objects":[{"name":"Scenery"}]})");
    game.AddScene("Level", R"({"objects":[{"name":"Scenery"}]})");
  }

  // The story clips are JSON text pasted into the scene, which lets a test name a clip that has no
  // file.
  AudioClipFiles& Launch(const std::string& story_clips = R"(["story0","story1"])") {
    game.AddScene("Boot", R"({"objects":[{"name":"Audio","behaviours":[{"type":"AudioClipFiles",
        "uiButtonClickAudioClip":"click","backgroundMusicAudioClip":"menu",
        "storyMusicAudioClip":)" + story_clips + "}]}]}");
    game.Launch("Boot");
    AudioClipFiles* front = AudioClipFiles::instance.get();
    EXPECT_NE(front, nullptr);
    return *front;
  }
  void ChangeScene(const std::string& name) {
    game.engine().LoadScene(name);
    // A frame is stepped so that the caller goes on with the new scene in place.
    game.engine().Step(GamePlatform::kFrame);
  }
  // The one music track heard, not fading out; empty when none is.
  std::string SteadyMusic() {
    std::string clip;
    // The names are joined, so two steady tracks at once would give something like "menustory1"
    // and fail the comparison.
    for (const sound::MusicTrack& track : game.kit().PlayingMusic())
      if (!track.fadingOut) clip += track.clip;
    return clip;
  }

  GamePlatform game;
};

TEST_F(AudioClipFilesTest, PreparationAppliesTheStoredVolumesAndPlaysEveryClipUnheard) {
  // Three different values, so that volumes applied to the wrong channel would be noticed.
  game.store().SetFloat(StaticKey::GlobalSoundsVolume, 0.2f);
  game.store().SetFloat(StaticKey::GlobalUISoundsVolume, 0.6f);
  game.store().SetFloat(StaticKey::GlobalMusicVolume, 0.7f);
  AudioClipFiles& front = Launch();

  EXPECT_FLOAT_EQ(game.kit().GlobalSoundsVolume(), 0.2f);
  EXPECT_FLOAT_EQ(game.kit().GlobalUISoundsVolume(), 0.6f);
  EXPECT_FLOAT_EQ(game.kit().GlobalMusicVolume(), 0.7f);
  EXPECT_NE(front.uiButtonSoundFileId, 0);
  EXPECT_EQ(front.uiButtonSoundFileAudio.id(), front.uiButtonSoundFileId);
  EXPECT_EQ(front.bankgroundMusicFileAudio.id(), front.bankgroundMusicFileId);
  ASSERT_EQ(front.storyMusicFileId.size(), 2u);
  ASSERT_EQ(front.storyMusicFileAudio.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(front.storyMusicFileAudio[i].id(), front.storyMusicFileId[i]);
  EXPECT_TRUE(front.storyMusicFileAudio[1].playing());  // the last one started keeps going, at volume 0

  game.Run(1.5);
  // The global music volume is 0.7 here, so the silence comes from the prepared tracks' own volume
  // of 0.
  ExpectLevel(game.RecentLevel(1.0), 0.0);
  EXPECT_EQ(game.LogLinesWith("AudioClipFiles"), 0);
}

TEST_F(AudioClipFilesTest, ResumeRestoresTheStoredMusicVolume) {
  game.store().SetFloat(StaticKey::GlobalMusicVolume, 0.0f);
  AudioClipFiles& front = Launch();
  front.SettingGlobalSoundAndMusicVolume();
  front.PlayStoryMusic(0);
  game.Run(1.5);
  ExpectLevel(game.RecentLevel(0.4), 0.0);

  // Music switched off stays off after a pause.
  front.PauseAllMusic();
  game.Run(0.5);
  EXPECT_FLOAT_EQ(game.kit().GlobalMusicVolume(), 0.0f);
  // Resume goes back to the stored 0 and not to full volume.
  front.ResumeAllMusic();
  game.Run(0.5);
  EXPECT_FLOAT_EQ(game.kit().GlobalMusicVolume(), 0.0f);
  ExpectLevel(game.RecentLevel(0.4), 0.0);

  // A volume of the player's own comes back as it is stored when the game resumes.
  game.store().SetFloat(StaticKey::GlobalMusicVolume, 0.6f);
  front.PauseAllMusic();
  game.Run(0.5);
  ExpectLevel(game.RecentLevel(0.4), 0.0);
  front.ResumeAllMusic();
  game.Run(0.5);
  EXPECT_FLOAT_EQ(game.kit().GlobalMusicVolume(), 0.6f);
  // 0.6 stored, times 0.3 for a story track, times the clip's 0.5 gives 0.09. The track started
  // before both pauses is still the one heard.
  ExpectLevel(game.RecentLevel(0.4), 0.6 * 0.3 * kStory0);
}

TEST_F(AudioClipFilesTest, ResumeWithNoStoredVolumeUnmutesAtFullVolume) {
  AudioClipFiles& front = Launch();
  front.PlayStoryMusic(0);
  front.PauseAllMusic();
  front.ResumeAllMusic();
  game.Run(1.5);
  // With no key in the store the volume falls back to 1, so the track is heard at 0.3 * 0.5 =
  // 0.15.
  EXPECT_FLOAT_EQ(game.kit().GlobalMusicVolume(), 1.0f);
  ExpectLevel(game.RecentLevel(0.4), 0.3 * kStory0);
}

TEST_F(AudioClipFilesTest, ASecondClickCutsTheFirst) {
  AudioClipFiles& front = Launch();
  front.PlayUIButtonSound();
  // Copied now, because the next click puts a new id in the field.
  const int first = front.uiButtonSoundFileId;
  game.Run(0.3);
  ExpectLevel(game.RecentLevel(0.2), kClick);

  front.PlayUIButtonSound();
  const int second = front.uiButtonSoundFileId;
  EXPECT_NE(second, first);
  EXPECT_FALSE(game.kit().GetAudio(first).playing());
  EXPECT_TRUE(game.kit().GetAudio(second).playing());
  game.Run(0.3);
  // The clip lasts a second, so an uncut first click would still sound here and the level would be
  // 0.5.
  ExpectLevel(game.RecentLevel(0.2), kClick);  // one click, not two on top of each other
}

TEST_F(AudioClipFilesTest, BackgroundMusicOutlivesSceneChangesWhileAStoryTrackEndsWithItsScene) {
  AudioClipFiles& front = Launch();
  front.PlayBackgroundMusic();
  game.Run(1.5);
  ExpectLevel(game.RecentLevel(0.4), kMenuMusic);

  ChangeScene("Menu");
  game.Run(0.5);
  EXPECT_EQ(SteadyMusic(), "menu");
  ExpectLevel(game.RecentLevel(0.4), kMenuMusic);

  // Into a level: the story track takes over, the background music fades out.
  ChangeScene("Level");
  // Started after the scene change, since a story track ends with the scene it was started in.
  front.PlayStoryMusic(1);
  game.Run(1.5);
  EXPECT_EQ(SteadyMusic(), "story1");
  ExpectLevel(game.RecentLevel(0.4), 0.3 * kStory1);

  // Back to the menu: the story track stops with its scene, so the menu sees no music playing.
  ChangeScene("Menu");
  game.Run(0.3);
  EXPECT_TRUE(game.kit().PlayingMusic().empty());
  ExpectLevel(game.RecentLevel(0.2), 0.0);
  // The menu track had already faded out when the story track took over, so it does not come back
  // by itself and has to be played again.
  EXPECT_FALSE(front.bankgroundMusicFileAudio.playing());
  front.PlayBackgroundMusic();
  game.Run(1.5);
  ExpectLevel(game.RecentLevel(0.4), kMenuMusic);
}

TEST_F(AudioClipFilesTest, StoryTrackPlaysAtPointThreeOfTheStoredMusicVolume) {
  struct Case {
    float stored_music;
    double heard;
  };
  // Worked out, the levels heard are 0.24, 0.12 and 0.
  for (const Case c : {Case{1.0f, 0.3 * kStory1}, Case{0.5f, 0.5 * 0.3 * kStory1}, Case{0.0f, 0.0}}) {
    SCOPED_TRACE(c.stored_music);
    game.store().SetFloat(StaticKey::GlobalMusicVolume, c.stored_music);
    AudioClipFiles& front = Launch();
    front.SettingGlobalSoundAndMusicVolume();
    front.PlayStoryMusic(1);
    game.Run(1.5);
    ExpectLevel(game.RecentLevel(0.4), c.heard);
    ASSERT_FALSE(game.kit().PlayingMusic().empty());
    // The track keeps its own 0.3 in each round; the stored volume is applied on top by the kit.
    EXPECT_FLOAT_EQ(game.kit().PlayingMusic().back().volume, 0.3f);
    EXPECT_FALSE(game.kit().PlayingMusic().back().persist);
  }
}

TEST_F(AudioClipFilesTest, StoryIndexWithoutATrackLogsOneLineAndLeavesTheMusicAlone) {
  AudioClipFiles& front = Launch();
  front.PlayBackgroundMusic();
  game.Run(1.5);
  // One below the range, the first index past the two tracks, and one far beyond.
  for (const std::int32_t index : {-1, 2, 99}) {
    SCOPED_TRACE(index);
    // Counted anew each round, as the log keeps growing within a launch.
    const std::size_t lines = game.engine().LogLines().size();
    front.PlayStoryMusic(index);
    ASSERT_EQ(game.engine().LogLines().size(), lines + 1);
    EXPECT_NE(game.engine().LogLines().back().find("story " + std::to_string(index)), std::string::npos);
    game.Run(0.5);
    EXPECT_EQ(SteadyMusic(), "menu");
    ExpectLevel(game.RecentLevel(0.4), kMenuMusic);
  }
}

TEST_F(AudioClipFilesTest, AMissingClipIsNamedOnceAndTheOtherTracksStillPlay) {
  AudioClipFiles& front = Launch(R"(["story0","no_such_track"])");
  EXPECT_EQ(game.LogLinesWith("no_such_track"), 1);
  // The missing clip keeps its place in the list, so the indexes of the other tracks do not shift.
  ASSERT_EQ(front.storyMusicFileId.size(), 2u);

  front.PlayStoryMusic(1);  // a track without sound: silence, no crash
  game.Run(1.5);
  ExpectLevel(game.RecentLevel(0.4), 0.0);
  front.PlayStoryMusic(0);
  game.Run(1.5);
  ExpectLevel(game.RecentLevel(0.4), 0.3 * kStory0);
  // Playing the silent track adds no second line: the clip was named once, at launch.
  EXPECT_EQ(game.LogLinesWith("no_such_track"), 1);
}

TEST_F(AudioClipFilesTest, HandlesAreReadOutForAutomationButNeverSetFromSceneData) {
  AudioClipFiles& front = Launch();
  const engine::FieldInfo* field = front.type().Field("storyMusicFileAudio");
  ASSERT_NE(field, nullptr);
  // Each preparation start fades out the one before; once that is over only the last one plays.
  game.Run(1.5);
  const engine::Json written = field->write(&front);
  EXPECT_EQ(written, (engine::Json::array({{{"id", front.storyMusicFileId[0]}, {"playing", false}},
                                          {{"id", front.storyMusicFileId[1]}, {"playing", true}}})));

  game.engine().AddSceneText("Bad", R"({"objects":[{"name":"A","behaviours":[{"type":"AudioClipFiles",
      "bankgroundMusicFileAudio":{"id":3}}]}]})");
  // The scene is checked without being launched, and the one error has to name the field that
  // tried to set a handle.
  const engine::ContentErrors errors = game.engine().CheckScene("Bad");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().ToString().find("bankgroundMusicFileAudio"), std::string::npos);
}

}  // namespace
