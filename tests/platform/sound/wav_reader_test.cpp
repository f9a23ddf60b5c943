/*
 * Feeds WAV bytes built in memory to DecodeWav, and files written to a temporary folder to
 * ClipLibrary::Load, then checks the ClipResult that comes back. Good input has to yield a clip of
 * interleaved stereo floats, two per frame, whatever the channels, sample type or rate of the
 * source. Bad input has to yield an error that starts with the file's path and names the fault.
 * The decoder tests need no disk; the library tests share a fixture that makes and removes a
 * folder for each test.
 */
#include "platform/sound/wav_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/sound/clip_library.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using namespace sound::testing;

TEST(WavReader, MonoPcm16IsSpreadToBothChannels) {
  WavFields fields;
  // PCM16 is divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1.0. Each value then
  // appears twice, left and right: 3 frames, 6 floats.
  fields.data = Pcm16({16384, -32768, 0});
  const ClipResult r = DecodeWav(WavBytes(fields), "click", "click.wav");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->name, "click");
  ASSERT_EQ(r.clip->FrameCount(), 3u);
  EXPECT_EQ(r.clip->samples, (std::vector<float>{0.5f, 0.5f, -1.0f, -1.0f, 0.0f, 0.0f}));
}

TEST(WavReader, StereoFloat32KeepsChannelsAndZeroesNonFiniteSamples) {
  WavFields fields;
  fields.format = 3;
  fields.channels = 2;
  fields.bits = 32;
  fields.data = Float32({0.25f, -0.75f, std::nanf(""), 1.0f});
  const ClipResult r = DecodeWav(WavBytes(fields), "s", "s.wav");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->samples, (std::vector<float>{0.25f, -0.75f, 0.0f, 1.0f}));
}

TEST(WavReader, OtherRatesAreResampledToTheKitRate) {
  // One second at 24 kHz of a linear ramp: twice the frames, same ramp.
  WavFields fields;
  fields.rate = 24000;
  std::vector<std::int16_t> ramp;
  // The ramp ends at 23999, within the 16-bit range, so no sample wraps.
  for (int i = 0; i < 24000; ++i) ramp.push_back(static_cast<std::int16_t>(i));
  fields.data = Pcm16(ramp);
  const ClipResult r = DecodeWav(WavBytes(fields), "ramp", "ramp.wav");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_NEAR(r.clip->Seconds(), 1.0, 1e-3);
  // Samples are interleaved, so 2 * 1001 is the left sample of output frame 1001. At twice the
  // rate that frame lies at source position 500.5, which tells linear interpolation from repeating
  // the nearest sample.
  EXPECT_NEAR(r.clip->samples[2 * 1001], 500.5f / 32768.0f, 1e-6);  // halfway between 500 and 501
}

TEST(WavReader, ExtensibleFormatIsReadByItsSubFormat) {
  std::vector<std::uint8_t> fmt;
  PutTag(fmt, "fmt ");
  // The 40 counts the bytes after this field: 16 of the basic format, 2 for the extension size and
  // 22 of extension. The format tag 0xFFFE only says that the real format stands in the
  // sub-format.
  PutU32(fmt, 40);
  PutU16(fmt, 0xFFFE);
  PutU16(fmt, 1);
  PutU32(fmt, 48000);
  PutU32(fmt, 96000);
  PutU16(fmt, 2);
  PutU16(fmt, 16);
  PutU16(fmt, 22);  // extension size
  PutU16(fmt, 16);  // valid bits
  PutU32(fmt, 4);   // channel mask
  PutU16(fmt, 1);   // sub-format: PCM, then the rest of its GUID
  fmt.insert(fmt.end(), 14, 0);
  const ClipResult r = DecodeWav(RiffOf({fmt, DataChunk(Pcm16({-16384}))}), "e", "e.wav");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->samples, (std::vector<float>{-0.5f, -0.5f}));
}

TEST(WavReader, SkipsUnknownChunksAndOddPadding) {
  WavFields fields;
  fields.data = Pcm16({1000, 2000});
  std::vector<std::uint8_t> odd;
  PutTag(odd, "LIST");
  // The size field says 3 although the body takes 4 bytes, since RIFF leaves the pad byte out of
  // the count. A reader that moved on by 3 would take the pad byte for the start of the data
  // chunk's tag.
  PutU32(odd, 3);
  odd.insert(odd.end(), {1, 2, 3, 0});  // padded to even
  const ClipResult r = DecodeWav(RiffOf({FmtChunk(fields), odd, DataChunk(fields.data)}), "x", "x.wav");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.clip->FrameCount(), 2u);
}

struct MalformedCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  // A part of the expected error, not the whole text; the path in front of it is checked
  // separately.
  const char* message;
};

std::vector<MalformedCase> MalformedCases() {
  // Starts from fields that decode well and lets the case spoil some of them, so the refusal can
  // only come from that change.
  auto with = [](auto change) {
    WavFields s;
    s.data = Pcm16({1, 2, 3, 4});
    change(s);
    return WavBytes(s);
  };
  WavFields plain_fields;
  plain_fields.data = Pcm16({1, 2});
  std::vector<std::uint8_t> oversized = WavBytes(plain_fields);
  // This is the low byte of a little-endian size. The true size is 4, for two samples, and it
  // becomes 255.
  oversized[40] = 0xFF;  // data chunk size far beyond the file
  std::vector<std::uint8_t> short_fmt;
  PutTag(short_fmt, "fmt ");
  PutU32(short_fmt, 4);
  PutU32(short_fmt, 0);
  std::vector<std::uint8_t> truncated = WavBytes(plain_fields);
  // Six bytes keep the RIFF tag and half of its size field, so the tag is recognised and the
  // header is still incomplete.
  truncated.resize(6);
  // Each message pins down which check answers. In "half a frame", a 16-bit stereo frame takes 4
  // bytes and only 2 are there, so no whole frame is left and the result is the same as for an
  // empty chunk.
  return {
      {"empty", {}, "not a RIFF file"},
      {"truncated", truncated, "truncated RIFF header"},
      {"not wave", [] { auto b = RiffOf({}); b[8] = 'X'; return b; }(), "not a WAVE file"},
      {"no fmt", RiffOf({DataChunk(Pcm16({1}))}), "data chunk comes before the fmt chunk"},
      {"no data", RiffOf({FmtChunk(plain_fields)}), "no data chunk"},
      {"empty data", RiffOf({FmtChunk(plain_fields), DataChunk({})}), "data chunk holds no audio"},
      {"half a frame", with([](WavFields& s) { s.channels = 2; s.data = {1, 2}; }), "data chunk holds no audio"},
      {"fmt too short", RiffOf({short_fmt}), "fmt chunk too short"},
      {"chunk past end", oversized, "claims"},
      {"8-bit", with([](WavFields& s) { s.bits = 8; }), "unsupported PCM sample size 8 bits"},
      {"24-bit", with([](WavFields& s) { s.bits = 24; }), "unsupported PCM sample size 24 bits"},
      {"float 64", with([](WavFields& s) { s.format = 3; s.bits = 64; }), "unsupported float sample size 64"},
      {"a-law", with([](WavFields& s) { s.format = 6; }), "unsupported sample format 6"},
      {"three channels", with([](WavFields& s) { s.channels = 3; }), "unsupported channel count 3"},
      {"no channels", with([](WavFields& s) { s.channels = 0; }), "unsupported channel count 0"},
      {"zero rate", with([](WavFields& s) { s.rate = 0; }), "unsupported sample rate 0 Hz"},
      {"huge rate", with([](WavFields& s) { s.rate = 4000000000u; }), "unsupported sample rate"},
      {"bad block align", with([](WavFields& s) { s.block_align = 7; }), "block align 7"},
      {"zero block align", with([](WavFields& s) { s.block_align = 0; }), "block align 0"},
  };
}

TEST(WavReader, MalformedFilesAreRefusedWithTheFileAndTheFault) {
  for (const MalformedCase& c : MalformedCases()) {
    SCOPED_TRACE(c.what);
    const ClipResult r = DecodeWav(c.bytes, "bad", "content/audio/bad.wav");
    EXPECT_FALSE(r.ok());
    // Finding the path at position 0 means the error starts with it.
    EXPECT_EQ(r.error.rfind("content/audio/bad.wav: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

TEST(WavReader, EveryTruncationOfAGoodFileIsRefused) {
  WavFields fields;
  fields.channels = 2;
  fields.data = Pcm16({1, 2, 3, 4, 5, 6});
  const auto bytes = WavBytes(fields);
  // Stops one short of the full size, which is valid. Cuts inside the samples matter most: even
  // one that falls between two frames must be refused, not decoded as a shorter clip.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const ClipResult r = DecodeWav(std::span(bytes.data(), n), "t", "t.wav");
    EXPECT_FALSE(r.ok()) << n;
  }
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("strikeline_clips_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that died before TearDown may have left files under this
    // name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "audio");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps bytes that look like line ends unchanged. The stream closes on return, so
    // the file is complete before a library reads it.
    std::ofstream out(folder_ / "audio" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder_;
};

TEST_F(ClipLibraryTest, LoadsByNameAndSharesTheLoadedClip) {
  WavFields fields;
  fields.data = Pcm16({100, 200});
  WriteFile("ui_click.wav", WavBytes(fields));
  ClipLibrary library(folder_);
  const ClipResult first = library.Load("ui_click");
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.clip->name, "ui_click");
  // The first result is still held here, so this says nothing about a clip that everyone has let
  // go.
  EXPECT_EQ(library.Load("ui_click").clip, first.clip);
}

TEST_F(ClipLibraryTest, MissingAndMalformedFilesAreReportedByPath) {
  WriteFile("broken.wav", {'R', 'I', 'F', 'F', 1, 0});
  // A directory with a clip's file name: the path exists, so "file not found" would be the wrong
  // answer.
  std::filesystem::create_directory(folder_ / "audio" / "folder.wav");
  ClipLibrary library(folder_);

  const ClipResult missing = library.Load("menu_music");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, (folder_ / "audio" / "menu_music.wav").string() + ": file not found");

  const ClipResult broken = library.Load("broken");
  EXPECT_FALSE(broken.ok());
  EXPECT_EQ(broken.error, (folder_ / "audio" / "broken.wav").string() + ": truncated RIFF header");

  const ClipResult folder = library.Load("folder");
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.error, (folder_ / "audio" / "folder.wav").string() + ": not a regular file");
}

TEST_F(ClipLibraryTest, NamesThatWouldLeaveTheAudioFolderAreRefused) {
  // This file really exists one level above the audio folder, so "../secret" would find something
  // if the name were simply joined to the path.
  std::ofstream(folder_ / "secret.wav", std::ios::binary).write("x", 1);
  ClipLibrary library(folder_);
  // Load adds ".wav" itself, so a name that already carries the extension is refused along with
  // paths and the empty name.
  for (const char* name : {"../secret", "/etc/passwd", "a/b", "", "..", "x.wav"}) {
    SCOPED_TRACE(name);
    const ClipResult r = library.Load(name);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("is not a plain name"), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace sound
