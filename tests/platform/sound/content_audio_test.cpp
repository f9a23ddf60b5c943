// The shipped clips: every file under content/audio loads, and the clips the game asks for exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sound/clip_library.h"

namespace sound {
namespace {

const std::filesystem::path kContent = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content";

float Peak(const Clip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(ContentAudio, EveryShippedWavLoadsAndIsHeard) {
  ClipLibrary library(kContent);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "audio")) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    SCOPED_TRACE(entry.path().string());
    const ClipResult r = library.Load(entry.path().stem().string());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_GT(r.clip->FrameCount(), 0u);
    EXPECT_GT(Peak(*r.clip), 0.1f);
    EXPECT_LE(Peak(*r.clip), 1.0f);
  }
  EXPECT_GT(count, 0);
}

TEST(ContentAudio, TheGamesClipsAreThere) {
  ClipLibrary library(kContent);
  struct Expected {
    const char* name;
    double min_seconds;
    double max_seconds;
  };
  const Expected clips[] = {
      {"ui_click", 0.005, 0.5},      {"menu_music", 8.0, 12.0},    {"story_music_0", 6.0, 12.0},
      {"story_music_1", 6.0, 12.0},  {"story_music_2", 6.0, 12.0}, {"story_music_3", 6.0, 12.0},
      {"shot_rifle", 0.05, 3.0},     {"shot_pistol", 0.05, 3.0},   {"reload", 0.1, 3.0},
      {"explosion", 0.2, 5.0},       {"hurt", 0.05, 3.0},          {"enemy_shot", 0.05, 3.0},
      {"empty_click", 0.005, 1.0},
  };
  for (const Expected& e : clips) {
    SCOPED_TRACE(e.name);
    const ClipResult r = library.Load(e.name);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_GE(r.clip->Seconds(), e.min_seconds);
    EXPECT_LE(r.clip->Seconds(), e.max_seconds);
  }
}

TEST(ContentAudio, StoryTracksAreDistinct) {
  ClipLibrary library(kContent);
  std::vector<ClipRef> tracks;
  for (int i = 0; i < 4; ++i) tracks.push_back(library.Load("story_music_" + std::to_string(i)).clip);
  for (std::size_t a = 0; a < tracks.size(); ++a)
    for (std::size_t b = a + 1; b < tracks.size(); ++b) {
      ASSERT_TRUE(tracks[a] && tracks[b]);
      EXPECT_NE(tracks[a]->samples, tracks[b]->samples) << a << " " << b;
    }
}

// The music loops: the step from a track's last sample to its first is no larger than the steps
// the music itself takes around it, so the loop point makes no click.
TEST(ContentAudio, MusicLoopsWithoutAJumpAtTheLoopPoint) {
  ClipLibrary library(kContent);
  for (const char* name : {"menu_music", "story_music_0", "story_music_1", "story_music_2", "story_music_3"}) {
    SCOPED_TRACE(name);
    const ClipResult r = library.Load(name);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<float>& s = r.clip->samples;
    const std::size_t frames = r.clip->FrameCount(), around = 2400;
    ASSERT_GT(frames, 2 * around);
    for (int channel = 0; channel < 2; ++channel) {
      auto at = [&](std::size_t f) { return s[(f % frames) * 2 + static_cast<std::size_t>(channel)]; };
      float largest = 0;  // the largest step within 50 ms either side of the loop point
      for (std::size_t f = frames - around; f < frames + around; ++f)
        if (f != frames) largest = std::max(largest, std::abs(at(f) - at(f - 1)));
      EXPECT_LE(std::abs(at(frames) - at(frames - 1)), largest) << "channel " << channel;
    }
  }
}

}  // namespace
}  // namespace sound
