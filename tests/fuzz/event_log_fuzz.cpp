// The event log is read back from a file anything may have touched: a crash, a full disk, a
// person's editor. Whatever it holds, the events tools must skip what they cannot read and never
// fault, and the CSV they write must stay well-formed: every row exactly as many cells as its
// header, however the text of a line was quoted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/analytics/events_tool.h"

namespace {

void Require(bool holds, const char* what, const std::string& detail) {
  if (holds) return;
  std::fprintf(stderr, "event log: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The cells of one CSV record starting at `at`, which moves past its line end.
std::size_t CountCells(const std::string& csv, std::size_t& at) {
  std::size_t cells = 1;
  bool quoted = false;
  for (; at < csv.size(); ++at) {
    const char c = csv[at];
    if (quoted) {
      if (c == '"' && at + 1 < csv.size() && csv[at + 1] == '"') ++at;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++cells;
    } else if (c == '\n') {
      ++at;
      return cells;
    }
  }
  Require(!quoted, "a quoted cell is never closed", csv);
  return cells;
}

// One folder for the whole run, removed when the fuzzer exits.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const std::filesystem::path& Folder() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream log(Folder() / "events.jsonl", std::ios::binary | std::ios::trunc);
    log.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::ostringstream counts, csv, funnel, err;
  analytics::CountEvents(Folder(), counts, err);
  analytics::PrintFunnel(Folder(), funnel, err);
  analytics::ExportCsv(Folder(), csv, err);

  const std::string text = csv.str();
  std::size_t at = 0;
  const std::size_t header = CountCells(text, at);
  while (at < text.size()) Require(CountCells(text, at) == header, "a CSV row with another number of cells", text);
  return 0;
}
