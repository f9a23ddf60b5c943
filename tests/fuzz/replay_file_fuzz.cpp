// A replay is read from a file anyone may hand over: cut short, edited, or not a replay at all.
// Whatever it holds, reading it must refuse or succeed without fault, and what it accepts must
// be a replay in full: written out again and read once more, it is the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/replay/replay_file.h"

namespace {

std::string Text(const replay::Replay& r) {
  std::string text = replay::HeaderLine(r.header) + "\n";
  for (const replay::Frame& f : r.frames) text += replay::FrameLine(f) + "\n";
  return text + replay::EndLine(r.end) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto read = replay::ReadReplay(in, &error);
  if (!read) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = Text(*read);
  std::istringstream again(written);
  const auto reread = replay::ReadReplay(again, &error);
  if (!reread || Text(*reread) != written) {
    std::fprintf(stderr, "an accepted replay did not read back the same: %s\n%s\n", error.c_str(), written.c_str());
    std::abort();
  }
  return 0;
}
