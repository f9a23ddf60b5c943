/*
 * Turns a content folder or a drawn frame into one SHA-256 text, so that two runs can be compared.
 * The folder's files are listed, sorted, then fed in one by one as name, size and bytes; a failure
 * on the way gives a message and no digest.
 */
#include "platform/replay/replay_digests.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/digest.h"

namespace replay {
namespace fs = std::filesystem;

std::optional<std::string> ContentDigest(const fs::path& folder, std::string* error) {
  std::error_code ec;
  std::vector<std::string> files;
  const auto options = fs::directory_options::follow_directory_symlink;
  fs::recursive_directory_iterator it(folder, options, ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
  if (ec) {
    *error = "cannot read the content folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Directory order is unspecified, so without the sort the same folder could give different
  // digests.
  std::sort(files.begin(), files.end());

  platform::Sha256 digest;
  std::vector<char> chunk(1 << 16);
  for (const std::string& name : files) {
    std::ifstream in(folder / name, std::ios::binary);
    const auto size = fs::file_size(folder / name, ec);
    if (!in || ec) {
      *error = "cannot read " + (folder / name).string();
      return std::nullopt;
    }
    // The name's own end and the size keep one file's bytes from passing for another's.
    digest.Add(name.data(), name.size() + 1);
    const std::uint64_t bytes = size;
    digest.Add(&bytes, sizeof bytes);
    // The last read usually falls short and fails, yet its bytes count: 70000 bytes arrive as
    // 65536 and then 4464, which the gcount test keeps.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
      digest.Add(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
      *error = "cannot read all of " + (folder / name).string();
      return std::nullopt;
    }
  }
  return digest.Text();
}

std::string FrameDigest(const SDL_Surface& frame) {
  platform::Sha256 digest;
  const auto* row = static_cast<const unsigned char*>(frame.pixels);
  const auto row_bytes = static_cast<std::size_t>(frame.w) * frame.format->BytesPerPixel;
  // Steps by pitch but adds only row_bytes, so padding at a row's end stays out.
  for (int y = 0; y < frame.h; ++y, row += frame.pitch) digest.Add(row, row_bytes);
  return digest.Text();
}

}  // namespace replay
