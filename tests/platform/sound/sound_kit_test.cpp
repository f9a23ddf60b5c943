/*
 * Plays clips of constant level through a SoundKit whose back end appends each mixed block to a
 * vector, then compares the levels found there with gains worked out by hand. Time passes only
 * when a test calls Advance or the fixture's Run, so the results do not depend on a device or a
 * clock. State that changes at the call, such as playing() and PlayingMusic(), can be read
 * straight after it, while anything heard needs blocks mixed first. Tests with a table of cases
 * build a new kit and vector for each case, so that neither voices nor volumes carry over.
 */
#include "platform/sound/sound_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sound/limiter.h"
#include "platform/sound/pan.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using namespace sound::testing;

// Levels must match the expected gains within 1%.
void ExpectLevel(double actual, double expected) {
  // A share of zero would leave no tolerance at all, so silence gets a fixed 1e-6 instead. The
  // absolute value keeps the tolerance positive for negative levels: -0.5 may be off by 0.005.
  EXPECT_NEAR(actual, expected, expected == 0.0 ? 1e-6 : 0.01 * std::abs(expected));
}

class SoundKitTest : public ::testing::Test {
 protected:
  // Mixes `seconds` more and returns the frame the kit had reached before.
  std::size_t Run(double seconds) {
    const std::size_t before = Now();
    kit_.Advance(seconds);
    return before;
  }
  std::size_t Now() const { return static_cast<std::size_t>(kit_.FramesMixed()); }
  // Mean level of the last `seconds` mixed (whole blocks are mixed, so up to a block less
  // than was asked for may be there).
  double Recent(double seconds, int channel = 0) const {
    // The cap keeps Now() - count from wrapping below zero, both being unsigned. In a first
    // Run(0.5), 24000 frames are due but 93 whole blocks of 256 give 23808, so the mean is taken
    // over those.
    const std::size_t count = std::min(FramesOf(seconds), Now());
    return MeanLevel(mix_, Now() - count, count, channel);
  }

  // Declared before kit_ so that it is built first and destroyed last: the back end inside the kit
  // holds a bare pointer to it.
  std::vector<float> mix_;
  SoundKit kit_{std::make_unique<CaptureBackend>(&mix_)};
};

TEST_F(SoundKitTest, StoryTrackIsHeardAtPointThreeOfTheGlobalMusicVolume) {
  struct Case {
    float global_music;
    double expected;
  };
  for (const Case c : {Case{1.0f, 0.3 * 0.8}, Case{0.5f, 0.5 * 0.3 * 0.8}, Case{0.0f, 0.0}}) {
    SCOPED_TRACE(c.global_music);
    std::vector<float> mix;
    SoundKit kit(std::make_unique<CaptureBackend>(&mix));
    kit.SetGlobalMusicVolume(c.global_music);
    // After the clip come its own volume, loop, persist, the fade-in and fade-out in seconds, and
    // the seconds over which music already playing is faded out.
    const int id = kit.PlayMusic(ConstantClip("story_music_0", 0.8f, 3.0), 0.3f, true, false, 1.0f, 1.0f, 1.0f);
    kit.Advance(1.5);
    EXPECT_TRUE(kit.GetAudio(id).playing());
    // The window from 1.0 to 1.4 s starts where the one-second fade-in ends. With the global
    // volume at 0.5 the level is 0.8 * 0.3 * 0.5 = 0.12.
    ExpectLevel(MeanLevel(mix, FramesOf(1.0), FramesOf(0.4)), c.expected);
  }
}

TEST_F(SoundKitTest, GainIsOwnVolumeTimesTheClassVolume) {
  struct Case {
    SoundClass kind;
    float own;
    float global;
  };
  const Case cases[] = {{SoundClass::Music, 0.5f, 0.8f},  {SoundClass::Music, 1.0f, 0.25f},
                        {SoundClass::Sound, 0.6f, 0.5f},  {SoundClass::Sound, 0.0f, 1.0f},
                        {SoundClass::UI, 0.75f, 0.4f},    {SoundClass::UI, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    std::vector<float> mix;
    SoundKit kit(std::make_unique<CaptureBackend>(&mix));
    // The other classes are set to something else so a mix-up shows.
    kit.SetGlobalMusicVolume(0.1f);
    kit.SetGlobalSoundsVolume(0.2f);
    kit.SetGlobalUISoundsVolume(0.3f);
    // Opposite signs on the two sides show up a swapped or doubled channel.
    const ClipRef clip = ConstantClip("c", 0.5f, -0.5f, 1.0);
    switch (c.kind) {
      case SoundClass::Music:
        kit.SetGlobalMusicVolume(c.global);
        kit.PlayMusic(clip, c.own, false, false, 0.0f, 0.0f, 0.0f);
        break;
      case SoundClass::Sound:
        kit.SetGlobalSoundsVolume(c.global);
        kit.PlaySound(clip, c.own, false);
        break;
      case SoundClass::UI:
        kit.SetGlobalUISoundsVolume(c.global);
        kit.PlayUISound(clip, c.own);
        break;
    }
    kit.Advance(0.5);
    ExpectLevel(MeanLevel(mix, 0, FramesOf(0.4), 0), 0.5 * c.own * c.global);
    ExpectLevel(MeanLevel(mix, 0, FramesOf(0.4), 1), -0.5 * c.own * c.global);
  }
}

TEST_F(SoundKitTest, UISoundWithoutAVolumePlaysAtFull) {
  kit_.PlayUISound(ConstantClip("ui_click", 0.4f, 0.2));
  Run(0.1);
  ExpectLevel(Recent(0.1), 0.4);
}

TEST_F(SoundKitTest, MusicVolumeZeroThenOneMutesAndResumesTheSameTrack) {
  const int id = kit_.PlayMusic(ConstantClip("story_music_1", 0.5f, 2.0), 1.0f, true, false, 0.0f, 1.0f, 1.0f);
  Run(0.5);
  ExpectLevel(Recent(0.5), 0.5);

  // A global volume acts on voices already playing, from the first block mixed after the call: a
  // ramp would spoil the zero mean expected over the next half second.
  kit_.SetGlobalMusicVolume(0.0f);
  Run(0.5);
  ExpectLevel(Recent(0.5), 0.0);
  EXPECT_TRUE(kit_.GetAudio(id).playing());  // muted, not stopped
  EXPECT_EQ(kit_.PlayingMusic().size(), 1u);

  kit_.SetGlobalMusicVolume(1.0f);
  Run(0.5);
  ExpectLevel(Recent(0.5), 0.5);
}

TEST_F(SoundKitTest, SecondUIClickCutsTheFirst) {
  const ClipRef loud = ConstantClip("ui_click", 0.4f, 1.0);
  const ClipRef soft = ConstantClip("ui_click", 0.2f, 1.0);
  const int first = kit_.PlayUISound(loud);
  Run(0.1);
  ExpectLevel(Recent(0.1), 0.4);

  kit_.StopAllUISounds();
  const int second = kit_.PlayUISound(soft);
  // Read before any block is mixed, so the stop has to take effect at the call, without a fade.
  EXPECT_FALSE(kit_.GetAudio(first).playing());
  EXPECT_TRUE(kit_.GetAudio(second).playing());
  EXPECT_NE(first, second);
  Run(0.2);
  ExpectLevel(Recent(0.2), 0.2);  // 0.6 if the first were still sounding
}

TEST_F(SoundKitTest, PersistentMusicSurvivesASceneChangeAndOtherMusicEndsWithIt) {
  // Menu music on the left channel, a story track on the right, as the game's scenes go.
  const ClipRef menu = ConstantClip("menu_music", 0.5f, 0.0f, 2.0);
  const ClipRef story = ConstantClip("story_music_2", 0.0f, 0.4f, 2.0);
  const int background = kit_.PlayMusic(menu, 1.0f, true, true, 0.0f, 1.0f, 1.0f);
  Run(0.5);

  kit_.OnSceneChange();  // menu -> story scene
  EXPECT_TRUE(kit_.GetAudio(background).playing());
  Run(0.5);
  ExpectLevel(Recent(0.5, 0), 0.5);

  // This takes the persistent track too, over the one-second fade-out it was started with. The 1.5
  // s mixed next outlast that fade, so the last quarter second is free of it.
  kit_.StopAllMusic();
  const int level_track = kit_.PlayMusic(story, 1.0f, true, false, 0.0f, 1.0f, 1.0f);
  Run(1.5);
  EXPECT_FALSE(kit_.GetAudio(background).playing());
  ExpectLevel(Recent(0.25, 0), 0.0);
  ExpectLevel(Recent(0.25, 1), 0.4);

  kit_.OnSceneChange();  // story scene -> menu
  // The track was given a one-second fade-out, yet a scene change ends it at the call.
  EXPECT_FALSE(kit_.GetAudio(level_track).playing());
  EXPECT_TRUE(kit_.PlayingMusic().empty());
  Run(0.25);
  ExpectLevel(Recent(0.25, 1), 0.0);
}

TEST_F(SoundKitTest, SceneChangeEndsSoundEffectsButLetsAClickFinish) {
  const int loop = kit_.PlaySound(ConstantClip("reload", 0.1f, 0.5), 1.0f, true);
  const int click = kit_.PlayUISound(ConstantClip("ui_click", 0.2f, 0.5));
  Run(0.1);
  kit_.OnSceneChange();
  EXPECT_FALSE(kit_.GetAudio(loop).playing());
  EXPECT_TRUE(kit_.GetAudio(click).playing());
  Run(0.1);
  // 0.3 if the looping effect were still sounding.
  ExpectLevel(Recent(0.1), 0.2);
}

TEST_F(SoundKitTest, FadesAreLinearInRealTime) {
  const int id = kit_.PlayMusic(ConstantClip("menu_music", 0.5f, 10.0), 1.0f, true, true, 1.0f, 2.0f, 1.0f);
  // Uneven frame times, as a real frame loop has them.
  for (double t = 0.0; t < 1.5; t += 1.0 / 60 + 1.0 / 300) kit_.Advance(1.0 / 60 + 1.0 / 300);
  // The fade follows the mixed frames, not the size of the steps above: at 0.25 s the gain is 0.25
  // and the level 0.125.
  for (double at : {0.25, 0.5, 0.75}) {
    SCOPED_TRACE(at);
    ExpectLevel(SampleAt(mix_, FramesOf(at)), 0.5 * at);
  }
  ExpectLevel(SampleAt(mix_, FramesOf(1.2)), 0.5);

  kit_.StopAllMusic();
  const std::size_t stop = Now();
  ASSERT_EQ(kit_.PlayingMusic().size(), 1u);
  EXPECT_TRUE(kit_.PlayingMusic()[0].fadingOut);
  Run(1.0);
  EXPECT_TRUE(kit_.GetAudio(id).playing());
  Run(1.1);
  for (double at : {0.5, 1.0, 1.5}) {
    SCOPED_TRACE(at);
    // The track's own two-second fade-out applies: half a second in, the gain is 1 - 0.5 / 2 =
    // 0.75 and the level 0.375.
    ExpectLevel(SampleAt(mix_, stop + FramesOf(at)), 0.5 * (1.0 - at / 2.0));
  }
  EXPECT_FALSE(kit_.GetAudio(id).playing());
  EXPECT_TRUE(kit_.PlayingMusic().empty());
  ExpectLevel(Recent(0.05), 0.0);
}

TEST_F(SoundKitTest, NewMusicFadesTheCurrentOutOverTheGivenTime) {
  const int old_track = kit_.PlayMusic(ConstantClip("menu_music", 0.6f, 0.0f, 10.0), 1.0f, true, true, 0.0f, 5.0f, 0.0f);
  Run(1.0);
  const std::size_t start = Now();
  // The last argument, 2 s, overrules the 5 s fade-out the old track was started with. Half a
  // second on, the old track is at 0.6 * 0.75 = 0.45, where its own fade would have left it at
  // 0.54. Each track has a side to itself so that both fades can be measured.
  const int new_track = kit_.PlayMusic(ConstantClip("story_music_3", 0.0f, 0.4f, 10.0), 1.0f, true, false, 0.5f, 1.0f, 2.0f);
  Run(1.0);
  const auto tracks = kit_.PlayingMusic();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_TRUE(tracks[0].fadingOut);
  EXPECT_FALSE(tracks[1].fadingOut);
  Run(1.1);

  ExpectLevel(SampleAt(mix_, start + FramesOf(0.5), 0), 0.6 * 0.75);
  ExpectLevel(SampleAt(mix_, start + FramesOf(1.0), 0), 0.6 * 0.5);
  ExpectLevel(SampleAt(mix_, start + FramesOf(0.25), 1), 0.4 * 0.5);
  ExpectLevel(SampleAt(mix_, start + FramesOf(1.0), 1), 0.4);
  EXPECT_FALSE(kit_.GetAudio(old_track).playing());
  EXPECT_TRUE(kit_.GetAudio(new_track).playing());
}

TEST_F(SoundKitTest, AFadeOutUnderWayIsNotLengthenedByALaterStart) {
  // The game stops all music (1 s fades) and then starts a track asking for a 3 s fade of the rest.
  const int old_track = kit_.PlayMusic(ConstantClip("menu_music", 0.6f, 10.0), 1.0f, true, true, 0.0f, 1.0f, 0.0f);
  Run(0.5);
  kit_.StopAllMusic();
  kit_.PlayMusic(ConstantClip("story_music_0", 0.0f, 10.0), 1.0f, true, false, 0.0f, 1.0f, 3.0f);
  Run(1.1);
  // The one-second fade is over after these 1.6 s of music at most; a 3 s fade in its place would
  // still be running.
  EXPECT_FALSE(kit_.GetAudio(old_track).playing());
}

TEST_F(SoundKitTest, StopWithoutFadeOutTimeEndsAtOnce) {
  const int music = kit_.PlayMusic(ConstantClip("m", 0.5f, 1.0), 1.0f, true, false, 0.0f, 0.0f, 0.0f);
  const int effect = kit_.PlaySound(ConstantClip("shot_rifle", 0.5f, 1.0), 1.0f, true);
  kit_.StopAllMusic();
  kit_.Stop(effect);
  EXPECT_FALSE(kit_.GetAudio(music).playing());
  EXPECT_FALSE(kit_.GetAudio(effect).playing());
  Run(0.1);
  ExpectLevel(Recent(0.1), 0.0);
}

TEST_F(SoundKitTest, HandleReadsNotPlayingOnceAOneShotEnds) {
  const int id = kit_.PlaySound(ConstantClip("shot_pistol", 0.3f, 0.1), 1.0f, false);
  // The handle is taken once and read three times, so it has to report the voice's present state,
  // not the one it was made in.
  const AudioHandle handle = kit_.GetAudio(id);
  EXPECT_TRUE(handle.playing());
  Run(0.05);
  EXPECT_TRUE(handle.playing());
  Run(0.1);
  EXPECT_FALSE(handle.playing());
  ExpectLevel(Recent(0.04), 0.0);
}

TEST_F(SoundKitTest, HandlesToUnknownIdsAndToAGoneKitReadNotPlaying) {
  for (int id : {0, -1, 12345, std::numeric_limits<int>::max()}) EXPECT_FALSE(kit_.GetAudio(id).playing()) << id;
  EXPECT_FALSE(AudioHandle().playing());

  AudioHandle outlived;
  {
    SoundKit gone;
    // The handle outlasts its kit, so playing() must find out that the kit is gone without
    // reaching into it.
    outlived = gone.GetAudio(gone.PlayMusic(ConstantClip("m", 0.5f, 1.0), 1.0f, true, true, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(outlived.playing());
  }
  EXPECT_FALSE(outlived.playing());
}

TEST_F(SoundKitTest, MissingOrEmptyClipGetsAnIdThatNeverPlays) {
  const int none = kit_.PlayMusic(nullptr, 1.0f, true, true, 0.0f, 0.0f, 0.0f);
  // Looping is asked for, but a clip of no frames has nothing to wrap over, so it must count as
  // ended instead of playing on for ever.
  const int empty = kit_.PlaySound(ConstantClip("empty", 0.5f, 0.0), 1.0f, true);
  EXPECT_NE(none, empty);
  EXPECT_FALSE(kit_.GetAudio(none).playing());
  EXPECT_FALSE(kit_.GetAudio(empty).playing());
  Run(0.1);
  EXPECT_TRUE(kit_.PlayingMusic().empty());
}

TEST_F(SoundKitTest, LoopingSoundWrapsAndOneShotStopsAtItsEnd) {
  const ClipRef short_clip = ConstantClip("explosion", 0.25f, 0.1);
  const int looping = kit_.PlaySound(short_clip, 1.0f, true);
  const int once = kit_.PlaySound(short_clip, 1.0f, false);
  Run(0.05);
  ExpectLevel(Recent(0.05), 0.5);
  Run(1.0);
  EXPECT_TRUE(kit_.GetAudio(looping).playing());
  EXPECT_FALSE(kit_.GetAudio(once).playing());
  // The 0.1 s clip has wrapped ten times by now, and only the looping voice is left of the two
  // that made 0.5.
  ExpectLevel(Recent(0.5), 0.25);
}

// Every frame lands where it belongs: a clip of distinct samples, shorter than a block and not
// a whole number of blocks, looping through many blocks, comes out sample for sample.
TEST_F(SoundKitTest, LoopingClipComesOutSampleForSampleAcrossBlocks) {
  constexpr std::size_t kFrames = 300;
  auto clip = std::make_shared<Clip>();
  clip->name = "ramp";
  for (std::size_t i = 0; i < kFrames; ++i) {
    clip->samples.push_back(static_cast<float>(i) / kFrames);
    clip->samples.push_back(-static_cast<float>(i) / (2 * kFrames));
  }
  kit_.PlaySound(clip, 0.5f, true);
  Run(0.1);
  ASSERT_GE(Now(), 4 * kFrames);
  for (std::size_t f = 0; f < Now(); ++f) {
    // Exact equality works because halving these floats loses nothing and the peak, just under
    // 0.25, stays below the limiter's ceiling. Frame 301, for instance, must hold clip frame 1.
    ASSERT_EQ(SampleAt(mix_, f, 0), clip->samples[(f % kFrames) * 2] * 0.5f) << "frame " << f;
    ASSERT_EQ(SampleAt(mix_, f, 1), clip->samples[(f % kFrames) * 2 + 1] * 0.5f) << "frame " << f;
  }
}

// Shots, clicks and music that add up past full scale come out under the limiter's ceiling on
// both sides at once; once they end, the gain comes back and a quiet sound is heard as it is.
TEST_F(SoundKitTest, TheMasterLimiterKeepsCoincidingSoundsUnderFullScale) {
  kit_.PlaySound(ConstantClip("a", 0.7f, -0.7f, 0.5), 1.0f, false);
  kit_.PlaySound(ConstantClip("b", 0.6f, -0.3f, 0.5), 1.0f, false);
  kit_.PlayMusic(ConstantClip("music", 0.2f, 2.0), 1.0f, true, false, 0.0f, 0.0f, 0.0f);
  Run(0.4);
  float peak = 0.0f;
  // The peak is taken over both channels from the first frame on, so the limiter may not overshoot
  // even at the moment the sounds start.
  for (float sample : mix_) peak = std::max(peak, std::abs(sample));
  EXPECT_LE(peak, Limiter::kCeiling + 1e-6f);
  EXPECT_GT(peak, 0.9f) << "the loud part is limited, not silenced";
  // The left side sums to 1.5 and the right to -0.8: one gain for both keeps their ratio.
  EXPECT_NEAR(SampleAt(mix_, Now() - 1, 1) / SampleAt(mix_, Now() - 1, 0), -0.8 / 1.5, 1e-4);
  Run(1.5);  // the effects ended at 0.5 s; the music alone, well under the ceiling
  // This window begins about 1.2 s after the effects end, which is the time the gain has to
  // recover to within 1%.
  ExpectLevel(Recent(0.2, 0), 0.2);
}

TEST_F(SoundKitTest, AdvanceMixesWholeBlocksAndCarriesTheRest) {
  kit_.Advance(1.0 / 60);
  // Three blocks of 256 make 768, and the other 32 frames wait for the next call.
  EXPECT_EQ(kit_.FramesMixed(), 3 * kBlockFrames);  // 800 frames due
  for (int i = 1; i < 60; ++i) kit_.Advance(1.0 / 60);
  // Sixty calls bring 48000 frames: 187 whole blocks with 128 frames left over. Dropping the rest
  // at each call would give only 180 blocks.
  EXPECT_EQ(kit_.FramesMixed(), (48000 / kBlockFrames) * kBlockFrames);
  EXPECT_EQ(mix_.size(), kit_.FramesMixed() * kChannels);

  // Steps that are not positive and finite must leave both the count and the carried rest as they
  // were.
  for (double bad : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) kit_.Advance(bad);
  EXPECT_EQ(kit_.FramesMixed(), (48000 / kBlockFrames) * kBlockFrames);
  kit_.Advance(static_cast<double>(kBlockFrames) / kSampleRate);
  // The 128 frames carried and the 256 new ones make 384, enough for one block and not for two.
  EXPECT_EQ(kit_.FramesMixed(), (48000 / kBlockFrames + 1) * kBlockFrames);
}

TEST_F(SoundKitTest, ReadOutListsMusicAndGlobalVolumes) {
  kit_.PlayMusic(ConstantClip("menu_music", 0.5f, 1.0), 1.0f, true, true, 0.0f, 1.0f, 1.0f);
  kit_.PlayMusic(ConstantClip("story_music_1", 0.5f, 1.0), 0.3f, false, false, 1.0f, 1.0f, 1.0f);
  kit_.PlaySound(ConstantClip("hurt", 0.5f, 1.0), 1.0f, false);
  const auto tracks = kit_.PlayingMusic();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].clip, "menu_music");
  EXPECT_FLOAT_EQ(tracks[0].volume, 1.0f);
  EXPECT_TRUE(tracks[0].loop);
  EXPECT_TRUE(tracks[0].persist);
  EXPECT_TRUE(tracks[0].fadingOut);
  EXPECT_EQ(tracks[1].clip, "story_music_1");
  EXPECT_FLOAT_EQ(tracks[1].volume, 0.3f);
  EXPECT_FALSE(tracks[1].loop);
  EXPECT_FALSE(tracks[1].persist);
  EXPECT_FALSE(tracks[1].fadingOut);

  kit_.SetGlobalMusicVolume(0.25f);
  kit_.SetGlobalSoundsVolume(0.5f);
  kit_.SetGlobalUISoundsVolume(0.75f);
  // Three different values, each exact in binary, so a mixed-up class shows and plain equality can
  // be used.
  const GlobalVolumes v = kit_.Volumes();
  EXPECT_EQ(v.music, 0.25f);
  EXPECT_EQ(v.sounds, 0.5f);
  EXPECT_EQ(v.ui, 0.75f);
  EXPECT_EQ(kit_.GlobalMusicVolume(), 0.25f);
  EXPECT_EQ(kit_.GlobalSoundsVolume(), 0.5f);
  EXPECT_EQ(kit_.GlobalUISoundsVolume(), 0.75f);
}

TEST_F(SoundKitTest, VolumesOutsideZeroToOneAreClamped) {
  kit_.SetGlobalMusicVolume(1.5f);
  kit_.SetGlobalSoundsVolume(-0.5f);
  // Not a number counts as silence, not as full volume.
  kit_.SetGlobalUISoundsVolume(std::nanf(""));
  EXPECT_EQ(kit_.GlobalMusicVolume(), 1.0f);
  EXPECT_EQ(kit_.GlobalSoundsVolume(), 0.0f);
  EXPECT_EQ(kit_.GlobalUISoundsVolume(), 0.0f);
  kit_.PlayMusic(ConstantClip("m", 0.5f, 1.0), 4.0f, true, false, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(kit_.PlayingMusic().at(0).volume, 1.0f);
  Run(0.1);
  ExpectLevel(Recent(0.1), 0.5);
}

// A sound effect carries its place between the speakers: centred it is full on both sides (so
// sounds without a place keep their level), hard right is silent on the left, and halfway keeps
// the power of the two sides together.
TEST_F(SoundKitTest, AnEffectIsHeardOnEachSideByItsPan) {
  struct Case {
    float pan;
    double left, right;
  };
  // The pan range -1 to 1 is mapped onto a quarter turn, so 0.5 lies at (0.5 + 1) / 2 = 0.75 of
  // it. The factor sqrt(2) lifts the centre, the cosine of 45 degrees, to 1. On the right sqrt(2)
  // * sin would give about 1.31, and the 0.5 expected there means a gain held at 1.
  const double half_left = std::sqrt(2.0) * std::cos(0.75 * 3.14159265358979 / 2);  // about 0.54
  for (const Case c : {Case{0.0f, 0.5, 0.5}, Case{1.0f, 0.0, 0.5}, Case{-1.0f, 0.5, 0.0},
                       Case{0.5f, 0.5 * half_left, 0.5}, Case{7.0f, 0.0, 0.5}}) {
    SCOPED_TRACE(c.pan);
    std::vector<float> mix;
    SoundKit kit(std::make_unique<CaptureBackend>(&mix));
    kit.PlaySound(ConstantClip("enemy_shot", 0.5f, 1.0), 1.0f, false,
                  {std::make_shared<const std::string>("/AllLevels/Level1/LevelEnemy/Enemy1"), c.pan});
    kit.Advance(0.1);
    ExpectLevel(MeanLevel(mix, 0, FramesOf(0.05), 0), c.left);
    ExpectLevel(MeanLevel(mix, 0, FramesOf(0.05), 1), c.right);
  }
}

}  // namespace
}  // namespace sound
