#pragma once
// What the content checker and the picture tests read of a PNG file without decoding it: the
// signature, the header chunk (checked against its CRC) and the end chunk as the last bytes, so
// a renamed, damaged or cut-off picture is caught before a screen tries to draw it.
#include <cstdint>
#include <string>
#include <vector>

namespace flow {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;  // 6 is RGBA
  std::string error;            // empty when the file is sound
};

// Sizes from 1 to 4096 on both sides are accepted.
PngHeader ReadPngHeader(const std::vector<unsigned char>& bytes);

// The CRC-32 that PNG puts after every chunk's type and data.
std::uint32_t PngCrc32(const unsigned char* data, std::size_t size);

}  // namespace flow
