/*
 * Checks the bytes step by step and returns at the first failure with `error` set. The size fields
 * stay zero until the header's CRC has matched, but a later failure leaves them filled, so callers
 * must look at `error` first.
 */
#include "flow/png_header.h"

#include <algorithm>
#include <array>

namespace flow {
namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// An end chunk has no data, so its length, type and CRC are always these same 12 bytes and can be
// compared whole.
constexpr std::array<unsigned char, 12> kIendChunk = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature, IHDR length, type, data, CRC
constexpr std::uint32_t kLargestSide = 4096;

std::uint32_t BigEndian(const unsigned char* p) {
  // The bytes 0, 0, 5, 0 give 5 << 8, which is 1280.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::uint32_t PngCrc32(const unsigned char* data, std::size_t size) {
  // Bit by bit: headers are short, and no table is worth keeping for them.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

PngHeader ReadPngHeader(const std::vector<unsigned char>& bytes) {
  PngHeader info;
  // Another kind of file is named as such, however short it is.
  if (bytes.size() >= kSignature.size() && !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    info.error = "no PNG signature";
    return info;
  }
  // At least 33 + 12 = 45 bytes, which keeps the fixed offsets and the tail comparison below
  // inside the buffer.
  if (bytes.size() < kHeaderEnd + kIendChunk.size()) {
    info.error = "shorter than a header and an end chunk";
    return info;
  }
  const unsigned char* chunk = bytes.data() + 8;
  if (BigEndian(chunk) != 13 || !std::equal(chunk + 4, chunk + 8, "IHDR")) {
    info.error = "first chunk is not a 13-byte IHDR";
    return info;
  }
  // The CRC covers the type and the 13 data bytes but not the length, and is stored right after
  // them.
  if (PngCrc32(chunk + 4, 4 + 13) != BigEndian(chunk + 8 + 13)) {
    info.error = "IHDR CRC does not match";
    return info;
  }
  info.width = BigEndian(chunk + 8);
  info.height = BigEndian(chunk + 12);
  info.bitDepth = chunk[16];
  info.colourType = chunk[17];
  if (info.width < 1 || info.width > kLargestSide || info.height < 1 || info.height > kLargestSide) {
    info.error = "size outside 1 to 4096";
    return info;
  }
  if (!std::equal(kIendChunk.begin(), kIendChunk.end(), bytes.end() - kIendChunk.size())) {
    info.error = "does not end with IEND";
    return info;
  }
  return info;
}

}  // namespace flow
