/*
 * Writes sound through WavFileBackend and reads the file back with LoadWavFile, so the sizes in
 * the header are checked along with the samples. Those sizes are written when the back end is
 * destroyed or when Finish is called, so one of the two has to come before each load. The last
 * test covers a path where no file can be made.
 */
#include "platform/sound/wav_file_backend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/sound/sound_kit.h"
#include "platform/sound/wav_reader.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using namespace sound::testing;

std::filesystem::path TempWav(const std::string& stem) {
  // The process id keeps parallel runs of the suite (release and asan) apart.
  return std::filesystem::temp_directory_path() / ("strikeline_" + stem + "_" + std::to_string(::getpid()) + ".wav");
}

TEST(WavFileBackend, FileHoldsWhatAPlayerWouldHear) {
  const auto path = TempWav("audio_out");
  std::uint64_t mixed = 0;
  std::size_t stopped_at = 0;
  {
    std::string error;
    auto backend = WavFileBackend::Create(path, &error);
    ASSERT_NE(backend, nullptr) << error;
    SoundKit kit(std::move(backend));
    kit.SetGlobalMusicVolume(0.5f);
    kit.PlayMusic(ConstantClip("menu_music", 0.8f, -0.4f, 5.0), 0.5f, true, true, 0.0f, 1.0f, 1.0f);
    kit.Advance(0.25);
    kit.StopAllMusic();
    // Taken before more is mixed, so it marks the frame where the fade-out begins.
    stopped_at = static_cast<std::size_t>(kit.FramesMixed());
    kit.Advance(1.25);
    mixed = kit.FramesMixed();
  }  // the kit's end closes the file and writes its sizes

  const ClipResult r = LoadWavFile(path, "out");
  // Removed before the checks, so that a failed assertion leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.clip->FrameCount(), mixed);
  EXPECT_NEAR(MeanLevel(r.clip->samples, 0, FramesOf(0.2), 0), 0.8 * 0.25, 0.002);
  EXPECT_NEAR(MeanLevel(r.clip->samples, 0, FramesOf(0.2), 1), -0.4 * 0.25, 0.001);
  // Halfway through the one-second fade-out.
  EXPECT_NEAR(SampleAt(r.clip->samples, stopped_at + FramesOf(0.5)), 0.8 * 0.25 * 0.5, 0.001);
  // The fade ends about a quarter of a second before the file does, so the last frame is exactly
  // zero.
  EXPECT_EQ(SampleAt(r.clip->samples, r.clip->FrameCount() - 1), 0.0f);
}

TEST(WavFileBackend, FinishLeavesAReadableFileMidRun) {
  const auto path = TempWav("audio_out_mid");
  std::string error;
  auto backend = WavFileBackend::Create(path, &error);
  ASSERT_NE(backend, nullptr) << error;
  std::vector<float> block(kBlockFrames * kChannels, 0.25f);
  backend->Write(block);
  backend->Write(block);
  backend->Finish();
  const ClipResult r = LoadWavFile(path, "out");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->FrameCount(), 2 * kBlockFrames);
  EXPECT_EQ(backend->FramesWritten(), 2 * kBlockFrames);
  backend.reset();
  std::filesystem::remove(path);
}

TEST(WavFileBackend, UncreatableFileIsReportedByPath) {
  // The parent folders are not there, and Create is expected to fail rather than make them.
  const auto path = std::filesystem::temp_directory_path() / "strikeline_no_such_folder" / "x" / "out.wav";
  std::string error;
  EXPECT_EQ(WavFileBackend::Create(path, &error), nullptr);
  EXPECT_EQ(error, path.string() + ": cannot be created");
}

}  // namespace
}  // namespace sound
