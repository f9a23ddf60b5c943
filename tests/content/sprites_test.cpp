// The shipped pictures: every PNG under content/sprites has a sound header and end, the pictures
// the screens, the HUD and the 3D view draw are there at the sizes they are laid out for, and the
// folder's README lists each of them. Headers are read by hand (the content checker's reader); the
// game has no image library.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/png_header.h"

namespace {

const std::filesystem::path kSprites = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content" / "sprites";

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Crc32(const unsigned char* data, std::size_t size) { return flow::PngCrc32(data, size); }

struct PngInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string error;  // empty when the file is sound
};

// A sound PNG (signature, a 13-byte IHDR first with a matching CRC, a size of 1 to 4096 on both
// sides, IEND as the last bytes: a cut-off file fails there) which, as make-sprites writes them,
// is 8-bit RGBA.
PngInfo ReadPngInfo(const std::vector<unsigned char>& bytes) {
  const flow::PngHeader header = flow::ReadPngHeader(bytes);
  PngInfo info{header.width, header.height, header.error};
  if (info.error.empty() && (header.bitDepth != 8 || header.colourType != 6)) info.error = "not 8-bit RGBA";
  return info;
}

// Appends instead of operator+, which trips a false -Wrestrict in GCC 12's string code at -O3.
std::string Cat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

std::vector<std::filesystem::path> ShippedPngs() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSprites)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") out.push_back(entry.path());
  }
  return out;
}

TEST(ContentSprites, EveryShippedPngHasASoundHeaderAndEnd) {
  const auto pngs = ShippedPngs();
  ASSERT_FALSE(pngs.empty()) << kSprites;
  std::uintmax_t total = 0;
  for (const auto& path : pngs) {
    SCOPED_TRACE(path.string());
    const PngInfo info = ReadPngInfo(ReadAll(path));
    EXPECT_EQ(info.error, "");
    total += std::filesystem::file_size(path);
  }
  // The pictures ship inside a phone game's download.
  EXPECT_LT(total, 8u * 1024u * 1024u);
}

// A checker that passes everything proves nothing: each way a file can be broken is refused.
TEST(ContentSprites, HeaderCheckRefusesBrokenFiles) {
  const std::vector<unsigned char> good = ReadAll(kSprites / "crosshair.png");
  ASSERT_EQ(ReadPngInfo(good).error, "");

  // Bytes 16..28 are the IHDR fields (width, height, depth, colour type, ...); 29..32 its CRC.
  struct Edit {
    std::size_t offset;
    unsigned char value;
  };
  auto edited = [&](std::vector<Edit> edits, bool fix_crc) {
    std::vector<unsigned char> bytes = good;
    for (const Edit& e : edits) bytes[e.offset] = e.value;
    if (fix_crc) {
      const std::uint32_t crc = Crc32(bytes.data() + 12, 17);
      for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"empty file", {}, "shorter than a header and an end chunk"},
      {"signature damaged", edited({{1, 'Q'}}, false), "no PNG signature"},
      {"other chunk first", edited({{12, 'i'}}, true), "first chunk is not a 13-byte IHDR"},
      {"width changed, CRC not", edited({{18, 0x7F}}, false), "IHDR CRC does not match"},
      {"zero width", edited({{16, 0}, {17, 0}, {18, 0}, {19, 0}}, true), "size outside 1 to 4096"},
      {"height 4097", edited({{20, 0}, {21, 0}, {22, 0x10}, {23, 0x01}}, true), "size outside 1 to 4096"},
      {"16-bit samples", edited({{24, 16}}, true), "not 8-bit RGBA"},
      {"palette colour type", edited({{25, 3}}, true), "not 8-bit RGBA"},
      {"cut off before the end", std::vector<unsigned char>(good.begin(), good.end() - 1), "does not end with IEND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadPngInfo(c.bytes).error, c.error);
  }
}

// The layout is made for a 1280x720 screen, the 3D view samples 64x64 walls and 64x128 figures,
// and the store and story screens show their pictures at the pictures' own size.
TEST(ContentSprites, ThePicturesTheGameDrawsAreThereAtTheirSizes) {
  struct Expected {
    std::string name;
    std::uint32_t width;
    std::uint32_t height;
  };
  std::vector<Expected> expected = {
      {"splash", 1280, 720},         {"menu_background", 1280, 720}, {"loading_background", 1280, 720},
      {"pain_overlay", 1280, 720},   {"header_bar", 1280, 96},       {"crosshair", 64, 64},
      {"hit_marker", 64, 64},        {"star_full", 128, 128},        {"star_light", 128, 128},
      {"star_outline", 128, 128},
      {"lock_icon", 128, 128},       {"health_bar_back", 512, 48},   {"health_bar_fill", 512, 48},
      {"loading_bar_back", 640, 32}, {"loading_bar_fill", 640, 32},  {"weapon_view_rifle", 320, 200},
      {"weapon_view_pistol", 320, 200}, {"muzzle_flash", 128, 128},
  };
  for (int i = 0; i < 6; ++i) expected.push_back({Cat("wall_", std::to_string(i)), 64, 64});
  for (const char* kind : {"rifleman", "heavy", "officer"}) {
    expected.push_back({Cat("enemy_", kind), 64, 128});
    expected.push_back({Cat("enemy_", kind, "_dead"), 128, 64});
  }
  for (int i = 0; i < 4; ++i) {
    expected.push_back({Cat("story_", std::to_string(i)), 512, 288});
    expected.push_back({Cat("level_thumb_", std::to_string(i)), 256, 144});
  }
  for (int i = 0; i < 3; ++i) expected.push_back({Cat("hot_game_", std::to_string(i)), 256, 256});
  for (const char* item : {"weapon_carbine", "weapon_smg", "weapon_shotgun", "weapon_marksman", "weapon_pistol",
                           "weapon_revolver", "weapon_lmg", "grenade_pack_small", "grenade_pack_medium",
                           "grenade_pack_large", "health_pack_small", "health_pack_medium", "health_pack_large"}) {
    expected.push_back({item, 256, 128});
  }
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const auto path = kSprites / Cat(e.name, ".png");
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    const PngInfo info = ReadPngInfo(ReadAll(path));
    ASSERT_EQ(info.error, "");
    EXPECT_EQ(info.width, e.width);
    EXPECT_EQ(info.height, e.height);
  }
}

TEST(ContentSprites, ReadmeListsEveryPicture) {
  std::ifstream in(kSprites / "README.md");
  ASSERT_TRUE(in) << "content/sprites/README.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  EXPECT_NE(readme.find("scripts/make-sprites"), std::string::npos);
  for (const auto& path : ShippedPngs()) {
    EXPECT_NE(readme.find(Cat("`", path.filename().string(), "`")), std::string::npos) << path.filename();
  }
}

}  // namespace
