// A replay is read from a file anyone may hand over: cut short, edited, or not a replay at all.
// Whatever it holds, reading it must refuse or succeed without fault, and what it accepts must
// be a replay in full: written out again and read once more, it is the same text. The bytes are
// read as they are (the chain of checks refuses nearly all of them) and again with every line
// sealed into the chain, so the fields behind the checks are fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/replay/replay_file.h"


namespace {

void ReadAndCheck(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string error;
  const auto read = replay::ReadReplay(in, &error);
  if (!read) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  const std::string written = replay::ReplayText(*read);
  std::istringstream again(written);
  const auto reread = replay::ReadReplay(again, &error);
  if (!reread || replay::ReplayText(*reread) != written) {
    std::fprintf(stderr, "an accepted replay did not read back the same: %s\n%s\n", error.c_str(), written.c_str());
    std::abort();
  }
}

// Each line that ends as a JSON object does is sealed into a chain; the others stay as they are.
std::string Sealed(const std::string& bytes) {
  replay::LineChain chain;
  std::istringstream in(bytes);
  std::string out;
  for (std::string line; std::getline(in, line);)
    out += (!line.empty() && line.back() == '}' ? chain.Seal(line) : line) + "\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAndCheck(bytes);
  ReadAndCheck(Sealed(bytes));
  return 0;
}
