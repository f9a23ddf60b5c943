#include "platform/line_reader.h"

#include <istream>

namespace platform {

bool ReadLineAtMost(std::istream& in, std::string& line, std::size_t max_bytes, bool& too_long) {
  line.clear();
  too_long = false;
  bool read_any = false;
  char chunk[4096];
  for (;;) {
    in.getline(chunk, sizeof chunk);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0 && !in) return read_any;
    read_any = true;
    // The chunk filled before a line end: keep going through the same line.
    const bool more = in.fail() && !in.eof();
    // gcount counts the line end that getline took out but did not store; the last line of a
    // file may have none.
    const std::size_t length = more || in.eof() ? got : got - 1;
    if (!too_long && line.size() + length <= max_bytes) {
      line.append(chunk, length);
    } else if (!too_long) {
      too_long = true;
      line.clear();
      line.shrink_to_fit();
    }
    if (!more) return true;
    in.clear();
  }
}

}  // namespace platform
